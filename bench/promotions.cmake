# The promotions of a company: the catalogue read and applied to a basket of
# 30 lines over 500 promotions and 50,000 products, against raw reads.
# The product set's rows come from the declaration bench_data generates here.
add_executable(bench_promotions
  promotions_main.cpp
  promotions_bench.cpp
  jeu_promotions.cpp jeu_promotions.h
  jeu_produits.cpp jeu_produits.h
  "${CMAKE_CURRENT_BINARY_DIR}/generated/tables/banc.h"
  "${CMAKE_CURRENT_BINARY_DIR}/generated/tables/banc.cpp")
target_include_directories(bench_promotions PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated")
target_link_libraries(bench_promotions PRIVATE banc_commun promotions)
orvantis_options(bench_promotions)
