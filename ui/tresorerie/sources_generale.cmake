# The treasury's read pages: the safes and banks overview with each
# journal, the remittances with their form, and the general ledger.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/coffres_banques_page.cpp ${CMAKE_CURRENT_LIST_DIR}/coffres_banques_page.h
  ${CMAKE_CURRENT_LIST_DIR}/delegue_grand_livre.cpp ${CMAKE_CURRENT_LIST_DIR}/delegue_grand_livre.h
  ${CMAKE_CURRENT_LIST_DIR}/grand_livre_page.cpp ${CMAKE_CURRENT_LIST_DIR}/grand_livre_page.h
  ${CMAKE_CURRENT_LIST_DIR}/modele_grand_livre.cpp ${CMAKE_CURRENT_LIST_DIR}/modele_grand_livre.h
  ${CMAKE_CURRENT_LIST_DIR}/mouvements_caisse_page.cpp ${CMAKE_CURRENT_LIST_DIR}/mouvements_caisse_page.h
  ${CMAKE_CURRENT_LIST_DIR}/nouveau_versement_page.cpp ${CMAKE_CURRENT_LIST_DIR}/nouveau_versement_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_tresorerie.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_tresorerie.h
  ${CMAKE_CURRENT_LIST_DIR}/tresorerie_menu_page.cpp ${CMAKE_CURRENT_LIST_DIR}/tresorerie_menu_page.h
  ${CMAKE_CURRENT_LIST_DIR}/versements_page.cpp ${CMAKE_CURRENT_LIST_DIR}/versements_page.h)
target_link_libraries(ui PUBLIC tresorerie)
