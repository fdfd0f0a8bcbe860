# The stocks tables: their part of the data tests.
target_sources(tests_data PRIVATE
  stocks_ecritures_test.cpp
  stocks_essai.cpp stocks_essai.h
  stocks_json_test.cpp
  stocks_regles_test.cpp
  stocks_schema_test.cpp
  stocks_serveur_test.cpp)
# The server's amounts and quantities are converted as the synchronisation does.
target_link_libraries(tests_data PRIVATE domain)
