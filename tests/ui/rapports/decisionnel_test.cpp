/*
 * Checks the decision dashboard first as data, then as a page. JSON in the form the computation
 * returns goes through contenuDecisionnel(), which yields tiles, best products, best customers and
 * months, and the months feed the chart whose scale and bar heights are read back. The page tests
 * then cover the screen without data, a failing computation and the way in from the menu.
 * decisionnel() supplies a complete set of data, in which a test replaces only the keys it is
 * about.
 */
#include "tests/support/attendre_que.h"
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/ui/navigation/ecran_menu.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/rapports/contenu_decisionnel.h"
#include "ui/rapports/decisionnel_page.h"
#include "ui/rapports/formes_rapport.h"
#include "ui/rapports/graphique_decisionnel.h"

#include <QLabel>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

const FormesRapport fcfa(Monnaie::parDefaut());

QString montant(const char *texte)
{
    return QString::fromUtf8(texte).replace(u'_', QChar(0x202F));
}

// Twelve months of 2025-04 to 2026-03, as the computation gives them.
Json decisionnel(const Json &plus = Json::object())
{
    Json mois = Json::array();
    for (int i = 0; i < 12; ++i) {
        // Counting from the first of the month keeps each step on a first: index 0 is 2025-04,
        // index 9 is 2026-01 and index 11 is 2026-03.
        const QDate jour = QDate(2025, 4, 1).addMonths(i);
        mois.push_back({{"mois", jour.toString(QStringLiteral("yyyy-MM")).toStdString()}, {"ca", 0.0}, {"marge", 0.0},
                        {"depenses", 0.0}});
    }
    // The keys set to null are present but without a value, which is not the same as zero: a
    // source at null shows no tile, a source at 0.0 shows one.
    Json donnees = {{"mois", mois},
                    {"courant", {{"ca", 15000.0}, {"marge", 4000.0}, {"depenses", 2500.0}}},
                    {"croissance", nullptr},
                    {"ventes_mois", 6},
                    {"panier_moyen", 2500.0},
                    {"top_produits", Json::array()},
                    {"top_clients", Json::array()},
                    {"coffres", nullptr},
                    {"comptes", nullptr},
                    {"creances", nullptr}};
    // Replaces whole top-level values without merging, so a test that passes "mois" must give the
    // complete array.
    for (const auto &[cle, valeur] : plus.items())
        donnees[cle] = valeur;
    return donnees;
}

// The pointer leads into the content passed in, which must therefore outlive it. Null means the
// tile is not shown, and the treasury test relies on that.
const IndicateurDecisionnel *tuile(const ContenuDecisionnel &contenu, const char *libelle)
{
    for (const IndicateurDecisionnel &indicateur : contenu.indicateurs)
        if (indicateur.libelle == QString::fromUtf8(libelle))
            return &indicateur;
    return nullptr;
}

TEST(Decisionnel, LaCroissanceDuMoisDitSonSigneEnCouleur)
{
    struct Cas
    {
        const char *nom;
        Json croissance;
        std::optional<QString> detail;
        QRgb couleur;
    };
    // No sales the month before gives no percentage at all, hence no detail and a neutral grey. A
    // growth of exactly 0 is still a result and takes the green of a rise, but the plus sign is
    // written only above zero.
    const Cas cas[] = {
        {"aucune vente le mois précédent", nullptr, std::nullopt, couleurs::gris},
        {"nulle", 0.0, QStringLiteral("0,0 % vs mois précédent"), 0xFF12A150},
        {"en baisse", -3.2, QStringLiteral("-3,2 % vs mois précédent"), 0xFFDC3545},
        {"en hausse", 12.5, QStringLiteral("+12,5 % vs mois précédent"), 0xFF12A150},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const ContenuDecisionnel contenu = contenuDecisionnel(decisionnel({{"croissance", c.croissance}}), fcfa);
        const IndicateurDecisionnel *ca = tuile(contenu, "CA du mois");
        ASSERT_NE(ca, nullptr);
        EXPECT_EQ(ca->valeur, montant("15_000\u202FFCFA"));
        EXPECT_EQ(ca->detail, c.detail);
        EXPECT_EQ(couleurSigne(ca->signe), c.couleur);
    }
}

