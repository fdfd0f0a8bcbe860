# The loyalty screens: the programme and its tiers, a client's loyalty block
# and the loyalty card.
target_sources(tests_ui PRIVATE
  fidelite/carte_fidelite_pdf_test.cpp
  fidelite/ecran_fidelite.cpp fidelite/ecran_fidelite.h
  fidelite/fidelite_client_section_test.cpp
  fidelite/fidelite_page_test.cpp
  fidelite/paliers_fidelite_test.cpp)
