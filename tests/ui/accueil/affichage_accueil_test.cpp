/*
 * Checks what the home screen displays: the figure cards, the seven-day bar chart and the
 * shortcuts filtered by rights. The card tests fill a ChiffresAccueil by hand and compare the
 * texts and colours returned. The chart is tested first through its static scaling and shortening
 * functions, then as a built widget tree searched by object name. Amounts enter as integers in the
 * currency's minor unit, so the Monnaie passed along decides how they read.
 */
#include "gestion/droits.h"
#include "tests/support/impression.h"
#include "ui/accueil/actions_rapides.h"
#include "ui/accueil/cartes_accueil.h"
#include "data/ventes/chiffres_accueil.h"
#include "ui/accueil/graphique_sept_jours.h"
#include "gestion/droits_utilisateur.h"
#include "socle/theme/orvantis_theme.h"

#include <QFrame>
#include <QLabel>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;

TEST(CartesAccueil, LesSousTitresSuiventHierLesVentesEtLaMarge)
{
    // An empty marge and taux must read "-" with "connexion requise", while a marge of 0 is a real
    // figure and reads "0 FCFA".
    struct Cas
    {
        const char *nom;
        qint64 caJour, ventesJour, caHier;
        std::optional<qint64> marge;
        std::optional<QString> taux;
        qint64 alertes;
        QString jour, valeurMarge, sousTitreMarge;
        QRgb couleurCritique;
    };
    const Monnaie fcfa = Monnaie::parDefaut();
    // With caHier at 0 there is no base for a percentage, so the subtitle falls back to the number
    // of sales. Otherwise it is the change rounded to a whole percent: 1005 against 1000 is +0.5 %
    // and reads "+1 %", while 999 is -0.1 % and reads "+0 %", with a plus sign.
    const std::vector<Cas> cas = {
        {"pas de vente hier", 0, 0, 0, std::nullopt, std::nullopt, 0, "0 vente", "-", "connexion requise",
         couleurs::gris},
        {"hausse", 1120, 4, 1000, 15600, QStringLiteral("23.5"), 1, "+12 % vs hier",
         QStringLiteral("15\u202F600\u202FFCFA"), "23,5 % du CA", couleurs::rouge},
        {"egal a hier", 500, 1, 500, std::nullopt, std::nullopt, 3, "+0 % vs hier", "-", "connexion requise",
         couleurs::rouge},
        {"baisse", 950, 2, 1000, 0, QStringLiteral("0"), 0, "-5 % vs hier", "0\u202FFCFA", "0 % du CA", couleurs::gris},
        {"moitie arrondie loin de zero", 1005, 1, 1000, std::nullopt, std::nullopt, 0, "+1 % vs hier", "-",
         "connexion requise", couleurs::gris},
        {"legere baisse arrondie a zero", 999, 1, 1000, std::nullopt, std::nullopt, 0, "+0 % vs hier", "-",
         "connexion requise", couleurs::gris},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ChiffresAccueil chiffres;
        chiffres.caJourMineur = c.caJour;
        chiffres.ventesJour = c.ventesJour;
        chiffres.caHierMineur = c.caHier;
        chiffres.margeMoisMineur = c.marge;
        chiffres.tauxMargeMois = c.taux;
        chiffres.nbAlertesStock = c.alertes;
        const auto cartes = cartesAccueil(chiffres, fcfa);
        // Must be fatal, because the checks below index up to cartes[5].
        ASSERT_EQ(cartes.size(), 6u);
        EXPECT_EQ(cartes[0].sousTitre, c.jour);
        EXPECT_EQ(cartes[3].valeur, c.valeurMarge);
        EXPECT_EQ(cartes[3].sousTitre, c.sousTitreMarge);
        EXPECT_EQ(cartes[5].valeur, QString::number(c.alertes));
        // Red starts at the first alert: 1 and 3 give red, 0 gives grey.
        EXPECT_EQ(cartes[5].couleur, QColor(c.couleurCritique));
    }
}

