# The product families page, and the catalogue pages' shared bench.
target_sources(tests_ui PRIVATE
  familles/ecran_catalogue.cpp familles/ecran_catalogue.h
  familles/familles_page_test.cpp)
