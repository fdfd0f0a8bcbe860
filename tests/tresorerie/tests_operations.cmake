# The safe, counter and account operations, their decisions, the estimated
# balances and the amounts typed in their dialogs.
target_sources(tests_tresorerie PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/banc_operations.cpp ${CMAKE_CURRENT_LIST_DIR}/banc_operations.h
  ${CMAKE_CURRENT_LIST_DIR}/montant_saisi_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soldes_estimes_test.cpp)
