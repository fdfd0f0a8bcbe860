# The list pages' base: a titled list with its empty text, add button and
# waiting badge, over either the lists of large tables (rows read a page at a
# time as the view scrolls, kept current row by row from the database's
# notifications, drawn by one row delegate) or a small table's lines.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/choisir_produit_page.cpp ${CMAKE_CURRENT_LIST_DIR}/choisir_produit_page.h
  ${CMAKE_CURRENT_LIST_DIR}/delegue_ligne.cpp ${CMAKE_CURRENT_LIST_DIR}/delegue_ligne.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_onglet.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_onglet.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_produits.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_produits.h
  ${CMAKE_CURRENT_LIST_DIR}/modele_liste_paginee.cpp ${CMAKE_CURRENT_LIST_DIR}/modele_liste_paginee.h
  ${CMAKE_CURRENT_LIST_DIR}/page_liste.cpp ${CMAKE_CURRENT_LIST_DIR}/page_liste.h
  ${CMAKE_CURRENT_LIST_DIR}/produits_a_choisir.cpp ${CMAKE_CURRENT_LIST_DIR}/produits_a_choisir.h)
