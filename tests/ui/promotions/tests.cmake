# The promotions list.
target_sources(tests_ui PRIVATE
  promotions/promotions_page_test.cpp)
