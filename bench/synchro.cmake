# A realistic pulled page, shared by the benchmarks of the pull.
add_library(page_synchro STATIC page_synchro.cpp page_synchro.h)
target_include_directories(page_synchro PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(page_synchro PUBLIC serveur_synchro)
orvantis_options(page_synchro)

# The pulled pages: the change applier against raw upserts of the same rows,
# the memory of a first load of 100,000 changes, and a page's cost on a full
# company against an empty one.
add_executable(bench_synchro
  synchro_main.cpp
  synchro_bench.cpp
  synchro_societe_bench.cpp)
target_link_libraries(bench_synchro PRIVATE banc_commun sync page_synchro)
orvantis_options(bench_synchro)
