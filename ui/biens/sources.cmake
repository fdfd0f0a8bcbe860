# The tabbed property page with its catalogue, one property's page and its
# form, and what the property and project pages share: the amount dialog, the
# customer sheet and the row that opens it, the record pages' controls, the
# bases of the record pages, list pages and tab lists, the filter chips, and
# the formats of numbers and dates.
target_link_libraries(ui PUBLIC biens)
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bien_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bien_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/bien_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bien_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/biens_de.cpp ${CMAKE_CURRENT_LIST_DIR}/biens_de.h
  ${CMAKE_CURRENT_LIST_DIR}/biens_page.cpp ${CMAKE_CURRENT_LIST_DIR}/biens_page.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/catalogue_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/choix_client.cpp ${CMAKE_CURRENT_LIST_DIR}/choix_client.h
  ${CMAKE_CURRENT_LIST_DIR}/feuille_clients.cpp ${CMAKE_CURRENT_LIST_DIR}/feuille_clients.h
  ${CMAKE_CURRENT_LIST_DIR}/page_liste_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/puces_filtre.cpp ${CMAKE_CURRENT_LIST_DIR}/puces_filtre.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/saisie_montant.cpp ${CMAKE_CURRENT_LIST_DIR}/saisie_montant.h
  ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_biens.h)
