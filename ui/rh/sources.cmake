# The HR pages: the HR page with its employee list, an employee's detail and
# form, and the pieces they share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/employe_detail_page.cpp ${CMAKE_CURRENT_LIST_DIR}/employe_detail_page.h
  ${CMAKE_CURRENT_LIST_DIR}/employe_form_page.cpp ${CMAKE_CURRENT_LIST_DIR}/employe_form_page.h
  ${CMAKE_CURRENT_LIST_DIR}/liste_employes.cpp ${CMAKE_CURRENT_LIST_DIR}/liste_employes.h
  ${CMAKE_CURRENT_LIST_DIR}/rh_de.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_de.h
  ${CMAKE_CURRENT_LIST_DIR}/rh_page.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_page.h)
