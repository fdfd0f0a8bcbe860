# Receivables, debts and their payments; expenses and their categories.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/categories_depense_page.cpp ${CMAKE_CURRENT_LIST_DIR}/categories_depense_page.h
  ${CMAKE_CURRENT_LIST_DIR}/creances_page.cpp ${CMAKE_CURRENT_LIST_DIR}/creances_page.h
  ${CMAKE_CURRENT_LIST_DIR}/depense_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/depense_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/depenses_page.cpp ${CMAKE_CURRENT_LIST_DIR}/depenses_page.h
  ${CMAKE_CURRENT_LIST_DIR}/dettes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/dettes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/feuille_paiement.cpp ${CMAKE_CURRENT_LIST_DIR}/feuille_paiement.h
  ${CMAKE_CURRENT_LIST_DIR}/historique_paiements_page.cpp ${CMAKE_CURRENT_LIST_DIR}/historique_paiements_page.h
  ${CMAKE_CURRENT_LIST_DIR}/page_soldes_ouverts.cpp ${CMAKE_CURRENT_LIST_DIR}/page_soldes_ouverts.h
  ${CMAKE_CURRENT_LIST_DIR}/reglements_de.cpp ${CMAKE_CURRENT_LIST_DIR}/reglements_de.h)
