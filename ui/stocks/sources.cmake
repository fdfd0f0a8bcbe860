# The stock pages' shared pieces: the product chooser and its list.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/choisir_produit_page.cpp ${CMAKE_CURRENT_LIST_DIR}/choisir_produit_page.h
  ${CMAKE_CURRENT_LIST_DIR}/produits_a_choisir.cpp ${CMAKE_CURRENT_LIST_DIR}/produits_a_choisir.h)
