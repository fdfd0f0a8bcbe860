# The order screen of a table or a take-away order, its reason chooser and
# its list chooser.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/choisir_dans_liste.cpp ${CMAKE_CURRENT_LIST_DIR}/choisir_dans_liste.h
  ${CMAKE_CURRENT_LIST_DIR}/choisir_motif.cpp ${CMAKE_CURRENT_LIST_DIR}/choisir_motif.h
  ${CMAKE_CURRENT_LIST_DIR}/commande_resto_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commande_resto_page.h
  ${CMAKE_CURRENT_LIST_DIR}/icones_commande.cpp ${CMAKE_CURRENT_LIST_DIR}/icones_commande.h)
