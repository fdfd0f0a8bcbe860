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
  achats/achats_commandes.cpp achats/achats_commandes.h
  achats/achats_livraisons.cpp achats/achats_livraisons.h
  achats/achats_serveur.cpp achats/achats_serveur.h
  fournisseurs/fournisseurs_modifications.cpp fournisseurs/fournisseurs_modifications.h
  fournisseurs/fournisseurs_serveur.cpp fournisseurs/fournisseurs_serveur.h
  inventaires/inventaires_serveur.cpp inventaires/inventaires_serveur.h
  inventaires/inventaires_valorisation.cpp inventaires/inventaires_valorisation.h
  resto/resto_commandes_clients_lecture.cpp resto/resto_commandes_clients_lecture.h
  resto/resto_commandes_etats.cpp resto/resto_commandes_etats.h
  resto/resto_compositions_remplacement.cpp resto/resto_compositions_remplacement.h
  resto/resto_preparations_etats.cpp resto/resto_preparations_etats.h
  resto/resto_reservations_paiements.cpp resto/resto_reservations_paiements.h
  resto/resto_serveur.cpp resto/resto_serveur.h
  resto/resto_tables_etats.cpp resto/resto_tables_etats.h
  stocks/stocks_mouvements.cpp stocks/stocks_mouvements.h
  stocks/stocks_serveur.cpp stocks/stocks_serveur.h)
