target_sources(tests_ui PRIVATE
  raccourcis/raccourcis_bureau_test.cpp)
