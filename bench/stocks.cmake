# The stocks tables: their part of the benchmarks.
# Its own main, which prints the layer-to-raw ratios of an inventory's
# creation, of its creation, count and validation through the service, and
# of the stock figures.
add_executable(bench_stocks
  stocks_main.cpp
  stocks_chiffres_bench.cpp
  stocks_inventaire_bench.cpp
  stocks_inventaire_service_bench.cpp)
target_link_libraries(bench_stocks PRIVATE banc_commun stocks)
orvantis_options(bench_stocks)

# The product chooser's keystroke over 50,000 products, on real widgets.
add_executable(bench_choix_produit choisir_produit_bench.cpp)
target_link_libraries(bench_choix_produit PRIVATE banc_commun ui)
orvantis_options(bench_choix_produit)
