# What every management page stands on: running an operation with its
# feedback, the management service, the waiting badge, the barcode page, the
# management hub and the tabbed hubs.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/avec_attente.cpp ${CMAKE_CURRENT_LIST_DIR}/avec_attente.h
  ${CMAKE_CURRENT_LIST_DIR}/executer.cpp ${CMAKE_CURRENT_LIST_DIR}/executer.h
  ${CMAKE_CURRENT_LIST_DIR}/gestion_de.cpp ${CMAKE_CURRENT_LIST_DIR}/gestion_de.h
  ${CMAKE_CURRENT_LIST_DIR}/gestion_page.cpp ${CMAKE_CURRENT_LIST_DIR}/gestion_page.h
  ${CMAKE_CURRENT_LIST_DIR}/page_onglets.cpp ${CMAKE_CURRENT_LIST_DIR}/page_onglets.h
  ${CMAKE_CURRENT_LIST_DIR}/scanner_page.cpp ${CMAKE_CURRENT_LIST_DIR}/scanner_page.h
  ${CMAKE_CURRENT_LIST_DIR}/tuiles_gestion.cpp ${CMAKE_CURRENT_LIST_DIR}/tuiles_gestion.h)
