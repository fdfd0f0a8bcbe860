# The product list (its live model) and the product form with its new-rate
# dialog.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_taux.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_taux.h
  ${CMAKE_CURRENT_LIST_DIR}/produit_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/produit_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/produits_page.cpp ${CMAKE_CURRENT_LIST_DIR}/produits_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_produits.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_produits.h)
