# The table-level pieces of the synchronisation: the undo snapshot and its
# restore, and the rows that pending operations write. They need nothing
# above the data library, and the domain services that write snapshots or
# mark pending rows sit below the sync library.
target_sources(data PRIVATE
  cles_naturelles.cpp cles_naturelles.h
  instantane_annulation.cpp instantane_annulation.h
  lignes_en_attente.cpp lignes_en_attente.h
  operations_en_attente.cpp operations_en_attente.h
  restauration_annulation.cpp restauration_annulation.h)
