# The undo snapshot, its restore and the rows of pending operations: their
# part of the data tests.
target_sources(tests_data PRIVATE
  annulation_test.cpp
  lignes_en_attente_test.cpp)
