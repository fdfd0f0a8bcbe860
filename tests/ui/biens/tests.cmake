# The property catalogue, one property's page and its form.
target_sources(tests_ui PRIVATE
  biens/bien_detail_page_test.cpp
  biens/bien_form_page_test.cpp
  biens/biens_page_test.cpp
  biens/ecran_biens.cpp biens/ecran_biens.h)
