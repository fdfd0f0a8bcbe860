# The read side of the treasury and the cash remittances.
target_sources(tresorerie PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/lectures_tresorerie.h
  ${CMAKE_CURRENT_LIST_DIR}/natures_tresorerie.h
  ${CMAKE_CURRENT_LIST_DIR}/noms_caisses.cpp ${CMAKE_CURRENT_LIST_DIR}/noms_caisses.h
  ${CMAKE_CURRENT_LIST_DIR}/tresorerie_generale_service.cpp ${CMAKE_CURRENT_LIST_DIR}/tresorerie_generale_service.h
  ${CMAKE_CURRENT_LIST_DIR}/versement_invalide.cpp ${CMAKE_CURRENT_LIST_DIR}/versement_invalide.h
  ${CMAKE_CURRENT_LIST_DIR}/versement_service.cpp ${CMAKE_CURRENT_LIST_DIR}/versement_service.h
  ${CMAKE_CURRENT_LIST_DIR}/versements_a_faire.h)
# The remittances read the till's cash journal.
target_link_libraries(tresorerie PUBLIC caisse)
