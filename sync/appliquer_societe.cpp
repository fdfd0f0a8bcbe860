/*
 * Routes one record of the company history to the local table that holds it. A constant array ties
 * each server table name to a local table and the function that converts its records; an index
 * over that array finds the rule by name. The entry point then runs the rule's delete or its
 * write. Supporting another table of this kind comes down to one more line in the array.
 */
#include "sync/appliquer_societe.h"

#include "data/app_database.h"
#include "data/caisse/caisse_sessions_societe.h"
#include "data/compta/compta_serveur.h"
#include "data/inventaires/inventaires_serveur.h"
#include "data/resto/resto_serveur.h"
#include "data/stocks/stocks_serveur.h"
#include "data/prix/tables_tarifs.h"
#include "data/tresorerie/tresorerie_serveur.h"
#include "data/ventes/ventes_societe.h"

#include <QHash>

using namespace regles;

namespace {

using B = AppDatabaseGeneree;

// The text is the server's table name and the lookup key, so it must be unique. Several names may
// share a local table: the three kinds of treasury movement go to one, the two kinds of waiting
// operation to another, each through its own conversion.
const RegleTable reglesSociete[] = {
    parUuid<&B::ventesSocieteLocales, &VentesSociete::venteDepuisServeur>("ventes"),
    parUuid<&B::venteLignesSocieteLocales, &VentesSociete::ligneDepuisServeur>("vente_lignes"),
    parUuid<&B::ventePaiementsSocieteLocaux, &VentesSociete::paiementDepuisServeur>("vente_paiements"),
    parUuid<&B::venteReductionsSocieteLocales, &VentesSociete::reductionDepuisServeur>("vente_reductions"),
    parUuid<&B::sessionsSocieteLocales, &SessionsSociete::depuisServeur>("sessions_caisse"),
    parUuid<&B::coffresLocaux, &coffreDepuisServeur>("coffres_forts"),
    parUuid<&B::guichetsLocaux, &guichetDepuisServeur>("guichets"),
    parUuid<&B::comptesTresorerieLocaux, &compteTresorerieDepuisServeur>("comptes_tresorerie"),
    // Whatever nature the stored movement has: the server's uuid names one row.
    parUuid<&B::mouvementsTresorerieLocaux, &mouvementCoffreDepuisServeur>("mouvements_coffre"),
    parUuid<&B::mouvementsTresorerieLocaux, &mouvementGuichetDepuisServeur>("mouvements_guichet"),
    parUuid<&B::mouvementsTresorerieLocaux, &mouvementCompteDepuisServeur>("mouvements_compte"),
    parUuid<&B::versementsLocaux, &versementDepuisServeur>("versements"),
    parUuid<&B::operationsTresorerieAttenteLocales, &operationCoffreEnAttenteDepuisServeur>(
        "operations_coffre_en_attente"),
    parUuid<&B::operationsTresorerieAttenteLocales, &operationCompteEnAttenteDepuisServeur>(
        "operations_compte_en_attente"),
    parUuid<&B::ecrituresComptablesLocales, &ecritureComptableDepuisServeur>("compta_ecritures"),
    parUuid<&B::mandatsInventaireLocaux, &mandatInventaireDepuisServeur>("mandats_inventaire"),
    parUuid<&B::contextesVenteLocaux, &TablesTarifs::contexteDepuisServeur>("contextes_vente"),
    parUuid<&B::categoriesTarifairesLocales, &TablesTarifs::categorieDepuisServeur>("categories_tarifaires_client"),
    parUuid<&B::reglesPrixLocales, &TablesTarifs::regleDepuisServeur>("regles_prix"),
    parUuid<&B::stocksMagasinsLocaux, &stockMagasinDepuisServeur>("stock_magasins"),
    parUuid<&B::commandesClientsLocales, &commandeClientDepuisServeur>("commandes_clients"),
};

} // namespace

const RegleTable *regleSociete(const QString &table)
{
    // Built on the first call and kept. It holds pointers into the array above, which stay valid
    // because the array is static and constant.
    static const QHash<QString, const RegleTable *> parNom = [] {
        QHash<QString, const RegleTable *> index;
        for (const auto &regle : reglesSociete)
            index.insert(QString::fromUtf8(regle.nom), &regle);
        return index;
    }();
    // Names are matched exactly, case included.
    return parNom.value(table, nullptr);
}

// True means that a rule was found and run, not that a row changed.
bool appliquerEnregistrementSociete(AppDatabase &base, const ConversionsServeur &conversions, const QString &table,
                                    const QString &uuid, bool estSuppression, const nlohmann::ordered_json &donnees)
{
    const RegleTable *regle = regleSociete(table);
    // Decided before the data is looked at, so a record of an unknown table cannot fail here on
    // its content.
    if (!regle)
        return false;
    // Used by the write alone; a delete goes by the uuid and reads nothing from the data.
    const DonneesServeur lu(donnees, conversions);
    if (estSuppression)
        regle->supprimer(base, uuid);
    else
        regle->ecrire(base, LignesEnAttente(), uuid, lu);
    return true;
}
