# The direct sales: their list and the form of a new one.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/nouvelle_vente_directe_page.cpp ${CMAKE_CURRENT_LIST_DIR}/nouvelle_vente_directe_page.h
  ${CMAKE_CURRENT_LIST_DIR}/ventes_directes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/ventes_directes_page.h)
