# The one program over a company of a real workstation's size (300,000
# products, 1,000,000 sales), filled once and kept in this build folder: each
# path of the program on it against the same path on an empty company, or
# against the raw queries it needs. Not part of the test run. The measures
# run, and their rows print, in the order of these files.
add_executable(bench_taille
  taille_main.cpp
  taille_rangees.cpp taille_rangees.h
  taille_demarrage.cpp taille_demarrage.h
  taille_bench.cpp
  taille_purge.cpp
  taille_reception.cpp
  taille_societe.cpp taille_societe.h)
target_link_libraries(bench_taille PRIVATE racine sync jeu_panier page_synchro)
target_compile_definitions(bench_taille PRIVATE
  ORVANTIS_BANC_CACHE="${CMAKE_CURRENT_BINARY_DIR}"
  ORVANTIS_ASSETS="${ORVANTIS_DOSSIER_PROGRAMME}/data/app_assets")
add_dependencies(bench_taille polices_roboto)
orvantis_options(bench_taille)
