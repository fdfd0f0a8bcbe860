# The read side of the treasury and the cash remittances, on the pull's
# tables and the till's cash journal.
target_sources(tests_tresorerie PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/caisse/donnees_brouillard.cpp ${PROJECT_SOURCE_DIR}/tests/caisse/donnees_brouillard.h
  ${PROJECT_SOURCE_DIR}/tests/caisse/banc_caisse.cpp ${PROJECT_SOURCE_DIR}/tests/caisse/banc_caisse.h
  ${CMAKE_CURRENT_LIST_DIR}/banc_tresorerie.cpp ${CMAKE_CURRENT_LIST_DIR}/banc_tresorerie.h
  ${CMAKE_CURRENT_LIST_DIR}/cloture_versement_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tresorerie_generale_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/versement_service_test.cpp)
target_link_libraries(tests_tresorerie PRIVATE tresorerie sync)
