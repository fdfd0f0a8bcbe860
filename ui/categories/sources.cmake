# The product categories page and its form.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/categories_page.cpp ${CMAKE_CURRENT_LIST_DIR}/categories_page.h
  ${CMAKE_CURRENT_LIST_DIR}/formulaire_categorie.cpp ${CMAKE_CURRENT_LIST_DIR}/formulaire_categorie.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_categories.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_categories.h)
