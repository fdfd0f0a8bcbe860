#pragma once

#include "data/app_database.h"
#include "tresorerie/paiements_service.h"

// The rows the pull writes for the settlement tests, each with the
// settlement status the workstation works out.

// The credit sale "V-" + uuid, regle settled of montant.
inline void creanceEssai(AppDatabase &base, const QString &uuid, const QString &client, qint64 montant, qint64 regle,
                         const QString &dateVente)
{
    base.inserer(base.creancesClientsLocales(),
                 CreancesClientsLocalesCompanion::insert(uuid, client, QStringLiteral("V-") + uuid, dateVente, montant,
                                                         {.montantRegleMineur = regle,
                                                          .statut = PaiementsService::statutCreance(regle, montant)}));
}

// A delivery note of 20 February 2024, paye paid of ttc; bon holds the rest.
inline void bonEssai(AppDatabase &base, BonsLivraisonLocauxCompanion bon, qint64 ttc, qint64 paye)
{
    bon.dateBl = QStringLiteral("2024-02-20");
    bon.montantTtcMineur = ttc;
    bon.montantPayeMineur = paye;
    bon.statutPaiement = PaiementsService::statutBon(paye, ttc);
    base.inserer(base.bonsLivraisonLocaux(), bon);
}

// The expense type "type-" + libelle; gives its uuid.
inline QString typeDepenseEssai(AppDatabase &base, const QString &libelle)
{
    const QString uuid = QStringLiteral("type-") + libelle;
    base.inserer(base.typesDepenseLocaux(), TypesDepenseLocauxCompanion::insert(uuid, libelle));
    return uuid;
}
