# A whole basket's recalculation as the till runs it (panierCalcule): its
# prices by the rules, then the promotions, in one company of 50,000 products, 2,000 price rules
# and 500 promotions; against the raw queries it needs.
add_executable(bench_panier
  panier_main.cpp
  panier_bench.cpp)
target_link_libraries(bench_panier PRIVATE caisse jeu_prix jeu_promotions)
orvantis_options(bench_panier)
