# The payment page, its icons, and the navigation's replacement of a page.
target_sources(tests_ui PRIVATE
  caisse_paiement/ecran_paiement.cpp caisse_paiement/ecran_paiement.h
  caisse_paiement/icones_paiement_test.cpp
  caisse_paiement/paiement_page_test.cpp
  caisse_paiement/remplacer_page_test.cpp)
