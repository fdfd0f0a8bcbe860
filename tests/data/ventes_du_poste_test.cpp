/*
 * Exercises the selections and column updates that VentesDuPoste builds, against a temporary
 * database holding the sales tables. Two builders produce complete sales and lines, the fixture
 * creates the tables, and each test inserts rows, applies a selection or an update, then compares
 * whole records. The path followed is that of a sale: written in one transaction with its lines
 * and payments, read back, cancelled, then restored from a JSON snapshot. Each test gets its own
 * fixture, so uuids such as "v1" can be used again from one test to the next.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/ligne_egale.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "data/ventes/ventes_du_poste.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using Json = nlohmann::ordered_json;

// Fixed instead of read from the clock, so that rows compare equal on every run; a test shifts it
// by 60 seconds to check sorting by time.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);

// Builds a valid sale whose number and operation uuid derive from its uuid, so that two sales with
// different uuids differ there as well. The amounts agree with each other: 6356 before tax plus
// 1144 of tax makes 7500, which is 18 % tax rounded to whole units.
VenteLocale vente(const QString &uuid, const QString &session, const std::function<void(VenteLocale::Champs &)> &modifier = {})
{
    // Designated initialisers must follow the order in which Champs declares its fields. Those
    // left out, such as the cancellation reason, keep their defaults.
    VenteLocale::Champs champs{.uuid = uuid,
                               .numero = QStringLiteral("T-") + uuid,
                               .sessionUuid = session,
                               .magasinCode = QStringLiteral("BQ1"),
                               .deviseCode = QStringLiteral("XOF"),
                               .deviseEncaisseeCode = QStringLiteral("XOF"),
                               .tauxDevise = 1.0,
                               .totalMineur = 7500,
                               .montantHtMineur = 6356,
                               .montantTvaMineur = 1144,
                               .monnaieRendueMineur = 2500,
                               .remiseMineur = 0,
                               .statut = QStringLiteral("valide"),
                               .venduLe = instant,
                               .opUuid = QStringLiteral("op-") + uuid};
    // Runs last, so the caller can override any field set above. The test is needed because
    // calling an empty std::function throws.
    if (modifier)
        modifier(champs);
    return VenteLocale(std::move(champs));
}

// Quantities are in thousandths and tax in basis points: 1500 is one and a half units, 1800 is 18
// %. The total is taken as given and never computed, which lets a test store a line whose total
// does not follow from its price.
VenteLigneLocale ligne(const QString &uuid, const QString &venteUuid, qint64 quantite, qint64 prix, qint64 total)
{
    return VenteLigneLocale({.uuid = uuid,
                             .venteUuid = venteUuid,
                             .produitUuid = QStringLiteral("p-") + uuid,
                             .libelle = QStringLiteral("Riz parfumé"),
                             .quantiteMilli = quantite,
                             .prixUnitaireMineur = prix,
                             .remiseMineur = 0,
                             .tvaBp = 1800,
                             .totalMineur = total,
                             .offerte = false});
}

// Gives each test an empty set of sales tables. Member order matters: the table objects are built
// from the database, so essai has to come before t.
class VentesLocalesEssai : public testing::Test
{
protected:
    // The body runs after the members are initialised, so the table objects exist before their SQL
    // tables do.
    VentesLocalesEssai() { TablesVentes::creer(essai.base()); }

    // Reads the whole table again at each call, with no condition, so it also shows rows that a
    // test did not expect.
    std::vector<VenteLocale> ventes() { return essai.base().selectionner(t.ventes); }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
};

} // namespace

TEST_F(VentesLocalesEssai, uneVenteEcriteCommeLaCaisseLEcritSeRelitEntiereEtDansLOrdre)
{
    BaseDeDonnees &base = essai.base();
    // The session "direct" keeps this sale out of the selection made on "s1" further down.
    const VenteLocale directe = vente("v1", "direct");
    // Out of alphabetical order, so that only the insertion order can give them back.
    const std::vector<VenteLigneLocale> lignes = {
        ligne("z9", "v1", 1500, 999, 1499),
        ligne("a1", "v1", 1000, 500, 0),
        VenteLigneLocale({.uuid = "m5",
                          .venteUuid = "v1",
                          .produitUuid = "p-cadeau",
                          .libelle = "Article offert",
                          .quantiteMilli = 1000,
                          .prixUnitaireMineur = 0,
                          .remiseMineur = 0,
                          .tvaBp = 0,
                          .totalMineur = 0,
                          .offerte = true,
                          .promotionUuid = "pr1"}),
    };
    // The uuids are out of alphabetical order here too. The first payment has a zero amount and a
    // reference, the second an amount and no reference, and both must come back unchanged.
    const std::vector<VentePaiementLocal> paiements = {
        VentePaiementLocal({.uuid = "pz", .venteUuid = "v1", .moyenCode = "mobile", .montantMineur = 0, .reference = "TX-1"}),
        VentePaiementLocal({.uuid = "pa", .venteUuid = "v1", .moyenCode = "especes", .montantMineur = 7500}),
    };
    base.transaction([&] {
        base.inserer(t.ventes, directe);
        for (const auto &l : lignes)
            base.inserer(t.lignes, l);
        for (const auto &p : paiements)
            base.inserer(t.paiements, p);
    });
    // Stops the test here if the count is wrong, since the index on the next line is not checked.
    ASSERT_EQ(ventes().size(), 1u);
    EXPECT_EQ(ventes()[0], directe);
    // A field left unset must be stored as SQL NULL and not as an empty text, which the record
    // comparison alone would not spell out.
    EXPECT_TRUE(estNul(valeurStockee(base, t.ventes, "contexte_uuid", "v1")));
    EXPECT_TRUE(memesLignes(base.selectionner(t.lignes, VentesDuPoste::lignesDeVente(t.lignes, "v1")), lignes));
    EXPECT_EQ(base.selectionner(t.paiements, VentesDuPoste::paiementsDeVente(t.paiements, "v1")), paiements);
    EXPECT_TRUE(base.selectionner(t.reductions, VentesDuPoste::reductionsDeVente(t.reductions, "v1")).empty());
    // The boolean is stored as the integer 1.
    EXPECT_EQ(valeurStockee(base, t.lignes, "offerte", "m5"), ValeurSql(qint64(1)));

    base.inserer(t.ventes, vente("v3", "s1"));
    // Inserted after v3 but sold 60 seconds earlier, so that insertion order and time order
    // disagree.
    base.inserer(t.ventes, vente("v2", "s1", [](auto &c) { c.venduLe = instant.addSecs(-60); }));
    base.inserer(t.paiements, VentePaiementLocal({.uuid = "pb", .venteUuid = "v2", .moyenCode = "mobile",
                                                  .montantMineur = 100, .reference = "TX-2"}));
    // Reduces a selection to its uuids while keeping the order of the rows, which is part of what
    // the cases check.
    const auto uuids = [&](const auto &table, const Selection &selection) {
        std::vector<QString> resultat;
        for (const auto &l : base.selectionner(table, selection))
            resultat.push_back(l.uuid());
        return resultat;
    };
    // The selections run while the array is being built. The trace in the loop therefore labels
    // the comparison, not the query.
    struct Cas
    {
        const char *nom;
        std::vector<QString> lus;
        std::vector<QString> attendus;
    };
    // Payments are looked up across sales: "mobile" finds pz in v1 and pb in v2, and leaves out
    // pa, paid in "especes". A reference narrows the search within one payment method, so "TX-2"
    // finds pb under "mobile" and nothing under "especes".
    const Cas cas[] = {
        {"les ventes d'une session, par heure de vente", uuids(t.ventes, VentesDuPoste::ventesDeSession(t.ventes, "s1")),
         {"v2", "v3"}},
        {"les paiements d'un moyen", uuids(t.paiements, VentesDuPoste::paiementsDuMoyen(t.paiements, "mobile")),
         {"pz", "pb"}},
        {"une référence déjà prise avec ce moyen",
         uuids(t.paiements, VentesDuPoste::paiementsDuMoyen(t.paiements, "mobile", QStringLiteral("TX-2"))), {"pb"}},
        {"la même référence avec un autre moyen",
         uuids(t.paiements, VentesDuPoste::paiementsDuMoyen(t.paiements, "especes", QStringLiteral("TX-2"))), {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.lus, c.attendus);
    }
}

// Regression guard: the validation transaction fails as a whole on a uuid already stored.
TEST_F(VentesLocalesEssai, uneLigneDeUuidDejaStockeFaitEchouerToutLaValidation)
{
    BaseDeDonnees &base = essai.base();
    // Takes the uuid l1 in advance. Its sale v0 is not stored, and the test counts on the line
    // being accepted all the same.
    base.inserer(t.lignes, ligne("l1", "v0", 1000, 100, 100));
    try {
        // The sale goes in first and succeeds; the line then collides on l1. Only a rollback of
        // the whole transaction can remove the sale again.
        base.transaction([&] {
            base.inserer(t.ventes, vente("v1", "s1"));
            base.inserer(t.lignes, ligne("l1", "v1", 1000, 100, 100));
        });
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test,
        // so the handler below does not swallow it.
        FAIL() << "doublon accepté";
    } catch (const SqliteException &erreur) {
        // The extended code tells a duplicate primary key apart from other broken constraints.
        EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_TRUE(ventes().empty());
}

// Cancelling touches two columns only. The reason is trimmed, and a reason with nothing left after
// trimming is stored as NULL.
TEST_F(VentesLocalesEssai, lAnnulationEcritLeStatutEtLeMotifNettoyeSeulement)
{
    struct Cas
    {
        const char *nom;
        QString motif;
        // Reason expected in the database; nullopt stands for NULL.
        std::optional<QString> stocke;
    };
    // No-break spaces, U+00A0 and U+202F, count as blanks just like the tab between them.
    const Cas cas[] = {
        {"motif entouré de blancs", QStringLiteral("  Erreur de caisse \n"), QStringLiteral("Erreur de caisse")},
        {"motif fait de blancs seulement", QStringLiteral("   "), std::nullopt},
        {"motif vide", QString(), std::nullopt},
        {"espaces insécables et tabulation", QStringLiteral("\u00a0\t\u202f"), std::nullopt},
    };
    BaseDeDonnees &base = essai.base();
    int numero = 0;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new sale for each case, v1 to v4, so that no case starts from a row already cancelled.
        const QString uuid = QStringLiteral("v%1").arg(++numero);
        const VenteLocale avant = vente(uuid, "s1");
        base.inserer(t.ventes, avant);
        // Clears the recorded SQL, insert included, so that the update is the one statement left
        // to count.
        essai.oublierInstructions();
        EXPECT_EQ(base.mettreAJour(t.ventes, VentesDuPoste::annulation(c.motif), t.ventes.uuid().egal(uuid)), 1);
        ASSERT_EQ(essai.instructions().size(), 1);
        // The reason is part of the SET list even when it is empty, so the update writes NULL
        // explicitly instead of leaving the column alone.
        EXPECT_THAT(essai.instructions()[0].toStdString(),
                    testing::StartsWith(R"(UPDATE "ventes_locales" SET "statut" = ?, "motif_annulation" = ? WHERE)"));
        // Starts from the record as inserted and changes two fields; comparing the whole row then
        // proves that the other columns did not move.
        auto attendu = avant.champs();
        attendu.statut = QStringLiteral("annulee");
        attendu.motifAnnulation = c.stocke;
        EXPECT_EQ(base.selectionner(t.ventes, {.condition = t.ventes.uuid().egal(uuid)}).at(0), VenteLocale(attendu));
    }
    // An unknown uuid changes no row and raises no error: the count of 0 is the only sign.
    EXPECT_EQ(base.mettreAJour(t.ventes, VentesDuPoste::annulation("x"), t.ventes.uuid().egal("inconnue")), 0);
}

// Restoring takes a sale's JSON snapshot and yields values for its status and reason. A missing or
// null status counts as "valide".
TEST_F(VentesLocalesEssai, laRestaurationRemetLeStatutEtLeMotifDeLInstantane)
{
    struct Cas
    {
        const char *nom;
        Json ligne;
        QString statut;
        std::optional<QString> motif;
    };
    // The snapshot uses the record's own JSON keys, such as motifAnnulation, not the names of the
    // SQL columns.
    const Json avant = vente("v1", "s1").toJson();
    Json sansStatut = avant;
    sansStatut.erase("statut");
    Json annulee = avant;
    annulee["statut"] = "annulee";
    annulee["motifAnnulation"] = "Doublon";
    // The third snapshot holds nothing but a null status, which shows that the other keys are not
    // required.
    const Cas cas[] = {
        {"la ligne d'avant l'annulation", avant, QStringLiteral("valide"), std::nullopt},
        {"une ligne sans « statut » : valide", sansStatut, QStringLiteral("valide"), std::nullopt},
        {"un statut null : valide", Json{{"statut", nullptr}}, QStringLiteral("valide"), std::nullopt},
        {"une ligne annulée remet l'annulation", annulee, QStringLiteral("annulee"), QStringLiteral("Doublon")},
    };
    BaseDeDonnees &base = essai.base();
    const VenteLocale stockee = vente("v1", "s1");
    base.inserer(t.ventes, stockee);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Cancels again before each case. Without it, a restoration that wrote nothing could pass
        // on a row that was already valid.
        base.mettreAJour(t.ventes, VentesDuPoste::annulation("Erreur"), t.ventes.uuid().egal("v1"));
        const auto valeurs = VentesDuPoste::restauration(c.ligne);
        ASSERT_TRUE(valeurs.has_value());
        // Both columns must be present even when the reason is absent, or the reason "Erreur"
        // would outlive the restoration.
        EXPECT_EQ(presentes(*valeurs), 2u);
        EXPECT_EQ(base.mettreAJour(t.ventes, *valeurs, t.ventes.uuid().egal("v1")), 1);
        auto attendu = stockee.champs();
        attendu.statut = c.statut;
        attendu.motifAnnulation = c.motif;
        EXPECT_EQ(ventes().at(0), VenteLocale(attendu));
    }
    // A JSON null means there is no snapshot: the result is empty, and no exception is thrown.
    EXPECT_EQ(VentesDuPoste::restauration(Json(nullptr)), std::nullopt);

    struct Refus
    {
        const char *nom;
        Json ligne;
    };
    // Malformed snapshots throw instead of falling back to "valide". A list is refused even when
    // it wraps a good snapshot, and a wrong type in the reason is enough to refuse a good status.
    const Refus refus[] = {
        {"une liste", Json::array({avant})},
        {"un texte", Json("valide")},
        {"un statut nombre", Json{{"statut", 1}}},
        {"un motif booléen", Json{{"statut", "valide"}, {"motifAnnulation", true}}},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.nom);
        // The call is wrapped in a lambda so that the matcher itself runs it and can inspect the
        // code of the exception thrown.
        EXPECT_THAT([&] { VentesDuPoste::restauration(r.ligne); }, LeveCode("json_invalide"));
    }
}
