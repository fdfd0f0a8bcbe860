# The property catalogue, one property's page and its form.
target_link_libraries(ui PUBLIC biens)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bien_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bien_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/bien_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bien_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/biens_de.cpp ${CMAKE_CURRENT_LIST_DIR}/biens_de.h
  ${CMAKE_CURRENT_LIST_DIR}/biens_page.cpp ${CMAKE_CURRENT_LIST_DIR}/biens_page.h
  ${CMAKE_CURRENT_LIST_DIR}/nombres_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/nombres_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_biens.h)
