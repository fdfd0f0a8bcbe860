# The list pages' base and the tab list base.
target_sources(tests_ui PRIVATE
  listes/liste_onglet_test.cpp
  listes/page_liste_test.cpp)
