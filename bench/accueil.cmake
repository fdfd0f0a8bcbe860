# The home page's figures over companies of growing size.
add_executable(bench_accueil
  accueil_bench.cpp
  "${PROJECT_SOURCE_DIR}/ui/accueil/chiffres_accueil.cpp")
target_include_directories(bench_accueil PRIVATE "${PROJECT_SOURCE_DIR}/ui" "${PROJECT_SOURCE_DIR}/ui/accueil")
target_link_libraries(bench_accueil PRIVATE banc_commun)
orvantis_options(bench_accueil)
