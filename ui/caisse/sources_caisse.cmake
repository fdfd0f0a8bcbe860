# The till page with its basket panel, its dialogs and the scan page (the
# till's getter comes with the chooser's files).
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/caisse_page.cpp ${CMAKE_CURRENT_LIST_DIR}/caisse_page.h
  ${CMAKE_CURRENT_LIST_DIR}/feuille_attentes.cpp ${CMAKE_CURRENT_LIST_DIR}/feuille_attentes.h
  ${CMAKE_CURRENT_LIST_DIR}/onglets_resto.cpp ${CMAKE_CURRENT_LIST_DIR}/onglets_resto.h
  ${CMAKE_CURRENT_LIST_DIR}/panneau_panier.cpp ${CMAKE_CURRENT_LIST_DIR}/panneau_panier.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_caisse.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_caisse.h
  ${CMAKE_CURRENT_LIST_DIR}/scan_vente_page.cpp ${CMAKE_CURRENT_LIST_DIR}/scan_vente_page.h)
target_link_libraries(ui PUBLIC caisse)
