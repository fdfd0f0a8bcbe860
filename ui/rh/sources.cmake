# The HR pages: the HR page with its employee list, an employee's detail and
# form, and the pieces they share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/employe_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/employe_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/employe_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/employe_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_employes.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_employes.h
  ${CMAKE_CURRENT_LIST_DIR}/rh_de.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_de.h
  ${CMAKE_CURRENT_LIST_DIR}/rh_page.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_page.h)

# Leave and attendance: the leave tab, the leave request form and the day's
# attendance.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/affichage_conges.cpp ${CMAKE_CURRENT_LIST_DIR}/affichage_conges.h
  ${CMAKE_CURRENT_LIST_DIR}/conge_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/conge_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_conges.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_conges.h
  ${CMAKE_CURRENT_LIST_DIR}/presences_jour_page.cpp ${CMAKE_CURRENT_LIST_DIR}/presences_jour_page.h)
