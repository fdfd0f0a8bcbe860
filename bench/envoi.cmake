# The push of a queued outbox to the local server, beside the bare HTTP
# round trips of the same batches.
add_executable(bench_envoi
  envoi_main.cpp
  envoi_bench.cpp envoi_bench.h)
target_link_libraries(bench_envoi PRIVATE banc_commun sync serveur_synchro)
orvantis_options(bench_envoi)