TEST(CartesAccueil, SixCartesDansLOrdreAvecLeursMontants)
{
    ChiffresAccueil chiffres;
    chiffres.caJourMineur = 1234;
    chiffres.ventesJour = 2;
    chiffres.caMoisMineur = 500000;
    chiffres.ventesMois = 31;
    chiffres.stockValeurMineur = -450;
    chiffres.nbProduits = 9;
    // With two decimals 1234 reads "12,34 €". The average basket is the day's revenue over the
    // day's sales, 1234 / 2 = 617, hence "6,17 €".
    const auto cartes = cartesAccueil(chiffres, Monnaie(QStringLiteral("€"), 2, QStringLiteral("EUR")));
    std::vector<std::vector<QString>> vues;
    for (const CarteChiffre &carte : cartes)
        vues.push_back({carte.titre, carte.valeur, carte.sousTitre});
    const std::vector<std::vector<QString>> attendues = {
        {"CA du jour", "12,34\u202F€", "2 ventes"},
        {"CA du mois", "5\u202F000,00\u202F€", "31 ventes"},
        {"Panier moyen", "6,17\u202F€", "sur aujourd'hui"},
        {"Marge du mois", "-", "connexion requise"},
        {"Valeur du stock", "-4,50\u202F€", "9 produits"},
        {"Stock critique", "0", "produit à réapprovisionner"},
    };
    EXPECT_EQ(vues, attendues);
}

