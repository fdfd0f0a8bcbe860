# The product list.
target_sources(tests_ui PRIVATE
  produits/produits_page_test.cpp)
