# The tresorerie tables: their part of the data tests.
target_sources(tests_data PRIVATE
  biens_test.cpp
  compta_test.cpp
  paie_test.cpp
  rh_test.cpp
  tresorerie_base_essai.cpp tresorerie_base_essai.h
  tresorerie_lignes_test.cpp
  tresorerie_regles_test.cpp
  tresorerie_schema_test.cpp)
