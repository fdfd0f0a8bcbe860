# The property catalogue, one property's page and its form, the amount dialog,
# the customer sheet and the formats they share.
target_sources(tests_ui PRIVATE
  biens/aides_biens_test.cpp
  biens/bien_detail_page_test.cpp
  biens/bien_form_page_test.cpp
  biens/biens_page_test.cpp
  biens/ecran_biens.cpp biens/ecran_biens.h)
