# The product list and the product form.
target_sources(tests_ui PRIVATE
  produits/produit_form_page_test.cpp
  produits/produits_page_test.cpp)
