# The home page's figures over companies of growing size.
add_executable(bench_accueil accueil_bench.cpp)
target_link_libraries(bench_accueil PRIVATE banc_commun)
orvantis_options(bench_accueil)
