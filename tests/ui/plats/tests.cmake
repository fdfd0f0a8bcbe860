# The dishes and menus: their two lists and the composition editor.
target_sources(tests_ui PRIVATE
  plats/composition_page_test.cpp
  plats/ecran_plats.cpp plats/ecran_plats.h
  plats/plats_menus_page_test.cpp)
