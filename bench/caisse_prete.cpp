/*
 * Writes the few rows a till needs before it can sell, straight into the tables of a newly opened
 * company file. The callers add their own products, and any other means of payment, afterwards.
 */
#include "bench/caisse_prete.h"

#include "data/app_database.h"
#include "domain/moyens_paiement.h"
#include "gestion/droits.h"

#include <QUuid>

void preparerCaisse(AppDatabase &base, const QDateTime &moment)
{
    base.inserer(base.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Magasin du centre"),
                                                                       {.code = QStringLiteral("MAG-1")}));
    // Tied to the store by its code, MAG-1, not by its identifier m-1: the two codes have to stay
    // equal.
    base.inserer(base.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                    .magasinCode = QStringLiteral("MAG-1"),
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = 0,
                                                                    .statut = texteDe(SessionCaisseLocaleStatut::ouverte),
                                                                    .ouverteLe = moment}));
    // Unlike the plain inserts around it, this one accepts a right already there.
    base.insererOuMettreAJour(base.droitsLocaux(), DroitsLocauxCompanion::insert(droits::vente_create));
    base.inserer(base.moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(moyens_paiement::especes, QStringLiteral("Espèces")));
}
