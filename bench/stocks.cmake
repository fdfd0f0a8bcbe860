# The stocks tables: their part of the benchmarks.
