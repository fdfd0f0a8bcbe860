/*
 * Checks which sales count and how amounts come out, by seeding rows and reading the Json of a
 * report. A sale may exist in the company's copy, on the workstation, or in both under one uuid,
 * in which case it counts once. A workstation sale older than the purge limit counts only while an
 * operation the server has not confirmed is still there. The other tests cover large stock values,
 * currency decimals, list limits, grouping and ties.
 */
#include "tests/rapports/banc_rapports.h"

#include "sync/purge_historique.h"

#include <QTimeZone>

#include <gmock/gmock.h>

namespace {

using testing::UnorderedElementsAreArray;

class ReglesRapports : public BancRapports
{
protected:
    // Tells which sales were counted when each has a seller of its own. carte is const, so the
    // "vendeurs" key must exist: operator[] cannot add it there.
    QStringList vendeursComptes(const RapportsLocaux::Parametres &params)
    {
        QStringList noms;
        const Json carte = calculer(QStringLiteral("vendeurs"), params);
        for (const auto &vendeur : carte["vendeurs"])
            noms << QString::fromStdString(vendeur["nom"].get<std::string>());
        return noms;
    }
};

struct CasVenteLocale
{
    const char *vendeur;
    QDateTime quand;
    // No value means that the sale has no operation in the outbox, as after a purge.
    std::optional<QString> etatOperation;
    bool comptee;
};

// The purge keeps twelve months of company history (from 29 March 2025 here)
// and drops the operations the server confirmed before then.
TEST_F(ReglesRapports, uneVenteLocaleAncienneEtConfirmeeNEstPlusComptee)
{
    // Being confirmed excludes an old sale, not a recent one. The sale dated exactly at the limit,
    // 29 March 2025 at midnight UTC, is still recent enough.
    const QDateTime ancienne = le(2025, 1, 10);
    const QDateTime recente = le(2026, 3, 1);
    const std::vector<CasVenteLocale> cas = {
        {"ancienne confirmée", ancienne, QStringLiteral("confirme"), false},
        {"ancienne dont l'opération est purgée", ancienne, std::nullopt, false},
        {"ancienne en attente", ancienne, QStringLiteral("en_attente"), true},
        {"ancienne à réessayer", ancienne, QStringLiteral("a_reessayer"), true},
        {"ancienne refusée", ancienne, QStringLiteral("rejete"), true},
        {"récente confirmée, pas encore reçue", recente, QStringLiteral("confirme"), true},
        {"juste à la limite, confirmée", QDateTime(QDate(2025, 3, 29), QTime(0, 0), QTimeZone::utc()),
         QStringLiteral("confirme"), true},
    };
    QStringList attendus;
    int n = 0;
    for (const CasVenteLocale &c : cas) {
        const QString uuid = QStringLiteral("v%1").arg(++n);
        venteLocale({.uuid = uuid, .quand = c.quand, .total = 100, .vendeur = QString::fromUtf8(c.vendeur)},
                    c.etatOperation);
        // One unit of the same product per sale, so the quantity in "top-ventes" equals the number
        // of sales counted, 5 here.
        ligneLocale(uuid, QStringLiteral("p"), QStringLiteral("Produit"), 1000, 100);
        if (c.comptee)
            attendus << QString::fromUtf8(c.vendeur);
    }
    // Starts in 2024 so that the period takes in January 2025 and cannot be what excludes a sale.
    const RapportsLocaux::Parametres toutes = {{"du", "2024-01-01"}, {"au", "2026-03-29"}};
    EXPECT_THAT(vendeursComptes(toutes), UnorderedElementsAreArray(attendus));
    // Their lines go with them.
    EXPECT_EQ(calculer(QStringLiteral("top-ventes"), toutes)["produits"][0]["quantite"], double(attendus.size()));
}

// The purge takes the old sale out of the company's copy and its confirmed
// operation out of the outbox: the local copy of that sale must not come back.
TEST_F(ReglesRapports, laPurgeNeFaitPasRevenirUneVenteDuPoste)
{
    const Vente vente{.uuid = "ancienne", .quand = le(2025, 1, 10), .total = 800, .vendeur = "Awa"};
    venteSociete(vente);
    venteLocale(vente, QStringLiteral("confirme"));
    const RapportsLocaux::Parametres janvier = {{"du", "2025-01-01"}, {"au", "2025-01-31"}};
    // One, not two: both copies carry the uuid "ancienne". Without this check a count of 0 after
    // the purge would prove nothing.
    ASSERT_EQ(calculer(QStringLiteral("ventes"), janvier)["nombre_ventes"], 1);

    const ResultatPurge purge = purgerHistoriqueSociete(app.base(), app.maintenant);
    ASSERT_EQ(purge.ventes, 1);
    ASSERT_EQ(purge.operations, 1);
    EXPECT_EQ(calculer(QStringLiteral("ventes"), janvier)["nombre_ventes"], 0);
}

TEST_F(ReglesRapports, laValeurDuStockNeDebordePas)
{
    monnaie(2);
    // 10^9 units at a cost of 10^6 minor units: 10^22 in the units multiplied.
    for (const char *uuid : {"a", "b"})
        produit({.uuid = uuid, .libelle = uuid, .stockMilli = 1'000'000'000'000, .cmupDix = 10'000'000'000});
    // For one product, 10^22 divided by 1000 for the thousandths of a unit and by 10^4 for the
    // scale of the cost gives 10^15 minor units, or 10^13 at two decimals.
    const Json stock = calculer(QStringLiteral("stock-actuel"));
    EXPECT_EQ(stock["valeur_stock"], 2e13);
    EXPECT_EQ(stock["produits"][0]["valeur"], 1e13);
    EXPECT_EQ(stock["produits"][0]["cmup"], 10000.0);

    droits({QStringLiteral("dashboard.val_stock")});
    EXPECT_EQ(calculer(QStringLiteral("tableau-de-bord"))["stock"]["valeur"], 2e13);
}

TEST_F(ReglesRapports, montantsSelonLesDecimalesDeLaMonnaie)
{
    venteSociete({.uuid = "v", .quand = le(2026, 3, 2), .total = 15000});
    // The stored 15000 does not change; the decimals are applied when the report is computed.
    monnaie(0);
    EXPECT_EQ(calculer(QStringLiteral("ventes"))["chiffre_affaires"], 15000.0);
    monnaie(2);
    EXPECT_EQ(calculer(QStringLiteral("ventes"))["chiffre_affaires"], 150.0);
    monnaie(3);
    EXPECT_EQ(calculer(QStringLiteral("ventes"))["chiffre_affaires"], 15.0);
}

TEST_F(ReglesRapports, nombreDeProduitsListes)
{
    // 120 products, product i sold for i units of money at a margin of i.
    for (int i = 1; i <= 120; ++i) {
        const QString uuid = QStringLiteral("v%1").arg(i);
        venteSociete({.uuid = uuid, .quand = le(2026, 3, 2), .total = i});
        ligneSociete(uuid, QStringLiteral("p%1").arg(i), QStringLiteral("P%1").arg(i), 1000, i, i);
    }
    struct Cas
    {
        std::optional<QString> limite;
        size_t lignes;
    };
    // With 120 products the cap shows: "500" gives 100. A negative limit gives no row, and one
    // that is absent or not a number gives 20.
    for (const Cas &c : std::vector<Cas>{{std::nullopt, 20}, {"500", 100}, {"0", 0}, {"-3", 0}, {"cinq", 20}, {"7", 7}}) {
        RapportsLocaux::Parametres params;
        if (c.limite)
            params.insert(QStringLiteral("limite"), *c.limite);
        EXPECT_EQ(calculer(QStringLiteral("top-ventes"), params)["produits"].size(), c.lignes)
            << c.limite.value_or(QStringLiteral("absente")).toStdString();
    }
    // The 100 largest margins, 21 to 120: their totals only.
    const Json marges = calculer(QStringLiteral("marges"));
    // The totals are summed over the listed rows: 21 to 120 make 7050, while the 120 products
    // together would make 7260.
    EXPECT_EQ(marges["produits"].size(), 100u);
    EXPECT_EQ(marges["chiffre_affaires"], 7050.0);
    EXPECT_EQ(marges["marge"], 7050.0);
}

TEST_F(ReglesRapports, uneSerieParSemaineResteParJour)
{
    venteSociete({.uuid = "a", .quand = le(2026, 3, 2), .total = 100});
    venteSociete({.uuid = "b", .quand = le(2026, 3, 3), .total = 100});
    // 2 and 3 March 2026 are in the same week, so a weekly series would have one entry. "semaine"
    // is not refused: it gives the series by day.
    const Json ventes = calculer(QStringLiteral("ventes"), {{"groupe", "semaine"}});
    ASSERT_EQ(ventes["serie"].size(), 2u);
    EXPECT_EQ(ventes["serie"][0]["periode"], "2026-03-02");
}

TEST_F(ReglesRapports, beneficesAEgaliteGardeLePremierMois)
{
    for (const auto &[uuid, mois] : std::vector<std::pair<QString, int>>{{"mars", 3}, {"juin", 6}}) {
        venteSociete({.uuid = uuid, .quand = le(2025, mois, 10), .total = 1000});
        ligneSociete(uuid, QStringLiteral("p"), QStringLiteral("P"), 1000, 1000, 400);
    }
    // The March sale is more than twelve months old and still counts: the age limit bears on
    // workstation sales, not on the company's copy.
    const Json annee = calculer(QStringLiteral("benefices"), {{"annee", "2025"}});
    EXPECT_EQ(annee["meilleur_mois"]["nom"], "Mars");
    // Index 5 is June: its margin equals that of March, so it is the tie that is tested and not a
    // lower figure.
    EXPECT_EQ(annee["mois"][5]["marge"], 400.0);
}

} // namespace
