# The pulled pages: the change applier against raw upserts of the same rows,
# the memory of a first load of 100,000 changes, and a page's cost on a full
# company against an empty one.
add_executable(bench_synchro
  synchro_main.cpp
  synchro_bench.cpp
  synchro_pages.cpp synchro_pages.h
  synchro_societe_bench.cpp)
target_link_libraries(bench_synchro PRIVATE banc_commun sync serveur_synchro)
orvantis_options(bench_synchro)