TEST(Decisionnel, LaTresorerieNApparaitQueSiUneDeSesSourcesEstLa)
{
    struct Cas
    {
        const char *nom;
        Json plus;
        std::optional<QString> tresorerie;
        std::optional<QString> creances;
    };
    // Safes and accounts are added, 1000 + 2500 = 3500, and a null source adds nothing to the
    // other. Accounts at 0.0 still show the tile, since that source was received. Customer debts
    // have a tile of their own and do not enter the treasury.
    const Cas cas[] = {
        {"aucune table reçue", Json::object(), std::nullopt, std::nullopt},
        {"les coffres seuls", {{"coffres", 12000.0}}, montant("12_000\u202FFCFA"), std::nullopt},
        {"les comptes seuls, à zéro", {{"comptes", 0.0}}, montant("0\u202FFCFA"), std::nullopt},
        {"les deux additionnés", {{"coffres", 1000.0}, {"comptes", 2500.0}}, montant("3_500\u202FFCFA"), std::nullopt},
        {"les créances seules", {{"creances", 800.0}}, std::nullopt, montant("800\u202FFCFA")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const ContenuDecisionnel contenu = contenuDecisionnel(decisionnel(c.plus), fcfa);
        const IndicateurDecisionnel *tresorerie = tuile(contenu, "Trésorerie");
        // Turns an absent tile into an empty optional, so one comparison covers both its presence
        // and its value.
        EXPECT_EQ(tresorerie ? std::optional(tresorerie->valeur) : std::nullopt, c.tresorerie);
        if (tresorerie) {
            EXPECT_EQ(tresorerie->detail, QStringLiteral("coffres et comptes"));
        }
        const IndicateurDecisionnel *creances = tuile(contenu, "Créances clients");
        EXPECT_EQ(creances ? std::optional(creances->valeur) : std::nullopt, c.creances);
    }
    const ContenuDecisionnel contenu = contenuDecisionnel(decisionnel(), fcfa);
    EXPECT_EQ(tuile(contenu, "Panier moyen")->detail, QStringLiteral("6 ventes ce mois"));
    // The average basket carries no sign, so its detail stays grey like that of an unknown growth.
    EXPECT_EQ(couleurSigne(tuile(contenu, "Panier moyen")->signe), couleurs::gris);
}

TEST(Decisionnel, UneAnneeSansVenteGardeLEchelleUnEtTousSesMois)
{
    const ContenuDecisionnel vide = contenuDecisionnel(decisionnel(), fcfa);
    const GraphiqueDecisionnel graphique(vide.mois);
    // The scale falls back to 1 when the year has no amounts, so the heights are 0 and not the
    // result of dividing by zero.
    EXPECT_EQ(graphique.echelle(), 1.0);
    EXPECT_EQ(graphique.hauteurs(), (std::vector<std::pair<double, double>>(12, {0.0, 0.0})));
    // Labels keep only the month number, in the order of the data, so 12 is followed by 01.
    EXPECT_EQ(graphique.libelles(), (QStringList{"04", "05", "06", "07", "08", "09", "10", "11", "12", "01", "02", "03"}));

    // Works on a copy of the full twelve months; indexes 9, 10 and 11 are January, February and
    // March 2026.
    Json mois = decisionnel()["mois"];
    mois[10]["ca"] = 200.0;
    mois[11]["depenses"] = 100.0;
    mois[11]["marge"] = 40.0;
    // A month of refunds above its sales stands at the base line.
    mois[9]["ca"] = -50.0;
    const GraphiqueDecisionnel charge(contenuDecisionnel(decisionnel({{"mois", mois}}), fcfa).mois);
    // The highest amount, 200, sets the scale for both series and stands 140 high. March's
    // expenses of 100 therefore reach 100 / 200 × 140 = 70. Each pair holds the sales first, then
    // the expenses.
    EXPECT_EQ(charge.echelle(), 200.0);
    EXPECT_EQ(charge.hauteurs()[10], (std::pair<double, double>{140.0, 0.0}));
    EXPECT_EQ(charge.hauteurs()[11], (std::pair<double, double>{0.0, 70.0}));
    EXPECT_EQ(charge.hauteurs()[9].first, 0.0);
    // The margin has no bar of its own in these pairs; it is given in the tooltip with the other
    // two amounts.
    EXPECT_EQ(charge.mois()[11].infobulle,
              montant("2026-03\nCA 0\u202FFCFA\nMarge 40\u202FFCFA\nDépenses 100\u202FFCFA"));
}

TEST(Decisionnel, LesMeilleursProduitsEtClientsEtLaLigneDeSynchro)
{
    // The quantity is the integer 3 here and still reads "3,0", whereas a report writes an integer
    // without a decimal.
    const ContenuDecisionnel contenu = contenuDecisionnel(
        decisionnel({{"top_produits", {{{"libelle", "Riz"}, {"quantite", 3}, {"ca", 4500.0}}}},
                     {"top_clients", {{{"nom", "Awa"}, {"ca", 9000.0}, {"nombre_ventes", 2}}}}}),
        fcfa);
    EXPECT_EQ(contenu.produits, (std::vector<LigneRapport>{{"Riz", montant("4_500\u202FFCFA"), QStringLiteral("3,0 vendus")}}));
    EXPECT_EQ(contenu.clients, (std::vector<LigneRapport>{{"Awa", montant("9_000\u202FFCFA"), QStringLiteral("2 ventes")}}));
    // With no known date the line still says that the data is on the device; with one, it gives
    // the day and leaves out the time.
    EXPECT_EQ(ligneSynchroDecisionnel(std::nullopt), QStringLiteral("Données synchronisées sur cet appareil."));
    EXPECT_EQ(ligneSynchroDecisionnel(QDateTime(QDate(2026, 3, 14), QTime(9, 5))),
              QStringLiteral("Données synchronisées le 14/03/2026 (consultables sans connexion)."));
    // An empty list of months, with the other blocks absent, is refused with an exception and
    // gives no half-filled content.
    EXPECT_THAT([] { contenuDecisionnel(Json{{"mois", Json::array()}}, fcfa); },
                testing::Throws<OrvantisException>());
}

TEST(DecisionnelPage, AvantToutePremiereSynchroDitQueLesDonneesManquent)
{
    EcranGestion ecran;
    ecran.afficher(new DecisionnelPage(ecran.banc.controleur()));
    // The page finds out what it can show only after it has been displayed, so the text has to be
    // waited for.
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QLabel>(QStringLiteral("ecranVide")) != nullptr; },
                            "le texte d'écran vide"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Ces données ne sont pas (encore) sur cet appareil : connectez-vous une fois pour les "
                             "charger, ou votre groupe de droits n'y donne pas accès."));
}

