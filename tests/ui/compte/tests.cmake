target_sources(tests_ui PRIVATE
  compte/serveur_indicateur_test.cpp
  compte/serveur_page_test.cpp)
# Account, password, identifier and support pages.
target_sources(tests_ui PRIVATE
  compte/changer_identifiant_page_test.cpp
  compte/changer_mot_de_passe_page_test.cpp
  compte/controle_mot_de_passe_test.cpp
  compte/ecran_compte.cpp compte/ecran_compte.h
  compte/mon_compte_page_test.cpp
  compte/mot_de_passe_oublie_page_test.cpp
  compte/support_page_test.cpp)
