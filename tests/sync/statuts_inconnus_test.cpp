/*
 * Applies one pulled change per table, each with a status word the build does not know, and checks
 * that the row is stored with that word intact. A table of cases pairs the JSON of a change with a
 * reader, which fetches the row back and tries the table's own status parser on what was stored.
 * Each case gets its own temporary database, so one uuid can serve them all.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/impression.h"
#include "sync/appliquer_changements.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

const char *const uuid = "3f1c2b7a-5d4e-4c3b-9a8f-0123456789ab";

// The status the pull stored for the row, and whether this build reads it as
// one of the column's declared values.
struct Lu
{
    std::optional<QString> statut;
    bool connu = false;
};

// Both the table accessor and the status parser are template arguments, so each instance is a
// plain function of the same signature and fits Cas::lire whatever the row type.
template<auto Table, auto Lire>
Lu lu(AppDatabase &base)
{
    const auto ligne = (base.*Table)().trouver(QString::fromLatin1(uuid));
    // A missing row leaves statut empty, which the test shows as "(aucune ligne)" instead of
    // comparing a default word.
    if (!ligne)
        return {};
    return {ligne->statut(), Lire(ligne->statut()).has_value()};
}

struct Cas
{
    const char *table;
    Json donnees;
    std::function<Lu(AppDatabase &)> lire;
};

} // namespace

// A newer server may send a status word this build does not declare: the row
// is written all the same, with the word as sent, and reads as none of the
// declared statuses.
TEST(StatutsInconnus, uneLigneTireeAvecUnStatutInconnuEstGardeeAvecSonMot)
{
    using B = AppDatabase;
    const Cas cas[] = {
        {"creances_clients",
         {{"client_uuid", "c-1"}, {"numero_vente", "V-1"}, {"montant", 1000}, {"statut", "litige"}},
         lu<&B::creancesClientsLocales, &lireCreanceClientLocaleStatut>},
        {"paiements_clients",
         {{"creance_uuid", "cr-1"}, {"mode_paiement", "especes"}, {"montant", 500}, {"statut", "suspendu"}},
         lu<&B::paiementsClientsLocaux, &lirePaiementClientLocalStatut>},
        {"bons_livraison",
         {{"numbl", "BL-1"}, {"fournisseur_uuid", "f-1"}, {"date_bl", "2026-03-01"}, {"statut", "archive"}},
         lu<&B::bonsLivraisonLocaux, &lireBonLivraisonLocalStatut>},
        {"rh_bulletins",
         {{"employe_uuid", "e-1"}, {"periode", "2026-03"}, {"statut", "annule"}},
         lu<&B::bulletinsLocaux, &lireBulletinLocalStatut>},
        {"im_biens", {{"nom", "Villa"}, {"statut", "en_travaux"}}, lu<&B::biensLocaux, &lireBienLocalStatut>},
        {"im_ventes_biens",
         {{"bien_uuid", "b-1"}, {"client_uuid", "c-1"}, {"prix_vente", 9000}, {"statut", "contentieux"}},
         lu<&B::ventesBiensLocales, &lireVenteBienLocaleStatut>},
        {"im_echeances_loyer",
         {{"location_uuid", "l-1"}, {"date_echeance", "2026-04-05"}, {"montant", 100}, {"statut", "remise"}},
         lu<&B::echeancesLoyerLocales, &lireEcheanceLoyerLocaleStatut>},
        {"client_recompenses",
         {{"client_uuid", "c-1"}, {"palier_uuid", "p-1"}, {"statut", "utilisee"}},
         lu<&B::clientRecompensesLocales, &lireClientRecompenseLocaleStatut>},
        {"fne_certifications",
         {{"vente_uuid", "v-1"}, {"statut", "en_cours"}},
         lu<&B::fneCertificationsLocales, &lireFneCertificationLocaleStatut>},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.table);
        AppTemporaire app;
        AppDatabase &base = app.base();
        // A page of a single change: appliques must then be 1, and illisibles 0, since an unknown
        // word does not make the change unreadable.
        const Json page = Json::array(
            {{{"table", c.table}, {"uuid", uuid}, {"operation", "upsert"}, {"data", c.donnees}}});
        const ResultatChangements resultat = base.transaction([&] { return appliquerChangements(base, page); });
        EXPECT_EQ(resultat.appliques, 1);
        EXPECT_EQ(resultat.illisibles, 0);
        const Lu stocke = c.lire(base);
        EXPECT_EQ(stocke.statut.value_or(QStringLiteral("(aucune ligne)")),
                  QString::fromStdString(c.donnees["statut"].get<std::string>()));
        // connu is also false when the row is missing, so this check has meaning only together
        // with the one on the stored word.
        EXPECT_FALSE(stocke.connu);
    }
}
