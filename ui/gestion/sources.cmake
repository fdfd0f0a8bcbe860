# What every management page stands on: running an operation with its
# feedback, alone or once confirmed, the management service, the waiting
# badge, the forms' e-mail check and confirmed deletion, the barcode page,
# the management hub and the tabbed hubs.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gestion_de.cpp ${CMAKE_CURRENT_LIST_DIR}/gestion_de.h
  ${CMAKE_CURRENT_LIST_DIR}/gestion_page.cpp ${CMAKE_CURRENT_LIST_DIR}/gestion_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_gestion.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_gestion.h
  ${CMAKE_CURRENT_LIST_DIR}/tuiles_gestion.cpp ${CMAKE_CURRENT_LIST_DIR}/tuiles_gestion.h)
