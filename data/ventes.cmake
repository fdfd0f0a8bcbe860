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
  caisse/caisse_du_poste.cpp caisse/caisse_du_poste.h
  caisse/caisse_lignes_document.cpp caisse/caisse_lignes_document.h
  caisse/caisse_paniers_attente.cpp caisse/caisse_paniers_attente.h
  caisse/caisse_regularisations.cpp caisse/caisse_regularisations.h
  caisse/caisse_sessions_societe.cpp caisse/caisse_sessions_societe.h
  documents/documents_commerciaux.cpp documents/documents_commerciaux.h
  fidelite/fidelite_programme.cpp fidelite/fidelite_programme.h
  fne/fne_certification.cpp fne/fne_certification.h
  promotions/promotions_contenu.cpp promotions/promotions_contenu.h
  prix/tables_tarifs.cpp prix/tables_tarifs.h
  ventes/ventes_du_poste.cpp ventes/ventes_du_poste.h
  ventes/ventes_ligne_unique.h
  ventes/ventes_ordre_insertion.h
  ventes/ventes_societe.cpp ventes/ventes_societe.h)
target_sources(data PRIVATE
  documents/documents_serveur.cpp documents/documents_serveur.h
  promotions/promotions_serveur.cpp promotions/promotions_serveur.h)
