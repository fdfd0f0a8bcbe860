# The HR screens: the HR page and its employee list, an employee's detail and
# form.
target_sources(tests_ui PRIVATE
  rh/ecran_rh.cpp rh/ecran_rh.h
  rh/employe_detail_page_test.cpp
  rh/employe_form_page_test.cpp
  rh/rh_page_test.cpp)
