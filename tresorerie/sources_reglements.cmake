# Receivable and debt payments, expenses and their categories.
target_sources(tresorerie PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/depenses_du_mois.cpp ${CMAKE_CURRENT_LIST_DIR}/depenses_du_mois.h
  ${CMAKE_CURRENT_LIST_DIR}/depenses_service.cpp ${CMAKE_CURRENT_LIST_DIR}/depenses_service.h
  ${CMAKE_CURRENT_LIST_DIR}/jour_saisi.cpp ${CMAKE_CURRENT_LIST_DIR}/jour_saisi.h
  ${CMAKE_CURRENT_LIST_DIR}/paiements_service.cpp ${CMAKE_CURRENT_LIST_DIR}/paiements_service.h
  ${CMAKE_CURRENT_LIST_DIR}/soldes_ouverts.cpp ${CMAKE_CURRENT_LIST_DIR}/soldes_ouverts.h)
