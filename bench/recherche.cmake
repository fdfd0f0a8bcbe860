# The till's product search per keystroke and its barcode lookup over 50,000
# products, beside the same search by hand.
add_executable(bench_recherche bench_recherche.cpp)
target_link_libraries(bench_recherche PRIVATE caisse jeu_produits)
orvantis_options(bench_recherche)
