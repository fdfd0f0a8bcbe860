# The synchronisation banner, its page and the refused operations.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bandeau_synchro.cpp ${CMAKE_CURRENT_LIST_DIR}/bandeau_synchro.h
  ${CMAKE_CURRENT_LIST_DIR}/carte_refus.cpp ${CMAKE_CURRENT_LIST_DIR}/carte_refus.h
  ${CMAKE_CURRENT_LIST_DIR}/heure_courte.h
  ${CMAKE_CURRENT_LIST_DIR}/libelles_refus.cpp ${CMAKE_CURRENT_LIST_DIR}/libelles_refus.h
  ${CMAKE_CURRENT_LIST_DIR}/operations_refusees_page.cpp ${CMAKE_CURRENT_LIST_DIR}/operations_refusees_page.h
  ${CMAKE_CURRENT_LIST_DIR}/partage.cpp ${CMAKE_CURRENT_LIST_DIR}/partage.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_synchro.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_synchro.h
  ${CMAKE_CURRENT_LIST_DIR}/suivi_service.cpp ${CMAKE_CURRENT_LIST_DIR}/suivi_service.h
  ${CMAKE_CURRENT_LIST_DIR}/synchro_page.cpp ${CMAKE_CURRENT_LIST_DIR}/synchro_page.h)
# The synchronisation screens read and steer the session's SyncService.
target_link_libraries(ui PUBLIC sync)
