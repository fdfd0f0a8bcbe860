# The list pages' base.
target_sources(tests_ui PRIVATE
  listes/page_liste_test.cpp)
