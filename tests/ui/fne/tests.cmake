# The e-invoice settings page.
target_sources(tests_ui PRIVATE
  fne/fne_parametres_page_test.cpp)
