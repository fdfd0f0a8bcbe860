target_sources(tests_ui PRIVATE
  navigation/cadre_navigation_test.cpp
  navigation/droits_accordables_test.cpp
  navigation/ecran_menu.cpp navigation/ecran_menu.h
  navigation/menu_lateral_test.cpp
  navigation/rubriques_inscrites_test.cpp
  navigation/tour_suivant_test.cpp)
