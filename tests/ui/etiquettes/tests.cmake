# The labels page, the label model editor and their preview.
target_sources(tests_ui PRIVATE
  etiquettes/ecran_etiquettes.cpp etiquettes/ecran_etiquettes.h
  etiquettes/etiquettes_page_test.cpp
  etiquettes/modele_etiquette_page_test.cpp)
