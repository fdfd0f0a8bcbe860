# The price rules of a basket: the layer's resolution over a company of
# 50,000 products and 2,000 rules, and the raw query it needs. The seeded
# company is a library of its own, for the basket benchmarks that build on it.
add_library(jeu_prix STATIC jeu_prix.cpp jeu_prix.h)
target_link_libraries(jeu_prix PUBLIC jeu_produits prix)
orvantis_options(jeu_prix)

add_executable(bench_prix
  prix_main.cpp
  prix_bench.cpp)
target_link_libraries(bench_prix PRIVATE jeu_prix)
orvantis_options(bench_prix)
