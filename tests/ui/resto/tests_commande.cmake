# The order screen of a table, its payment at the till, and the reason chooser.
target_sources(tests_ui PRIVATE
  resto/choisir_motif_test.cpp
  resto/commande_resto_page_test.cpp
  resto/ecran_commande.cpp resto/ecran_commande.h)
