# The HR screens: the HR page and its employee list, an employee's detail and
# form.
target_sources(tests_ui PRIVATE
  rh/ecran_rh.cpp rh/ecran_rh.h
  rh/employe_detail_page_test.cpp
  rh/employe_form_page_test.cpp
  rh/rh_page_test.cpp)

# Payroll: the payroll page and its tabs, a payslip and its printout, an
# employee's adjustments.
target_sources(tests_ui PRIVATE
  rh/ajustements_page_test.cpp
  rh/bulletin_detail_page_test.cpp
  rh/document_bulletin_test.cpp
  rh/ecran_paie.cpp rh/ecran_paie.h
  rh/paie_page_test.cpp
  rh/parametrage_paie_test.cpp)
