# The sale and lease tabs, the pages of the property sales, the leases, the
# owners, the reservations, the drivers and the follow-up, with the context
# they read and the rent schedule they print.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chauffeur_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/chauffeur_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/chauffeurs_page.cpp ${CMAKE_CURRENT_LIST_DIR}/chauffeurs_page.h
  ${CMAKE_CURRENT_LIST_DIR}/contexte_bien.cpp ${CMAKE_CURRENT_LIST_DIR}/contexte_bien.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogue_reversement.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogue_reversement.h
  ${CMAKE_CURRENT_LIST_DIR}/echeancier_location.cpp ${CMAKE_CURRENT_LIST_DIR}/echeancier_location.h
  ${CMAKE_CURRENT_LIST_DIR}/formats_pages.cpp ${CMAKE_CURRENT_LIST_DIR}/formats_pages.h
  ${CMAKE_CURRENT_LIST_DIR}/intervention_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/intervention_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_locations_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_locations_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_ventes_biens.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_ventes_biens.h
  ${CMAKE_CURRENT_LIST_DIR}/location_bien_page.cpp ${CMAKE_CURRENT_LIST_DIR}/location_bien_page.h
  ${CMAKE_CURRENT_LIST_DIR}/location_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/location_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/proprietaire_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/proprietaire_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/proprietaire_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/proprietaire_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/proprietaires_page.cpp ${CMAKE_CURRENT_LIST_DIR}/proprietaires_page.h
  ${CMAKE_CURRENT_LIST_DIR}/reservation_bien_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/reservation_bien_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/reservations_biens_page.cpp ${CMAKE_CURRENT_LIST_DIR}/reservations_biens_page.h
  ${CMAKE_CURRENT_LIST_DIR}/suivi_biens_page.cpp ${CMAKE_CURRENT_LIST_DIR}/suivi_biens_page.h
  ${CMAKE_CURRENT_LIST_DIR}/vente_bien_page.cpp ${CMAKE_CURRENT_LIST_DIR}/vente_bien_page.h
  ${CMAKE_CURRENT_LIST_DIR}/vente_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/vente_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_contrats.cpp ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_contrats.h
  ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_suivi.cpp ${CMAKE_CURRENT_LIST_DIR}/vocabulaire_suivi.h)
