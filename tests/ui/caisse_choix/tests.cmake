# The basket's client and sale-context chooser, and the last sales page.
target_sources(tests_ui PRIVATE
  caisse_choix/choix_prix_panier_test.cpp
  caisse_choix/dernieres_ventes_page_test.cpp)
