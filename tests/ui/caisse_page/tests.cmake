# The till page, its basket panel, the scan page, and a whole sale through
# the screens.
target_sources(tests_ui PRIVATE
  caisse_page/caisse_page_test.cpp
  caisse_page/ecran_caisse.cpp caisse_page/ecran_caisse.h
  caisse_page/onglets_resto_test.cpp
  caisse_page/panneau_panier_test.cpp
  caisse_page/scan_vente_page_test.cpp
  caisse_page/vente_complete_test.cpp)
