# The stocks tables: their part of the benchmarks.
# Its own main, which prints the layer-to-raw ratio of an inventory's creation.
add_executable(bench_stocks
  stocks_main.cpp
  stocks_inventaire_bench.cpp)
target_link_libraries(bench_stocks PRIVATE banc_commun)
orvantis_options(bench_stocks)
