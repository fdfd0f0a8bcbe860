# The VAT rates, payment means and currencies pages.
target_sources(tests_ui PRIVATE
  referentiels/devises_page_test.cpp
  referentiels/ecran_referentiels.cpp referentiels/ecran_referentiels.h
  referentiels/moyens_paiement_page_test.cpp
  referentiels/tva_page_test.cpp)
