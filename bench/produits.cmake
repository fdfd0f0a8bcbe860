# The product list: its live query and its filter per keystroke over 50,000
# products in a real company database.
add_executable(bench_produits produits_liste_bench.cpp)
target_link_libraries(bench_produits PRIVATE banc_commun ui)
orvantis_options(bench_produits)
