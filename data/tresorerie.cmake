# The tresorerie tables: their part of the data library.
orvantis_tables(data
  tables/tresorerie.tables tables/tresorerie_mouvements.tables tables/compta.tables
  tables/depenses.tables tables/tresorerie_creances.tables
  tables/rh.tables tables/rh_conges.tables tables/paie.tables tables/paie_bulletins.tables
  tables/biens.tables tables/biens_locations.tables tables/biens_proprietaires.tables tables/biens_ventes.tables
  tables/biens_reservations.tables tables/biens_interventions.tables
  tables/projets.tables tables/projets_taches.tables)
target_sources(data PRIVATE
  compta/compta_configuration.cpp compta/compta_configuration.h
  compta/compta_grand_livre.cpp compta/compta_grand_livre.h
  paie/paie_bulletin_lignes.cpp paie/paie_bulletin_lignes.h
  paie/paie_taux.cpp paie/paie_taux.h
  rh/rh_jours_ouvrables.cpp rh/rh_jours_ouvrables.h
  rh/rh_presences.cpp rh/rh_presences.h
  tresorerie/tresorerie_creance.cpp tresorerie/tresorerie_creance.h
  tresorerie/tresorerie_date_texte.cpp tresorerie/tresorerie_date_texte.h
  tresorerie/tresorerie_nature.cpp tresorerie/tresorerie_nature.h)
# What the server's HR, property and project records become here.
target_sources(data PRIVATE
  biens/biens_serveur.cpp biens/biens_serveur.h
  projets/projets_serveur.cpp projets/projets_serveur.h
  rh/rh_serveur.cpp rh/rh_serveur.h)
# Whether the server tables a page shows have reached the workstation.
target_sources(data PRIVATE donnees_recues.cpp donnees_recues.h)
