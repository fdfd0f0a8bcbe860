# The stocks tables: their part of the data library.
orvantis_tables(data
  tables/stocks.tables
  tables/fournisseurs.tables
  tables/inventaires.tables
  tables/inventaires_mandats.tables
  tables/achats_commandes.tables
  tables/achats_livraisons.tables
  tables/resto_tables.tables
  tables/resto_commandes.tables
  tables/resto_preparations.tables
  tables/resto_compositions.tables
  tables/resto_avoirs.tables
  tables/resto_reservations.tables
  tables/resto_commandes_clients.tables)
target_sources(data PRIVATE
  achats_commandes.cpp achats_commandes.h
  achats_livraisons.cpp achats_livraisons.h
  achats_serveur.cpp achats_serveur.h
  fournisseurs_modifications.cpp fournisseurs_modifications.h
  fournisseurs_serveur.cpp fournisseurs_serveur.h
  inventaires_serveur.cpp inventaires_serveur.h
  inventaires_valorisation.cpp inventaires_valorisation.h
  resto_commandes_clients_lecture.cpp resto_commandes_clients_lecture.h
  resto_commandes_etats.cpp resto_commandes_etats.h
  resto_compositions_remplacement.cpp resto_compositions_remplacement.h
  resto_preparations_etats.cpp resto_preparations_etats.h
  resto_reservations_paiements.cpp resto_reservations_paiements.h
  resto_serveur.cpp resto_serveur.h
  resto_tables_etats.cpp resto_tables_etats.h
  stocks_arithmetique.cpp stocks_arithmetique.h
  stocks_mouvements.cpp stocks_mouvements.h
  stocks_serveur.cpp stocks_serveur.h)
