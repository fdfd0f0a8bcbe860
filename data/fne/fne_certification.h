#pragma once

#include "data/condition.h"
#include "data/tables/fne.h"

class DonneesServeur;

// What the workstation knows of e-invoice certification: the settings row,
// at most one (read with lireLigneUnique; the pull writes it with
// remplacerLigneUnique), and the server's results per sale.
class FneCertification
{
public:
    // The server's "fne_parametres": a key flag is set only when the server
    // says so, and is off in any other case.
    static FneParametresLocauxCompanion parametreDepuisServeur(const QString &uuid, const DonneesServeur &lu);
    // The server's "fne_certifications", its thirteen columns present.
    static FneCertificationsLocalesCompanion certificationDepuisServeur(const QString &uuid,
                                                                        const DonneesServeur &lu);

    // The results of one sale by creation text (ISO-8601 text order is time
    // order; undated first), then by arrival.
    static Selection certificationsDeVente(const FneCertificationsLocalesTable &certifications, const QString &venteUuid);
};
