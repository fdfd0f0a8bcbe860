# The stock pages' shared pieces: the product chooser and its list, and the
# base currency handed to a page's content.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/avec_monnaie.cpp ${CMAKE_CURRENT_LIST_DIR}/avec_monnaie.h
  ${CMAKE_CURRENT_LIST_DIR}/choisir_produit_page.cpp ${CMAKE_CURRENT_LIST_DIR}/choisir_produit_page.h
  ${CMAKE_CURRENT_LIST_DIR}/produits_a_choisir.cpp ${CMAKE_CURRENT_LIST_DIR}/produits_a_choisir.h)
