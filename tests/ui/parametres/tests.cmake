# The company settings page.
target_sources(tests_ui PRIVATE
  parametres/parametres_page_test.cpp)
