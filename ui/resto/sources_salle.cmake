# The room plan with its cards, dialogs and menu, and the open orders.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/carte_table.cpp ${CMAKE_CURRENT_LIST_DIR}/carte_table.h
  ${CMAKE_CURRENT_LIST_DIR}/commandes_en_cours_page.cpp ${CMAKE_CURRENT_LIST_DIR}/commandes_en_cours_page.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_choix.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_choix.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_fusion.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_fusion.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_table.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_table.h
  ${CMAKE_CURRENT_LIST_DIR}/etats_table.cpp ${CMAKE_CURRENT_LIST_DIR}/etats_table.h
  ${CMAKE_CURRENT_LIST_DIR}/grille_cartes.cpp ${CMAKE_CURRENT_LIST_DIR}/grille_cartes.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_plus_resto.cpp ${CMAKE_CURRENT_LIST_DIR}/menu_plus_resto.h
  ${CMAKE_CURRENT_LIST_DIR}/resto_tables_page.cpp ${CMAKE_CURRENT_LIST_DIR}/resto_tables_page.h)
