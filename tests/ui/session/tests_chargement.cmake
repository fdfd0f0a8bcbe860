target_sources(tests_ui PRIVATE
  session/chargement_erreur_base_test.cpp
  session/chargement_page_test.cpp)
