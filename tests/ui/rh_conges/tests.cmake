# The leave tab, the leave request form and the day's attendance.
target_sources(tests_ui PRIVATE
  rh_conges/ecran_conges.cpp rh_conges/ecran_conges.h
  rh_conges/conge_form_page_test.cpp
  rh_conges/liste_conges_test.cpp
  rh_conges/presences_jour_page_test.cpp
  rh_conges/rh_page_onglets_test.cpp)
