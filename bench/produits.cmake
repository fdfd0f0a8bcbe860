# The product list over 50,000 and 300,000 products in a real company
# database: opening, a change, a keystroke, a page more.
add_executable(bench_produits produits_liste_bench.cpp)
target_link_libraries(bench_produits PRIVATE banc_commun ui)
orvantis_options(bench_produits)
