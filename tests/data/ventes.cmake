# The ventes tables: their part of the data tests.
target_sources(tests_data PRIVATE
  ventes_essai.cpp ventes_essai.h
  caisse_regularisations_test.cpp
  caisse_sessions_societe_test.cpp
  caisse_test.cpp
  documents_test.cpp
  fidelite_test.cpp
  fne_test.cpp
  prix_test.cpp
  promotions_test.cpp
  ventes_du_poste_test.cpp
  ventes_json_test.cpp
  ventes_societe_test.cpp
  ventes_schema_test.cpp)
# The server records are read through the domain's decimal conversions, as
# the synchronisation reads them.
target_link_libraries(tests_data PRIVATE domain)
target_sources(tests_data PRIVATE
  ventes_serveur_test.cpp)
