# The ventes tables: their part of the data library.
