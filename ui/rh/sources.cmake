# The HR pages: the HR page with its employee list, an employee's detail and
# form, and the pieces they share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/employe_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/employe_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/employe_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/employe_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_employes.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_employes.h
  ${CMAKE_CURRENT_LIST_DIR}/rh_de.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_de.h
  ${CMAKE_CURRENT_LIST_DIR}/rh_page.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_page.h
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_rh.cpp ${CMAKE_CURRENT_LIST_DIR}/rubriques_rh.h)

# Leave and attendance: the leave tab, the leave request form and the day's
# attendance.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/affichage_conges.cpp ${CMAKE_CURRENT_LIST_DIR}/affichage_conges.h
  ${CMAKE_CURRENT_LIST_DIR}/conge_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/conge_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_conges.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_conges.h
  ${CMAKE_CURRENT_LIST_DIR}/presences_jour_page.cpp ${CMAKE_CURRENT_LIST_DIR}/presences_jour_page.h)

# Payroll: the payroll page with the month's payslips and the settings, a
# payslip's detail and printout, an employee's adjustments.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ajustements_page.cpp ${CMAKE_CURRENT_LIST_DIR}/ajustements_page.h
  ${CMAKE_CURRENT_LIST_DIR}/bulletin_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/bulletin_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/bulletins_mois.cpp ${CMAKE_CURRENT_LIST_DIR}/bulletins_mois.h
  ${CMAKE_CURRENT_LIST_DIR}/document_bulletin.cpp ${CMAKE_CURRENT_LIST_DIR}/document_bulletin.h
  ${CMAKE_CURRENT_LIST_DIR}/formulaires_paie.cpp ${CMAKE_CURRENT_LIST_DIR}/formulaires_paie.h
  ${CMAKE_CURRENT_LIST_DIR}/paie_de.cpp ${CMAKE_CURRENT_LIST_DIR}/paie_de.h
  ${CMAKE_CURRENT_LIST_DIR}/paie_page.cpp ${CMAKE_CURRENT_LIST_DIR}/paie_page.h
  ${CMAKE_CURRENT_LIST_DIR}/parametrage_paie.cpp ${CMAKE_CURRENT_LIST_DIR}/parametrage_paie.h
  ${CMAKE_CURRENT_LIST_DIR}/saisie_paie.cpp ${CMAKE_CURRENT_LIST_DIR}/saisie_paie.h)
