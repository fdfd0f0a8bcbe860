# The user accounts pages.
target_sources(tests_ui PRIVATE
  utilisateurs/utilisateurs_page_test.cpp)