TEST(DecisionnelPage, UnCalculEnEchecMontreUneErreurEtNonLIndicateur)
{
    EcranGestion ecran;
    // Records the tables as received and their history as complete. Without these entries the page
    // would stop at the missing-data text of the previous test and never reach the computation.
    ecran.db().ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral(R"(["ventes","vente_lignes","depenses","clients"])"));
    ecran.db().ecrireEtat(QStringLiteral("historique.ventes"), QStringLiteral("ok"));
    ecran.db().ecrireEtat(QStringLiteral("historique.vente_lignes"), QStringLiteral("ok"));
    // The expenses the computation reads are gone: its query fails.
    ecran.db().executerSql(QStringLiteral("DROP TABLE depenses_locales"));
    ecran.afficher(new DecisionnelPage(ecran.banc.controleur()));
    // Both conditions are needed: the error must be there and the loading indicator gone, since an
    // error shown beside it would look like work still going on.
    ASSERT_TRUE(attendreQue(
        [&] {
            return ecran.trouver<QLabel>(QStringLiteral("messageEchec")) &&
                   !ecran.trouver<QWidget>(QStringLiteral("chargement"));
        },
        "le message d'échec à la place de l'indicateur"));
    EXPECT_FALSE(ecran.trouver<QLabel>(QStringLiteral("messageEchec"))->text().isEmpty());
}

TEST(DecisionnelPage, LeMenuLOuvreAuxDetenteursDesDroits)
{
    // A single right is granted, so the group must hold this entry and no other: the pair compares
    // the whole list of entries.
    EcranMenu ecran({.droits = {droits::dashboard_decisionnel}});
    ecran.afficher(1280);
    EXPECT_THAT(EcranMenu::groupes(ecran.cadre->panneau()),
                testing::Contains(testing::Pair(QStringLiteral("Finances et rapports"),
                                                QStringList{QStringLiteral("Tableau de bord décisionnel")})));
    EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Finances et rapports"),
                               QStringLiteral("Tableau de bord décisionnel"));
    // The name of the page on top shows that the click opened the dashboard, beyond the entry
    // merely being listed.
    EXPECT_EQ(ecran.sommet(), QStringLiteral("decisionnelPage"));
}

} // namespace
