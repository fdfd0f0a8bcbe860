# The ventes tables: their part of the benchmarks.
add_executable(bench_ventes
  ventes_main.cpp
  ventes_bench.cpp
  ventes_jeu.cpp ventes_jeu.h)
target_link_libraries(bench_ventes PRIVATE banc_commun)
orvantis_options(bench_ventes)
