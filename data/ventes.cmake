# The ventes tables: their part of the data library.
orvantis_tables(data
  tables/ventes.tables
  tables/caisse.tables
  tables/caisse_regularisations.tables
  tables/ventes_societe.tables
  tables/caisse_societe.tables
  tables/fne.tables
  tables/prix.tables
  tables/promotions.tables
  tables/fidelite.tables
  tables/documents.tables)
target_sources(data PRIVATE
  caisse_du_poste.cpp caisse_du_poste.h
  caisse_lignes_document.cpp caisse_lignes_document.h
  caisse_paniers_attente.cpp caisse_paniers_attente.h
  caisse_regularisations.cpp caisse_regularisations.h
  caisse_sessions_societe.cpp caisse_sessions_societe.h
  documents_commerciaux.cpp documents_commerciaux.h
  fidelite_programme.cpp fidelite_programme.h
  fne_certification.cpp fne_certification.h
  promotions_contenu.cpp promotions_contenu.h
  tables_tarifs.cpp tables_tarifs.h
  ventes_du_poste.cpp ventes_du_poste.h
  ventes_ligne_unique.h
  ventes_ordre_insertion.h
  ventes_societe.cpp ventes_societe.h)
target_sources(data PRIVATE
  documents_serveur.cpp documents_serveur.h
  promotions_serveur.cpp promotions_serveur.h)
