# The stock transfers: the list, one transfer with its actions, the new-transfer form.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/elements_transfert.cpp ${CMAKE_CURRENT_LIST_DIR}/elements_transfert.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_transferts.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_transferts.h
  ${CMAKE_CURRENT_LIST_DIR}/nouveau_transfert_page.cpp ${CMAKE_CURRENT_LIST_DIR}/nouveau_transfert_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_transferts.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_transferts.h
  ${CMAKE_CURRENT_LIST_DIR}/transfert_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/transfert_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/transferts_page.cpp ${CMAKE_CURRENT_LIST_DIR}/transferts_page.h)
