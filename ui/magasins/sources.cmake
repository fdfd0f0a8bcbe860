# The stores page and its entry dialog.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_magasin.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_magasin.h
  ${CMAKE_CURRENT_LIST_DIR}/magasins_page.cpp ${CMAKE_CURRENT_LIST_DIR}/magasins_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_magasins.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_magasins.h)
