# The promotions of a company: the catalogue read and applied to a basket of
# 30 lines over 500 promotions and 50,000 products, against raw reads. The
# seeding is a library of its own, for the basket benchmarks that build on it.
add_library(jeu_promotions STATIC jeu_promotions.cpp jeu_promotions.h)
target_link_libraries(jeu_promotions PUBLIC jeu_produits promotions)
orvantis_options(jeu_promotions)

add_executable(bench_promotions
  promotions_main.cpp
  promotions_bench.cpp)
target_link_libraries(bench_promotions PRIVATE jeu_promotions)
orvantis_options(bench_promotions)
