# The cash journal's pages: the sales days and one session's journal.
target_sources(tests_ui PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/caisse/donnees_brouillard.cpp ${PROJECT_SOURCE_DIR}/tests/caisse/donnees_brouillard.h
  caisse_brouillard/brouillard_caisse_page_test.cpp
  caisse_brouillard/ecran_brouillard.cpp caisse_brouillard/ecran_brouillard.h
  caisse_brouillard/journees_vente_page_test.cpp)
