# The direct sales: their list and the form of a new one.
target_sources(tests_ui PRIVATE
  caisse_directes/ecran_directes.cpp caisse_directes/ecran_directes.h
  caisse_directes/nouvelle_vente_directe_page_test.cpp
  caisse_directes/ventes_directes_page_test.cpp)
