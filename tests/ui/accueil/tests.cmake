target_sources(tests_ui PRIVATE
  accueil/accueil_page_test.cpp
  accueil/affichage_accueil_test.cpp
  accueil/completion_serveur_test.cpp)
