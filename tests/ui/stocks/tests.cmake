# The stock pages' shared pieces: the product chooser, the status chip, the
# French date, the names by uuid and a stock page's action.
target_sources(tests_ui PRIVATE
  stocks/choisir_produit_page_test.cpp
  stocks/controles_stock_test.cpp
  stocks/ecran_rangees.h)

# The suppliers and the purchase orders.
target_sources(tests_ui PRIVATE
  stocks/commandes_pages_test.cpp
  stocks/fournisseurs_pages_test.cpp)

# The inventories, their mandates, the stock hub and its stock pages.
target_sources(tests_ui PRIVATE
  stocks/inventaires_pages_test.cpp
  stocks/mandats_page_test.cpp
  stocks/stocks_menu_test.cpp)

# The delivery notes, the markdowns and the expiry batches.
target_sources(tests_ui PRIVATE
  stocks/demarques_pages_test.cpp
  stocks/livraisons_pages_test.cpp)
