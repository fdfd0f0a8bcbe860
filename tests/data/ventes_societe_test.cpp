/*
 * Checks how records sent by the server become rows for company sales, lines, payments and
 * reductions, and how those rows are then purged and listed. In the reception tests a JSON record
 * goes through a VentesSociete conversion, is written to its table and is read back, so the
 * expected values describe stored rows and not just converted ones. The purge and listing tests
 * insert rows directly, with dates chosen around a limit. The tests share a fixture that holds the
 * database, its tables and conversions tied to a fixed present moment.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "tests/data/ventes_essai.h"
#include "data/limite_historique.h"
#include "data/ventes/ventes_societe.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Fixed so that results do not depend on the day of the run. The conversions and the purge both
// receive it, and the dates in the records are chosen around it.
const QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0), QTimeZone::utc());

// GoogleTest builds a new instance, with its own BaseTemporaire, for each TEST_F. This is why
// several tests can start again from the same uuids, such as v1 and l1.
class VentesSocieteEssai : public testing::Test
{
protected:
    // The body runs once the members below are built, so the database is already there when the
    // tables are created in it.
    VentesSocieteEssai() { TablesVentes::creer(essai.base()); }

    // Writes a sale the way a reception does and returns the row as the table gives it back. A
    // call with a known uuid updates that row, so calling twice shows what a second reception
    // keeps, replaces or clears.
    VenteSociete recevoirVente(const QString &uuid, const Json &donnees)
    {
        essai.base().insererOuMettreAJour(t.ventesSociete, VentesSociete::venteDepuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
        return essai.base().selectionner(t.ventesSociete, {.condition = t.ventesSociete.uuid().egal(uuid)}).at(0);
    }
    // Takes the same path as recevoirVente for a line: a second call with the same uuid updates
    // the line instead of adding one.
    VenteLigneSociete recevoirLigne(const QString &uuid, const Json &donnees)
    {
        essai.base().insererOuMettreAJour(t.lignesSociete, VentesSociete::ligneDepuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
        return essai.base().selectionner(t.lignesSociete, {.condition = t.lignesSociete.uuid().egal(uuid)}).at(0);
    }

    // Must stay declared before t: members are built in declaration order, and t takes its
    // database from essai.base().
    BaseTemporaire essai;
    TablesVentes t{essai.base()};
    // The moment given here is the one a new sale takes when its own date is missing or
    // unreadable.
    ConversionsServeur conversions = conversionsEssai(0, maintenant);
};

} // namespace

TEST_F(VentesSocieteEssai, uneVenteDuServeurDonneToutesSesColonnesAvecSesReplis)
{
    // Two values are sent under two keys each, to fix which key wins: code_magasin over
    // magasin_code, and vendue_le over vendu_le. The losing values, "ignoré" and the year 2000,
    // would show in the row if the priority changed.
    const Json complete = {{"numero", "T-000042"},
                           {"code_magasin", "BQ1"},
                           {"magasin_code", "ignoré"},
                           {"user_uuid", "u1"},
                           {"vendeur_nom", "Awa"},
                           {"client_uuid", "k1"},
                           {"devise_code", "EUR"},
                           {"taux_devise", "655.957"},
                           {"montant_ht", "1000.4"},
                           {"montant_tva", 180},
                           {"remise", 0.5},
                           {"total_ttc", "1180"},
                           {"monnaie_rendue", nullptr},
                           {"statut", "annulee"},
                           {"type_caisse", "directe"},
                           {"type_vente", "sur_place"},
                           {"session_uuid", "s1"},
                           {"contexte_uuid", "x1"},
                           {"table_uuid", "t4"},
                           {"couverts", "3.5"},
                           {"vendue_le", "2026-03-29T12:00:00+02:00"},
                           {"vendu_le", "2000-01-01T00:00:00Z"},
                           {"annulee_le", "2026-03-29T10:05:00Z"},
                           {"motif_annulation", "Doublon"}};
    // The record has 24 keys. Two of them lose to their other spelling, which leaves 22 values,
    // and the uuid passed separately makes 23 columns.
    EXPECT_EQ(presentes(VentesSociete::venteDepuisServeur("v1", EnregistrementEssai(complete, conversions))), 23u);
    // Numbers may come as text or as JSON numbers, and amounts are rounded to whole units:
    // "1000.4" gives 1000 and 0.5 gives 1. The covers round too, "3.5" giving 4, while the rate
    // keeps its decimals. A null change amount becomes 0. The sale time of 12:00 at +02:00 is
    // 10:00 UTC, which is maintenant, and the cancellation comes 300 seconds later.
    EXPECT_EQ(recevoirVente("v1", complete), VenteSociete({.uuid = "v1",
                                                           .numero = "T-000042",
                                                           .magasinCode = "BQ1",
                                                           .userUuid = "u1",
                                                           .vendeurNom = "Awa",
                                                           .clientUuid = "k1",
                                                           .deviseCode = "EUR",
                                                           .tauxDevise = 655.957,
                                                           .montantHtMineur = 1000,
                                                           .montantTvaMineur = 180,
                                                           .remiseMineur = 1,
                                                           .totalMineur = 1180,
                                                           .monnaieRendueMineur = 0,
                                                           .statut = "annulee",
                                                           .typeCaisse = "directe",
                                                           .typeVente = "sur_place",
                                                           .sessionUuid = "s1",
                                                           .contexteUuid = "x1",
                                                           .tableUuid = "t4",
                                                           .couverts = 4,
                                                           .venduLe = maintenant,
                                                           .annuleeLe = maintenant.addSecs(300),
                                                           .motifAnnulation = "Doublon"}));

    // Fields not named here are expected to be unset in the row, unlike the amounts, which fall
    // back to 0, and the status, which falls back to "valide".
    const VenteSociete::Champs replis{.uuid = "v1",
                                      .numero = "",
                                      .tauxDevise = 1.0,
                                      .montantHtMineur = 0,
                                      .montantTvaMineur = 0,
                                      .remiseMineur = 0,
                                      .totalMineur = 0,
                                      .monnaieRendueMineur = 0,
                                      .statut = "valide",
                                      .venduLe = maintenant};
    struct Cas
    {
        const char *nom;
        Json donnees;
        double taux;
    };
    // An absent rate and an unreadable one differ: without the key the rate is 1.0, but "abc" or
    // "nan" gives 0.0. An unreadable cancellation date leaves the field unset, while an unreadable
    // sale date still yields a date.
    const Cas cas[] = {
        {"un enregistrement vide : chaque repli, vendue au moment de l'écriture", Json::object(), 1.0},
        {"une date de vente illisible, une annulation illisible", Json{{"vendue_le", "hier"}, {"annulee_le", "31/02"}}, 1.0},
        {"un taux illisible vaut 0", Json{{"taux_devise", "abc"}}, 0.0},
        {"un taux « nan » vaut 0 plutôt que NULL", Json{{"taux_devise", "nan"}}, 0.0},
    };
    // Row v1 already carries maintenant as its sale date, so here a kept date and the moment of
    // the write are the same value. The next test uses another date to tell them apart.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        auto attendu = replis;
        attendu.tauxDevise = c.taux;
        // The same uuid again: every column is replaced, the reason and the times cleared.
        EXPECT_EQ(recevoirVente("v1", c.donnees), VenteSociete(attendu));
    }
    // The column holds whole seconds, 1774778400 for maintenant, while toJson gives milliseconds,
    // 1774778400000. Code that reads the column directly must not mix the two units.
    EXPECT_EQ(valeurStockee(essai.base(), t.ventesSociete, "vendu_le", "v1"), ValeurSql(maintenant.toSecsSinceEpoch()));
    EXPECT_EQ(recevoirVente("v1", Json::object()).toJson()["venduLe"], maintenant.toMSecsSinceEpoch());
}

// A sale the server sends again without a readable date keeps the one it has;
// only a new sale takes the moment of the write.
TEST_F(VentesSocieteEssai, uneDateDeVenteAbsenteOuIllisibleGardeCelleDeLaLigneExistante)
{
    // Far from maintenant on purpose, so that a date kept from the row cannot be mistaken for the
    // moment of the write.
    const QDateTime vendue = QDateTime(QDate(2026, 1, 5), QTime(9, 30), QTimeZone::utc());
    EXPECT_EQ(recevoirVente("v1", Json{{"vendue_le", "2026-01-05T09:30:00Z"}, {"total_ttc", 900}}).venduLe(), vendue);
    struct Cas
    {
        const char *nom;
        Json donnees;
    };
    const Cas cas[] = {
        {"sans date", Json{{"total_ttc", 1000}}},
        {"date illisible", Json{{"vendue_le", "hier"}, {"total_ttc", 1000}}},
        {"date nulle", Json{{"vendue_le", nullptr}, {"total_ttc", 1000}}},
    };
    // The total goes from 900 to 1000 on the first pass, which shows that the row was updated even
    // though its date stayed. An explicit null counts as a missing date.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto vente = recevoirVente("v1", c.donnees);
        EXPECT_EQ(vente.venduLe(), vendue);
        EXPECT_EQ(vente.totalMineur(), 1000);
    }
    // The same unreadable date gives maintenant here because v2 has no earlier row to keep a date
    // from. The last check shows that a readable date does replace the stored one.
    EXPECT_EQ(recevoirVente("v2", Json{{"vendue_le", "hier"}}).venduLe(), maintenant);
    EXPECT_EQ(recevoirVente("v1", Json{{"vendue_le", "2026-02-01T00:00:00Z"}}).venduLe(),
              QDateTime(QDate(2026, 2, 1), QTime(0, 0), QTimeZone::utc()));
}

TEST_F(VentesSocieteEssai, lesLignesPaiementsEtReductionsDuServeurConvertissentLeursNombres)
{
    EXPECT_EQ(recevoirLigne("l1", Json{{"vente_uuid", "v1"},
                                       {"produit_uuid", "p1"},
                                       {"libelle", "Riz"},
                                       {"codebarre", "6191234567890"},
                                       {"quantite", 1.5},
                                       {"prix_unitaire", 2500.5},
                                       {"remise", "10"},
                                       {"tva_taux", 18},
                                       {"total_ligne", 3750.75},
                                       {"cout_unitaire", 2000},
                                       {"marge", 750},
                                       {"type_ligne", "offerte"},
                                       {"promotion_uuid", "pr1"}}),
              VenteLigneSociete({.uuid = "l1",
                                 .venteUuid = "v1",
                                 .produitUuid = "p1",
                                 .libelle = "Riz",
                                 .codebarre = "6191234567890",
                                 .quantiteMilli = 1500,
                                 .prixUnitaireMineur = 2501,
                                 .remiseMineur = 10,
                                 .tvaBp = 1800,
                                 .totalLigneMineur = 3751,
                                 .coutUnitaireMineur = 2000,
                                 .margeMineur = 750,
                                 .typeLigne = "offerte",
                                 .promotionUuid = "pr1"}));
    // Receiving l1 again with two keys clears the rest: product, barcode and promotion become
    // unset, the sale uuid and label become empty text, and the type returns to "normale". The
    // unreadable quantity gives 0, and "5.5" gives 550.
    EXPECT_EQ(recevoirLigne("l1", Json{{"tva_taux", "5.5"}, {"quantite", "abc"}}),
              VenteLigneSociete({.uuid = "l1",
                                 .venteUuid = "",
                                 .libelle = "",
                                 .quantiteMilli = 0,
                                 .prixUnitaireMineur = 0,
                                 .remiseMineur = 0,
                                 .tvaBp = 550,
                                 .totalLigneMineur = 0,
                                 .coutUnitaireMineur = 0,
                                 .margeMineur = 0,
                                 .typeLigne = "normale"}));
    // All 14 columns are present even for an empty record: the uuid and the 13 values sent for l1
    // above. A column left out of the conversion could keep its old value when a line is received
    // again.
    EXPECT_EQ(presentes(VentesSociete::ligneDepuisServeur("l1", EnregistrementEssai(Json::object(), conversions))), 14u);

    // Five columns are present but the expected row names four; the remaining one must read back
    // as unset.
    const auto paiement = VentesSociete::paiementDepuisServeur("pa1", EnregistrementEssai(Json::object(), conversions));
    EXPECT_EQ(presentes(paiement), 5u);
    essai.base().inserer(t.paiementsSociete, paiement);
    EXPECT_EQ(essai.base().selectionner(t.paiementsSociete).at(0),
              VentePaiementSociete({.uuid = "pa1", .venteUuid = "", .moyenCode = "", .montantMineur = 0}));
    const auto reduction = VentesSociete::reductionDepuisServeur(
        "r1", EnregistrementEssai(Json{{"vente_uuid", "v1"}, {"promotion_uuid", "pr1"}, {"montant", "250"}}, conversions));
    EXPECT_EQ(presentes(reduction), 4u);
    essai.base().inserer(t.reductionsSociete, reduction);
    EXPECT_EQ(essai.base().selectionner(t.reductionsSociete).at(0),
              VenteReductionSociete({.uuid = "r1", .venteUuid = "v1", .promotionUuid = "pr1", .montantMineur = 250}));
}

// The limit comes from limiteHistorique, so this test fixes which side of it is deleted and what
// goes with a sale, not the date itself.
TEST_F(VentesSocieteEssai, laPurgeCoupeAMinuitUtcDouzeMoisAvantAvecLesLignesPaiementsEtReductions)
{
    BaseDeDonnees &base = essai.base();
    const QDateTime limite = limiteHistorique(maintenant);
    // Inserts a sale with one line, one payment and one reduction. Their uuids are the sale's
    // behind l-, p- and r-, so the lists below show which sale each survivor belongs to.
    const auto vente = [&](const QString &uuid, const QDateTime &venduLe) {
        base.inserer(t.ventesSociete, VentesSocieteLocalesCompanion::insert(uuid, "T", 100, venduLe));
        base.inserer(t.lignesSociete, VenteLignesSocieteLocalesCompanion::insert("l-" + uuid, uuid, "Riz", 1000, 100, 100));
        base.inserer(t.paiementsSociete, VentePaiementsSocieteLocauxCompanion::insert("p-" + uuid, uuid, "especes", 100));
        base.inserer(t.reductionsSociete, VenteReductionsSocieteLocalesCompanion::insert("r-" + uuid, uuid, 10));
    };
    // One second before the limit is purged and the exact limit is kept: the comparison is strict.
    vente("avant", limite.addSecs(-1));
    vente("pile", limite);
    vente("recente", maintenant);
    // A line whose sale does not exist must survive, so lines are deleted because their sale is
    // purged, not because no sale matches them.
    base.inserer(t.lignesSociete, VenteLignesSocieteLocalesCompanion::insert("orpheline", "inconnue", "Sel", 1000, 5, 5));

    // The result counts sales only: "avant" counts for 1, although its line, payment and reduction
    // are removed too.
    EXPECT_EQ(VentesSociete::purger(base, t.ventesSociete, t.lignesSociete, t.paiementsSociete, t.reductionsSociete,
                                    maintenant),
              1);
    // Sorting by uuid makes the result comparable with a fixed list, whatever the order of the
    // rows in the table. The parameter is generic because the four tables have different types.
    const auto restants = [&](const auto &table) {
        std::vector<QString> uuids;
        for (const auto &l : base.selectionner(table, {.ordre = {table.uuid().croissant()}}))
            uuids.push_back(l.uuid());
        return uuids;
    };
    EXPECT_EQ(restants(t.ventesSociete), (std::vector<QString>{"pile", "recente"}));
    EXPECT_EQ(restants(t.lignesSociete), (std::vector<QString>{"l-pile", "l-recente", "orpheline"}));
    EXPECT_EQ(restants(t.paiementsSociete), (std::vector<QString>{"p-pile", "p-recente"}));
    EXPECT_EQ(restants(t.reductionsSociete), (std::vector<QString>{"r-pile", "r-recente"}));
}

// Sale d0 is the most recent and each next one is a second older, so of 205 direct sales the five
// oldest, d200 to d204, must be left out.
TEST_F(VentesSocieteEssai, laListeDesVentesDirectesGardeLesDeuxCentsPlusRecentes)
{
    BaseDeDonnees &base = essai.base();
    base.transaction([&] {
        for (int i = 0; i < 205; ++i) {
            auto valeurs = VentesSocieteLocalesCompanion::insert(QStringLiteral("d%1").arg(i), "T", 100,
                                                                 maintenant.addSecs(-i),
                                                                 {.typeCaisse = QStringLiteral("directe")});
            base.inserer(t.ventesSociete, valeurs);
        }
        // It is 60 seconds newer than d0 but has no typeCaisse. Without the filter on direct sales
        // it would come first in the list.
        base.inserer(t.ventesSociete, VentesSocieteLocalesCompanion::insert("session", "T", 100, maintenant.addSecs(60)));
    });
    const auto directes = base.selectionner(t.ventesSociete, VentesSociete::ventesDirectes(t.ventesSociete));
    // Must stop the test on a wrong size, since front and back are undefined on an empty list.
    ASSERT_EQ(directes.size(), 200u);
    EXPECT_EQ(directes.front().uuid(), QStringLiteral("d0"));
    EXPECT_EQ(directes.back().uuid(), QStringLiteral("d199"));
}
