# The tresorerie tables: their part of the benchmarks.
