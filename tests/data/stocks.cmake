# The stocks tables: their part of the data tests.
