/*
 * Checks how server answers in JSON are merged into figures already computed locally, and which
 * period is requested for margins. Each dashboard case starts from the same local figures, applies
 * one answer, then compares every field listed in the case, so both what was replaced and what was
 * kept are verified. Blocks are applied in the order day, month, stock, alerts, series, and an
 * exception leaves the earlier ones in place.
 */
#include "tests/support/impression.h"
#include "ui/accueil/completion_serveur.h"

#include "domain/monnaie.h"

#include <gtest/gtest.h>

namespace {

using S = std::vector<std::pair<QString, qint64>>;

// Local figures the server's answer lands on.
ChiffresAccueil locaux()
{
    // The values 1 to 8 are all different, so a field that was left alone or filled from the wrong
    // key shows up at once. Changing one means updating the expected rows below.
    ChiffresAccueil chiffres;
    chiffres.caJourMineur = 1;
    chiffres.ventesJour = 2;
    chiffres.caMoisMineur = 3;
    chiffres.ventesMois = 4;
    chiffres.stockValeurMineur = 5;
    chiffres.nbProduits = 6;
    chiffres.nbAlertesStock = 7;
    chiffres.serieSeptJours = {{QStringLiteral("3/4"), 8}};
    return chiffres;
}

struct CasTableau
{
    const char *nom;
    Json donnees;
    bool echoue;
    qint64 caJour, ventesJour, caMois, ventesMois, stock, produits, alertes;
    S serie;
    // Expected true only when the whole answer was applied and did not come from offline data.
    bool tousAppareils;
    // The figures came from the device or its stored copy.
    bool horsLigne = false;
};

TEST(TableauDeBord, ChaqueCleRemplaceLaSienneEtUnEchecGardeCeQuiEstFait)
{
    const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    // Amounts may be numbers or text and become minor units, "12.5" giving 1250, but a sales count
    // in text throws after the day's revenue is written. A missing amount inside a block present
    // writes 0, whereas a missing count keeps the local one. A full date is cut to its day, "07",
    // while "2025-03" stays whole. The series is replaced in one go: a bad second entry leaves the
    // local one intact.
    const std::vector<CasTableau> cas = {
        {"tout le tableau",
         Json::parse(R"({"jour": {"chiffre_affaires": "12.5", "nombre_ventes": 3},
                         "mois": {"chiffre_affaires": 100, "nombre_ventes": 40},
                         "stock": {"valeur": 2000.75, "produits_actifs": 12}, "stock_alerte": 2,
                         "sept_jours": [{"periode": "2025-03-07", "ca": 10}, {"periode": "2025-03", "ca": "1.5"},
                                        {"periode": "2025-03-09", "ca": null}]})"),
         false, 1250, 3, 10000, 40, 200075, 12, 2, S{{"07", 1000}, {"2025-03", 150}, {"09", 0}}, true},
        {"sans nombre de ventes ni stock_alerte: les chiffres locaux restent",
         Json::parse(R"({"jour": {"chiffre_affaires": 9}, "stock": {"valeur": 1}})"),
         false, 900, 2, 3, 4, 100, 6, 7, S{{"3/4", 8}}, true},
        {"un montant absent vaut 0, une liste vide garde la serie",
         Json::parse(R"({"mois": {"nombre_ventes": 5}, "sept_jours": []})"),
         false, 1, 2, 0, 5, 5, 6, 7, S{{"3/4", 8}}, true},
        {"un stock qui n'est pas une table arrete la lecture apres le mois",
         Json::parse(R"({"jour": {"chiffre_affaires": 2}, "mois": {"chiffre_affaires": 4}, "stock": 12,
                         "stock_alerte": 0})"),
         true, 200, 2, 400, 4, 5, 6, 7, S{{"3/4", 8}}, false},
        {"une periode absente laisse toute la serie locale",
         Json::parse(R"({"stock_alerte": 1, "sept_jours": [{"periode": "2025-03-07", "ca": 1}, {"ca": 2}]})"),
         true, 1, 2, 3, 4, 5, 6, 1, S{{"3/4", 8}}, false},
        {"un nombre de ventes en texte echoue",
         Json::parse(R"({"jour": {"chiffre_affaires": 2, "nombre_ventes": "3"}})"),
         true, 200, 2, 3, 4, 5, 6, 7, S{{"3/4", 8}}, false},
        {"hors ligne : appliques, mais pas de tous les appareils",
         Json::parse(R"({"jour": {"chiffre_affaires": 2, "nombre_ventes": 1}})"),
         false, 200, 1, 3, 4, 5, 6, 7, S{{"3/4", 8}}, false, true},
    };
    for (const CasTableau &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rebuilt for each case because the call modifies it in place.
        ChiffresAccueil chiffres = locaux();
        const RapportCharge rapport{c.donnees, QDateTime(QDate(2025, 3, 9), QTime(8, 0)), c.horsLigne, false};
        // The checks after this branch also run when the call throws, which is how the partly
        // applied state is verified.
        if (c.echoue)
            EXPECT_ANY_THROW(appliquerTableauDeBord(chiffres, euro, rapport));
        else
            appliquerTableauDeBord(chiffres, euro, rapport);
        EXPECT_EQ(chiffres.caJourMineur, c.caJour);
        EXPECT_EQ(chiffres.ventesJour, c.ventesJour);
        EXPECT_EQ(chiffres.caMoisMineur, c.caMois);
        EXPECT_EQ(chiffres.ventesMois, c.ventesMois);
        EXPECT_EQ(chiffres.stockValeurMineur, c.stock);
        EXPECT_EQ(chiffres.nbProduits, c.produits);
        EXPECT_EQ(chiffres.nbAlertesStock, c.alertes);
        EXPECT_EQ(chiffres.serieSeptJours, c.serie);
        EXPECT_EQ(chiffres.tousAppareils, c.tousAppareils);
    }
}

TEST(Marges, LaMargeEnUnitesMineuresEtLeTauxTelQuIlEstVenu)
{
    struct Cas
    {
        const char *nom;
        Json donnees;
        qint64 marge;
        std::optional<QString> taux;
    };
    const Monnaie fcfa = Monnaie::parDefaut();
    // The rate stays text, so 23.5 and "18" come out as "23.5" and "18". Without it the margin is
    // still set and the rate stays empty.
    for (const Cas &c : std::vector<Cas>{
             {"taux decimal", Json::parse(R"({"marge": 15600, "taux_marge": 23.5})"), 15600, QStringLiteral("23.5")},
             {"taux en texte", Json::parse(R"({"marge": "120", "taux_marge": "18"})"), 120, QStringLiteral("18")},
             {"taux absent", Json::parse(R"({"marge": 10})"), 10, std::nullopt},
         }) {
        SCOPED_TRACE(c.nom);
        ChiffresAccueil chiffres;
        appliquerMarges(chiffres, fcfa, c.donnees);
        EXPECT_EQ(chiffres.margeMoisMineur, c.marge);
        EXPECT_EQ(chiffres.tauxMargeMois, c.taux);
    }
}

TEST(Marges, LaPeriodeVaDuPremierDuMoisAAujourdhui)
{
    // Both bounds are ISO dates: 7 March 2026 gives 2026-03-01 to 2026-03-07, the current day
    // being the end.
    EXPECT_EQ(parametresMarges(QDate(2026, 3, 7)),
              (ParametresRapport{{QStringLiteral("du"), QStringLiteral("2026-03-01")}, {QStringLiteral("au"), QStringLiteral("2026-03-07")}}));
}

} // namespace
