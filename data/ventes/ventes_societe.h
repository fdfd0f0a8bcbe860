#pragma once

#include "data/base_de_donnees.h"
#include "data/tables/ventes_societe.h"

class DonneesServeur;

// The company-wide mirror of the sales: the server's records as the pull
// writes them, the direct-sales list and the purge of old history.
class VentesSociete
{
public:
    // Each gives every column present, so that an update replaces them all,
    // nulls included, with the table's fallbacks applied here.
    static VentesSocieteLocalesCompanion venteDepuisServeur(const QString &uuid, const DonneesServeur &lu);
    static VenteLignesSocieteLocalesCompanion ligneDepuisServeur(const QString &uuid, const DonneesServeur &lu);
    static VentePaiementsSocieteLocauxCompanion paiementDepuisServeur(const QString &uuid,
                                                                      const DonneesServeur &lu);
    static VenteReductionsSocieteLocalesCompanion reductionDepuisServeur(const QString &uuid,
                                                                         const DonneesServeur &lu);

    // The direct sales, newest first, at most 200.
    static Selection ventesDirectes(const VentesSocieteLocalesTable &ventes);

    // In one transaction, the lines, payments and discounts of the sales sold
    // before limiteHistorique, then those sales. Returns the number of sales deleted.
    static int purger(BaseDeDonnees &base, const VentesSocieteLocalesTable &ventes,
                      const VenteLignesSocieteLocalesTable &lignes, const VentePaiementsSocieteLocauxTable &paiements,
                      const VenteReductionsSocieteLocalesTable &reductions, const QDateTime &maintenant);
};
