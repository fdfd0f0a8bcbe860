# The tresorerie tables: their part of the data library.
orvantis_tables(data
  tables/tresorerie.tables tables/tresorerie_mouvements.tables tables/compta.tables
  tables/depenses.tables tables/tresorerie_creances.tables
  tables/rh.tables tables/rh_conges.tables tables/paie.tables tables/paie_bulletins.tables
  tables/biens.tables tables/biens_locations.tables tables/biens_proprietaires.tables tables/biens_ventes.tables
  tables/biens_reservations.tables tables/biens_interventions.tables
  tables/projets.tables tables/projets_taches.tables)
target_sources(data PRIVATE
  compta_configuration.cpp compta_configuration.h
  compta_grand_livre.cpp compta_grand_livre.h
  paie_bulletin_lignes.cpp paie_bulletin_lignes.h
  paie_taux.cpp paie_taux.h
  rh_jours_ouvrables.cpp rh_jours_ouvrables.h
  rh_presences.cpp rh_presences.h
  tresorerie_creance.cpp tresorerie_creance.h
  tresorerie_date_texte.cpp tresorerie_date_texte.h
  tresorerie_nature.cpp tresorerie_nature.h)
# What the server's HR, property and project records become here.
target_sources(data PRIVATE
  biens_serveur.cpp biens_serveur.h
  projets_serveur.cpp projets_serveur.h
  rh_serveur.cpp rh_serveur.h)
