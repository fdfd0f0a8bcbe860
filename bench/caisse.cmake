# A sale's validation at the till: a 20-line basket validated through the
# service, against raw prepared inserts of the same rows on the same file.
add_executable(bench_caisse
  caisse_main.cpp
  caisse_bench.cpp
  caisse_premiere_vente_bench.cpp)
target_link_libraries(bench_caisse PRIVATE caisse banc_commun)
orvantis_options(bench_caisse)
