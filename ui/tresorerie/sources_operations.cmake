# The treasury's operation pages: the safes with their counters, the
# accounts, their dialog and estimated balances.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_operation.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_operation.h
  ${CMAKE_CURRENT_LIST_DIR}/operations_coffres_page.cpp ${CMAKE_CURRENT_LIST_DIR}/operations_coffres_page.h
  ${CMAKE_CURRENT_LIST_DIR}/operations_comptes_page.cpp ${CMAKE_CURRENT_LIST_DIR}/operations_comptes_page.h
  ${CMAKE_CURRENT_LIST_DIR}/page_operations_tresorerie.cpp ${CMAKE_CURRENT_LIST_DIR}/page_operations_tresorerie.h
  ${CMAKE_CURRENT_LIST_DIR}/solde_estime.cpp ${CMAKE_CURRENT_LIST_DIR}/solde_estime.h
  ${CMAKE_CURRENT_LIST_DIR}/tresorerie_de.cpp ${CMAKE_CURRENT_LIST_DIR}/tresorerie_de.h)
