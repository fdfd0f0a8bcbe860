# The base of the lists over large tables: rows read a page at a time as the
# view scrolls, kept current row by row from the database's notifications.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modele_liste_paginee.cpp ${CMAKE_CURRENT_LIST_DIR}/modele_liste_paginee.h)
