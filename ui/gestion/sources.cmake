# What every management page stands on: running an operation with its
# feedback, alone or once confirmed, the management service, the waiting
# badge, the forms' e-mail check and confirmed deletion, the barcode page,
# the management hub and the tabbed hubs.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/avec_attente.cpp ${CMAKE_CURRENT_LIST_DIR}/avec_attente.h
  ${CMAKE_CURRENT_LIST_DIR}/confirmer_executer.cpp ${CMAKE_CURRENT_LIST_DIR}/confirmer_executer.h
  ${CMAKE_CURRENT_LIST_DIR}/erreur_email.cpp ${CMAKE_CURRENT_LIST_DIR}/erreur_email.h
  ${CMAKE_CURRENT_LIST_DIR}/executer.cpp ${CMAKE_CURRENT_LIST_DIR}/executer.h
  ${CMAKE_CURRENT_LIST_DIR}/gestion_de.cpp ${CMAKE_CURRENT_LIST_DIR}/gestion_de.h
  ${CMAKE_CURRENT_LIST_DIR}/gestion_page.cpp ${CMAKE_CURRENT_LIST_DIR}/gestion_page.h
  ${CMAKE_CURRENT_LIST_DIR}/page_onglets.cpp ${CMAKE_CURRENT_LIST_DIR}/page_onglets.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_gestion.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_gestion.h
  ${CMAKE_CURRENT_LIST_DIR}/scanner_page.cpp ${CMAKE_CURRENT_LIST_DIR}/scanner_page.h
  ${CMAKE_CURRENT_LIST_DIR}/supprimer_confirme.cpp ${CMAKE_CURRENT_LIST_DIR}/supprimer_confirme.h
  ${CMAKE_CURRENT_LIST_DIR}/tuiles_gestion.cpp ${CMAKE_CURRENT_LIST_DIR}/tuiles_gestion.h)
