# The pulled pages: the change applier against raw upserts of the same rows,
# and the memory of a first load of 100,000 changes.
add_executable(bench_synchro
  synchro_main.cpp
  synchro_bench.cpp)
target_link_libraries(bench_synchro PRIVATE banc_commun sync serveur_synchro)
orvantis_options(bench_synchro)
