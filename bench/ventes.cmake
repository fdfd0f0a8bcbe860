# The ventes tables: their part of the benchmarks.
