# The stock pages' shared pieces: the product chooser.
target_sources(tests_ui PRIVATE
  stocks/choisir_produit_page_test.cpp)
