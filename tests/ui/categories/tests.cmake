# The product categories page and its form.
target_sources(tests_ui PRIVATE
  categories/categories_page_test.cpp)
