# The basket's company, its 30-line basket and the raw queries its
# recalculation needs, shared by the benchmarks that measure it.
add_library(jeu_panier STATIC jeu_panier.cpp jeu_panier.h)
target_link_libraries(jeu_panier PUBLIC caisse jeu_prix jeu_promotions)
orvantis_options(jeu_panier)

# A whole basket's recalculation as the till runs it (panierCalcule): its
# prices by the rules, then the promotions, in one company of 50,000 products, 2,000 price rules
# and 500 promotions; against the raw queries it needs.
add_executable(bench_panier
  panier_main.cpp
  panier_bench.cpp)
target_link_libraries(bench_panier PRIVATE jeu_panier)
orvantis_options(bench_panier)
