# The tresorerie tables: their part of the data tests.
