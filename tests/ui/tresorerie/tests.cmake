# The treasury's read pages, the remittances and the general ledger.
target_sources(tests_ui PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/tresorerie/banc_tresorerie.cpp ${PROJECT_SOURCE_DIR}/tests/tresorerie/banc_tresorerie.h
  tresorerie/coffres_banques_page_test.cpp
  tresorerie/ecran_tresorerie.cpp tresorerie/ecran_tresorerie.h
  tresorerie/grand_livre_page_test.cpp
  tresorerie/tresorerie_menu_page_test.cpp
  tresorerie/versements_page_test.cpp)
# Receivables, debts, payments and expenses.
target_sources(tests_ui PRIVATE
  tresorerie/depenses_pages_test.cpp
  tresorerie/ecran_reglements.cpp tresorerie/ecran_reglements.h
  tresorerie/reglements_pages_test.cpp)
