target_sources(tests_ui PRIVATE
  compte/serveur_indicateur_test.cpp
  compte/serveur_page_test.cpp)
