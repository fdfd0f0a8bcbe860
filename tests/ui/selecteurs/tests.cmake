target_sources(tests_ui PRIVATE
  selecteurs/selecteurs_test.cpp)
