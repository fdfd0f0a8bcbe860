# The stores page.
target_sources(tests_ui PRIVATE
  magasins/magasins_page_test.cpp)
