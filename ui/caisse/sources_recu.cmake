# The receipt of a sale and its ticket page: the synchronisation line, the
# e-invoice block and the cancellation dialog.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bloc_fne_ticket.cpp ${CMAKE_CURRENT_LIST_DIR}/bloc_fne_ticket.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_annulation_vente.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_annulation_vente.h
  ${CMAKE_CURRENT_LIST_DIR}/ligne_synchro_vente.cpp ${CMAKE_CURRENT_LIST_DIR}/ligne_synchro_vente.h
  ${CMAKE_CURRENT_LIST_DIR}/noms_moyens.cpp ${CMAKE_CURRENT_LIST_DIR}/noms_moyens.h
  ${CMAKE_CURRENT_LIST_DIR}/recu_donnees.cpp ${CMAKE_CURRENT_LIST_DIR}/recu_donnees.h
  ${CMAKE_CURRENT_LIST_DIR}/ticket_page.cpp ${CMAKE_CURRENT_LIST_DIR}/ticket_page.h)
