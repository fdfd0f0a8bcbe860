# The receipt of a sale.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/recu_donnees.cpp ${CMAKE_CURRENT_LIST_DIR}/recu_donnees.h)
