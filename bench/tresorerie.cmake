# The treasury: the cash still to remit over a year of sales, and the general
# ledger of one account kept current in its list.
add_executable(bench_tresorerie tresorerie_bench.cpp)
target_link_libraries(bench_tresorerie PRIVATE banc_commun ui)
orvantis_options(bench_tresorerie)
