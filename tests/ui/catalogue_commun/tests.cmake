# The import from the server's common list of families and categories.
target_sources(tests_ui PRIVATE
  catalogue_commun/catalogue_commun_page_test.cpp)
