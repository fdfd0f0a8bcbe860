# The accounting pages: the entry page, the role accounts and the manual entry.
target_sources(tests_ui PRIVATE
  compta/comptabilite_pages_test.cpp)
