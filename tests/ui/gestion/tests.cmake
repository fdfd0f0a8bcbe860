# The management frame's pages and their shared pieces.
target_sources(tests_ui PRIVATE
  gestion/ecran_gestion.cpp gestion/ecran_gestion.h
  gestion/gestion_page_test.cpp
  gestion/utilitaires_page_test.cpp)
