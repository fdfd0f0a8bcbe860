# The basket's client and sale-context chooser, and the last sales.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/caisse_de.cpp ${CMAKE_CURRENT_LIST_DIR}/caisse_de.h
  ${CMAKE_CURRENT_LIST_DIR}/choix_prix_panier.cpp ${CMAKE_CURRENT_LIST_DIR}/choix_prix_panier.h
  ${CMAKE_CURRENT_LIST_DIR}/dernieres_ventes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/dernieres_ventes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_clients.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_clients.h)
