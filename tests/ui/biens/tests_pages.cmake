# The property sale, lease, owner, reservation, driver and follow-up pages, the rent
# schedule they print, and the base currency the property and project pages follow.
target_sources(tests_ui PRIVATE
  biens/ecran_contrats.cpp biens/ecran_contrats.h
  biens/locations_pages_test.cpp
  biens/monnaie_pages_test.cpp
  biens/proprietaires_pages_test.cpp
  biens/reservations_pages_test.cpp
  biens/suivi_pages_test.cpp
  biens/ventes_pages_test.cpp)