TEST(GraphiqueSeptJours, HauteursBorneesEtMontantsCourts)
{
    struct Cas
    {
        const char *nom;
        qint64 montant, max;
        int hauteur;
    };
    // The height is the share of the maximum, scaled to 80: 250 of 500 gives 40. 1 of 500 would
    // give 0.16 and is raised to the floor of 3, which also covers zero, negative amounts and a
    // maximum of 0.
    for (const Cas &c : std::vector<Cas>{{"le plus haut", 500, 500, 80},
                                         {"la moitie", 250, 500, 40},
                                         {"tout petit", 1, 500, 3},
                                         {"zero", 0, 500, 3},
                                         {"negatif", -200, 500, 3},
                                         {"serie sans vente", 0, 0, 3}}) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(GraphiqueSeptJours::hauteurBarre(c.montant, c.max), c.hauteur);
    }
    struct Court
    {
        const char *nom;
        qint64 montant;
        int decimales;
        QString texte;
    };
    // The currency's decimals are taken off before the size is judged: 160'000 with two decimals
    // is 1600, hence "2 k". Millions keep one decimal, thousands are rounded to a whole number.
    for (const Court &c : std::vector<Court>{{"millions", 2'400'000, 0, "2,4 M"},
                                             {"millions arrondis", 2'460'000, 0, "2,5 M"},
                                             {"milliers", 15'600, 0, "16 k"},
                                             {"juste mille", 1'000, 0, "1 k"},
                                             {"unites", 950, 0, "950"},
                                             {"centimes", 95'049, 2, "950"},
                                             {"centimes en milliers", 160'000, 2, "2 k"}}) {
        SCOPED_TRACE(c.nom);
        const Monnaie monnaie(QStringLiteral("X"), c.decimales, QStringLiteral("XXX"));
        EXPECT_EQ(GraphiqueSeptJours::montantCourt(c.montant, monnaie), c.texte);
    }
}

TEST(GraphiqueSeptJours, UneBarreParJourLibelleDessousMontantDessusQuandIlYaDesVentes)
{
    const GraphiqueSeptJours::Serie serie = {
        {"07", 15'600}, {"08", 0}, {"09", 7'800}, {"10", -50}};
    // Building widgets requires an existing QApplication. The largest amount, 15'600, sets the
    // scale, so 7'800 gets half of the 80.
    const GraphiqueSeptJours graphique(serie, Monnaie::parDefaut());
    // The children are reached by object name, so renaming jour, montant, etiquette or barre in
    // the widget breaks these searches.
    const auto jours = graphique.findChildren<QWidget *>(QStringLiteral("jour"));
    ASSERT_EQ(jours.size(), 4);
    std::vector<std::tuple<QString, int, QString>> vues;
    for (const QWidget *jour : jours) {
        // Null for a day whose amount is zero or negative, as such a day has no montant label;
        // "(aucun)" then stands in for its text.
        const auto *montant = jour->findChild<QLabel *>(QStringLiteral("montant"));
        EXPECT_EQ(jour->maximumHeight(), GraphiqueSeptJours::hauteurZone);
        vues.emplace_back(jour->findChild<QLabel *>(QStringLiteral("etiquette"))->text(),
                          jour->findChild<QFrame *>(QStringLiteral("barre"))->maximumHeight(),
                          montant ? montant->text() : QStringLiteral("(aucun)"));
    }
    const std::vector<std::tuple<QString, int, QString>> attendues = {
        {"07", 80, "16 k"}, {"08", 3, "(aucun)"}, {"09", 40, "8 k"}, {"10", 3, "(aucun)"}};
    EXPECT_EQ(vues, attendues);
}

TEST(ActionsRapides, ChaqueActionPourLesDetenteursDeSesCodes)
{
    struct Cas
    {
        const char *nom;
        QSet<QString> droits;
        std::vector<QString> permises;
    };
    // One matching code is enough: CA appears with reports_view and also with reports_ca_boutique.
    // Gestion and Synchro appear even for an empty set. Codes are compared exactly, so "reports"
    // and "REPORTS.VIEW" open nothing.
    const std::vector<Cas> cas = {
        {"sans aucun code", {}, {"Gestion", "Synchro"}},
        {"rapports", {droits::reports_view}, {"CA", "Marge", "Rapports", "Gestion", "Synchro"}},
        {"boutique", {droits::reports_ca_boutique, droits::session_open, droits::clients_view},
         {"Vendre", "CA", "Rappels", "Clients", "Gestion", "Synchro"}},
        {"tresorerie", {droits::tresorerie_view, droits::livraisons_view, droits::taches_manage},
         {"Projets", "Stock", "Dépenses", "Gestion", "Synchro"}},
        {"un code voisin ne suffit pas", {"reports", "vente.creer", "REPORTS.VIEW"}, {"Gestion", "Synchro"}},
    };
    // Adding or removing a shortcut means updating this count.
    ASSERT_EQ(actionsRapides().size(), 19u);
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<QString> permises;
        for (const ActionRapide &action : actionsRapides()) {
            if (autorise(action.codes, c.droits))
                permises.push_back(action.libelle);
        }
        // Order matters in this match, and it has to come from the list of actions, since a QSet
        // has none.
        EXPECT_THAT(permises, ElementsAreArray(c.permises));
    }
    // Only the pages that exist are offered.
    std::vector<QString> visibles;
    for (const ActionRapide &action : actionsVisibles({}))
        visibles.push_back(action.libelle);
    EXPECT_THAT(visibles, ElementsAreArray({QStringLiteral("Gestion"), QStringLiteral("Synchro")}));
    visibles.clear();
    for (const ActionRapide &action :
         actionsVisibles({droits::products_view, droits::clients_view, droits::session_open}))
        visibles.push_back(action.libelle);
    // clients_view opens both Rappels and Clients, and Produits lands between them.
    EXPECT_THAT(visibles, ElementsAreArray({QStringLiteral("Vendre"), QStringLiteral("Rappels"), QStringLiteral("Produits"),
                                            QStringLiteral("Clients"), QStringLiteral("Gestion"), QStringLiteral("Synchro")}));
    visibles.clear();
    for (const ActionRapide &action : actionsVisibles({droits::reports_view}))
        visibles.push_back(action.libelle);
    EXPECT_THAT(visibles, ElementsAreArray({QStringLiteral("CA"), QStringLiteral("Marge"), QStringLiteral("Rapports"),
                                            QStringLiteral("Gestion"), QStringLiteral("Synchro")}));
}

} // namespace
