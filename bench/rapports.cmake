# Each local report over a company of 100,000 sales and 300,000 lines, with
# the longest wait of the event loop while the worker computes.
add_executable(bench_rapports rapports_bench.cpp)
target_link_libraries(bench_rapports PRIVATE rapports banc_commun)
orvantis_options(bench_rapports)
