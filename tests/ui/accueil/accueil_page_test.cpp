/*
 * Runs the home page over a signed-in session, a local database and a scripted server, then reads
 * its labels, cards, bars and tiles. The page first builds a body from local figures, one section
 * per turn of the event loop, then builds another once the server's reports are in. The fixture
 * relies on that order: the answer for the margins is held back until a test has a pointer to the
 * first body, and its release lets the second replace it. Without this hold, a test could read one
 * body or the other depending on timing.
 */
#include "gestion/droits.h"
#include "ui/accueil/accueil_page.h"
#include "tests/support/attendre_que.h"
#include "ui/accueil/grille_adaptative.h"
#include "ui/accueil/tuile_action.h"

#include "tests/ui/synchro/ecran_synchro.h"
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "tests/support/fuseau_paris.h"
#include "tests/support/impression.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/tour_suivant.h"
#include "ui/rapports/rapport_page.h"
#include "socle/widgets/page_titree.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The home page over a signed-in session whose database the test fills, in
// Paris time, on the Monday after the spring change of hour.
class EcranAccueil : public FuseauParis
{
protected:
    // The time zone is set before the screen and the first QDateTime are made, since local times
    // depend on it. The clock stands half an hour after midnight, close to the change of day.
    void SetUp() override
    {
        FuseauParis::SetUp();
        ecran = std::make_unique<EcranSynchro>();
        maintenant = QDateTime(QDate(2026, 3, 30), QTime(0, 30));
    }
    // Reverse order: the screen goes while the Paris zone still holds.
    void TearDown() override
    {
        ecran.reset();
        FuseauParis::TearDown();
    }

    AppDatabase &db() { return ecran->db(); }
    void vente(const QString &uuid, const QDateTime &le, qint64 total)
    {
        db().inserer(db().ventesLocales(), VentesLocalesCompanion{.uuid = uuid,
                                                                  .numero = uuid,
                                                                  .sessionUuid = QStringLiteral("s-1"),
                                                                  .magasinCode = QStringLiteral("M1"),
                                                                  .deviseCode = QStringLiteral("XOF"),
                                                                  .totalMineur = total,
                                                                  .montantHtMineur = total,
                                                                  .montantTvaMineur = 0,
                                                                  .venduLe = le,
                                                                  .opUuid = QStringLiteral("op-") + uuid});
    }
    // The figures of the day and of the day before, across the change of hour.
    void ventesDuWeekEnd()
    {
        // On 29 March the clocks go forward, so the day has 23 hours; these two sales are near its
        // two ends and both belong to it. Yesterday makes 2000, today 2240: +12 %.
        vente(QStringLiteral("v1"), QDateTime(QDate(2026, 3, 29), QTime(0, 10)), 1000);
        vente(QStringLiteral("v2"), QDateTime(QDate(2026, 3, 29), QTime(23, 50)), 1000);
        vente(QStringLiteral("v3"), QDateTime(QDate(2026, 3, 30), QTime(0, 5)), 2240);
        // 3 units left for an alert at 4, so the product is critical; its stock is worth 3 x 500 =
        // 1500.
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QStringLiteral("p1"), QStringLiteral("Riz"),
                                                     {.prixAchatMineur = 500, .quantiteAlerteMilli = 4000,
                                                      .stockMilli = 3000}));
    }
    // Shown; the margins answer held until the test has a hold on the body,
    // so that the rebuild at the end of the server's part can be waited for.
    void afficher()
    {
        // Without margins scripted by the test, a 404 is held instead: the wait below needs a held
        // answer in all cases. The mark is then cleared, so the next call starts from the default
        // again.
        if (!margesScriptees)
            repondre("marges", ReponseEssai::json(404, {{"message", "inconnu"}}));
        margesScriptees = false;
        auto *page = new AccueilPage(ecran->banc.controleur(), [this] { return maintenant; });
        ecran->afficher(page);
        // The held request shows that the local body is complete. An ASSERT here leaves only
        // afficher(), not the test that called it.
        ASSERT_TRUE(BancSession::attendreQue([this] { return ecran->banc.serveur.retenues() == 1; }));
        // QPointer turns null when the widget is destroyed, which is how the replacement of the
        // body is seen.
        QPointer<QWidget> corps = ecran->trouver<QWidget>(QStringLiteral("corps"));
        // Released again and again: a cut request comes back once. The new
        // body comes a section a turn.
        ASSERT_TRUE(BancSession::attendreQue([&] {
            // The old body must be gone and no section may still be waiting for its turn; either
            // check alone would let a test read a half-built page.
            ecran->banc.serveur.relacher();
            return corps.isNull() && !tour_suivant::enAttente();
        }));
    }
    // Only the margins answer is held. The lambda keeps its own copy of the answer, since the
    // server calls it after this function has returned.
    void repondre(const char *cle, ReponseEssai reponse)
    {
        reponse.retenue = QByteArray(cle) == "marges";
        margesScriptees = margesScriptees || reponse.retenue;
        // Each page shown gets the answer scripted last.
        ecran->banc.serveur.repondreSelon("GET", QStringLiteral("/api/v1/rapports/") + QLatin1StringView(cle),
                                          [reponse](const RequeteRecue &) { return reponse; });
    }

    QString texte(const char *nom) const { return ecran->trouver<QLabel>(QLatin1StringView(nom))->text(); }
    // Each card as title, value, subtitle.
    std::vector<std::vector<QString>> cartes() const
    {
        std::vector<std::vector<QString>> vues;
        for (const QWidget *carte : ecran->trouver<QWidget>(QStringLiteral("cartes"))->findChildren<QWidget *>(
                 QStringLiteral("carte")))
            vues.push_back({carte->findChild<QLabel *>(QStringLiteral("titreCarte"))->text(),
                            carte->findChild<QLabel *>(QStringLiteral("valeur"))->text(),
                            carte->findChild<QLabel *>(QStringLiteral("sousTitre"))->text()});
        return vues;
    }
    // Gives each day's label and the height of its bar in pixels, so the page must be laid out
    // before this is called.
    std::vector<std::pair<QString, int>> barres() const
    {
        std::vector<std::pair<QString, int>> vues;
        for (const QWidget *jour : ecran->trouver<QWidget>(QStringLiteral("graphique"))->findChildren<QWidget *>(
                 QStringLiteral("jour")))
            vues.emplace_back(jour->findChild<QLabel *>(QStringLiteral("etiquette"))->text(),
                              jour->findChild<QFrame *>(QStringLiteral("barre"))->height());
        return vues;
    }

    std::unique_ptr<EcranSynchro> ecran;
    QDateTime maintenant;
    // True from the moment a test scripts the margins until the next afficher().
    bool margesScriptees = false;
};

const QString locale = QStringLiteral("Données disponibles hors ligne - chiffres de cet appareil");
const QString serveur = QStringLiteral("Données disponibles hors ligne - chiffres de tous les appareils");

// Its seven-day list holds 0 for 29 March while the local sales of that day make 2000, so the
// expected +350 % shows which of the two the comparison uses: (9000 - 2000) / 2000 = 3.5.
const Json tableau = Json::parse(R"({"donnees": {
    "jour": {"chiffre_affaires": 9000, "nombre_ventes": 5}, "mois": {"chiffre_affaires": 120000, "nombre_ventes": 61},
    "stock": {"valeur": 45000, "produits_actifs": 30}, "stock_alerte": 4,
    "sept_jours": [{"periode": "2026-03-28", "ca": 4500}, {"periode": "2026-03-29", "ca": 0},
                   {"periode": "2026-03-30", "ca": 9000}]}})");
const Json marges = Json::parse(R"({"donnees": {"marge": 30000, "taux_marge": 25}})");

TEST_F(EcranAccueil, LesChiffresLocauxPuisLeServeurAvecSesEchecsPartiels)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai tableau;
        ReponseEssai marges;
        // Both reports kept from an earlier load.
        bool copies;
        QString origine;
        std::vector<std::vector<QString>> cartes;
        std::vector<std::pair<QString, int>> barres;
    };
    // From ventesDuWeekEnd: 2240 against 2000 is +12 %, the month is 1000 + 1000 + 2240 = 4240,
    // and the basket is 2240 for one sale today. The margin card has no local figure.
    const std::vector<std::vector<QString>> cartesLocales = {
        {"CA du jour", "2\u202F240\u202FFCFA", "+12 % vs hier"},
        {"CA du mois", "4\u202F240\u202FFCFA", "3 ventes"},
        {"Panier moyen", "2\u202F240\u202FFCFA", "sur aujourd'hui"},
        {"Marge du mois", "-", "connexion requise"},
        {"Valeur du stock", "1\u202F500\u202FFCFA", "1 produit"},
        {"Stock critique", "1", "produit à réapprovisionner"},
    };
    // The highest bar is 80 pixels and the others follow in proportion: 80 x 2000 / 2240 = 71. A
    // day without sales still gets 3 pixels.
    const std::vector<std::pair<QString, int>> barresLocales = {{"24/3", 3}, {"25/3", 3}, {"26/3", 3}, {"27/3", 3},
                                                                {"28/3", 3}, {"29/3", 71}, {"30/3", 80}};
    auto avecMarge = [](std::vector<std::vector<QString>> c) {
        c[3] = {"Marge du mois", "30\u202F000\u202FFCFA", "25 % du CA"};
        return c;
    };
    const std::vector<std::vector<QString>> cartesServeur = {
        {"CA du jour", "9\u202F000\u202FFCFA", "+350 % vs hier"},
        {"CA du mois", "120\u202F000\u202FFCFA", "61 ventes"},
        {"Panier moyen", "1\u202F800\u202FFCFA", "sur aujourd'hui"},
        {"Marge du mois", "-", "connexion requise"},
        {"Valeur du stock", "45\u202F000\u202FFCFA", "30 produits"},
        {"Stock critique", "4", "produits à réapprovisionner"},
    };
    // 4500 is half of the highest day, 9000, hence 40 pixels of 80.
    const std::vector<std::pair<QString, int>> barresServeur = {{"28", 40}, {"29", 3}, {"30", 80}};
    // The two reports succeed or fail separately, and a failure leaves only its own part on local
    // figures. A stored copy replaces a report when the server can't be reached; a refusal such as
    // 403 is an answer, and the copy is not used. The page claims the figures of all devices only
    // when the dashboard itself came whole from the server.
    const std::vector<Cas> cas = {
        {"les deux rapports", ReponseEssai::json(200, tableau), ReponseEssai::json(200, marges), false, serveur,
         avecMarge(cartesServeur), barresServeur},
        {"tableau en panne, marges servies", ReponseEssai::json(500, {{"message", "panne"}}),
         ReponseEssai::json(200, marges), false, locale, avecMarge(cartesLocales), barresLocales},
        {"tableau servi, marges refusees", ReponseEssai::json(200, tableau), ReponseEssai::json(403, {{"message", "non"}}),
         false, serveur, cartesServeur, barresServeur},
        {"marges refusees : la copie n'est pas offerte", ReponseEssai{.couper = true},
         ReponseEssai::json(403, {{"message", "non"}}), true, locale, cartesServeur, barresServeur},
        {"tableau illisible apres le jour",
         ReponseEssai::json(200, Json::parse(R"({"donnees": {"jour": {"chiffre_affaires": 3000}, "stock": 7}})")),
         ReponseEssai{.couper = true}, false, locale,
         [&] {
             // The day was read before the malformed stock stopped the rest, and it is kept: 3000
             // against 2000 is +50 %. No sale count came with it, so the basket divides by the one
             // local sale and gives 3000.
             auto c = cartesLocales;
             c[0] = {"CA du jour", "3\u202F000\u202FFCFA", "+50 % vs hier"};
             c[2] = {"Panier moyen", "3\u202F000\u202FFCFA", "sur aujourd'hui"};
             return c;
         }(),
         barresLocales},
        {"serveur injoignable", ReponseEssai{.couper = true}, ReponseEssai{.couper = true}, false, locale,
         cartesLocales, barresLocales},
        {"serveur injoignable : les copies, chiffres de cet appareil", ReponseEssai{.couper = true},
         ReponseEssai{.couper = true}, true, locale, avecMarge(cartesServeur), barresServeur},
    };
    // Once for all cases: the sales are the same throughout, and inserting them again would repeat
    // the same uuids.
    ventesDuWeekEnd();
    // Wraps the data in the form in which a report is stored, with a timestamp. The argument must
    // have the key donnees, as operator[] on a const Json can't add it.
    const auto copie = [](const Json &reponse) {
        return QString::fromStdString(Json{{"le", "2026-03-29T22:00:00.000"}, {"donnees", reponse["donnees"]}}.dump());
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Removes the copies kept under this prefix, or a report from one case would serve the
        // next one when its server fails.
        db().effacerEtats(QStringLiteral("rapport|"));
        if (c.copies) {
            db().ecrireEtat(QStringLiteral("rapport|tableau-de-bord|"), copie(tableau));
            // The key includes the period, first of the month to today, and has to match the one
            // the page asks for, or the copy isn't found.
            db().ecrireEtat(QStringLiteral("rapport|marges|au=2026-03-30&du=2026-03-01"), copie(marges));
        }
        ecran->banc.serveur.oublierRequetes();
        repondre("tableau-de-bord", c.tableau);
        repondre("marges", c.marges);
        afficher();
        EXPECT_EQ(texte("texteOrigine"), c.origine);
        EXPECT_EQ(cartes(), c.cartes);
        EXPECT_EQ(barres(), c.barres);
        const auto demandes = ecran->banc.requetesVers(QStringLiteral("/rapports/marges"));
        // Qt's client sends a cut request once more.
        ASSERT_FALSE(demandes.empty());
        EXPECT_EQ(demandes.front().query.queryItemValue(QStringLiteral("du")), QStringLiteral("2026-03-01"));
        // The date in Paris: at 00:30 summer time it is still 22:30 on the 29th in UTC.
        EXPECT_EQ(demandes.front().query.queryItemValue(QStringLiteral("au")), QStringLiteral("2026-03-30"));
    }
}

TEST_F(EcranAccueil, LaPageSAfficheAvantDeCalculerSesChiffresPuisLesMontre)
{
    ventesDuWeekEnd();
    repondre("marges", ReponseEssai::json(404, {{"message", "inconnu"}}));
    // Not through afficher(), which would wait until the server's part is done: the first checks
    // need the page as it is right after it is shown.
    ecran->afficher(new AccueilPage(ecran->banc.controleur(), [this] { return maintenant; }));
    // Shown, and nothing computed before the event loop runs again.
    EXPECT_NE(ecran->trouver<QWidget>(QStringLiteral("corps"))->findChild<IndicateurProgression *>(), nullptr);
    // The cards don't exist yet, and trouver gives null for them; the body holds just a progress
    // indicator in their place.
    EXPECT_EQ(ecran->trouver<QWidget>(QStringLiteral("cartes")), nullptr);

    ASSERT_TRUE(BancSession::attendreQue([this] { return ecran->banc.serveur.retenues() == 1; }));
    EXPECT_EQ(texte("texteOrigine"), locale);
    EXPECT_EQ(cartes().at(0), std::vector<QString>({"CA du jour", "2\u202F240\u202FFCFA", "+12 % vs hier"}));
    EXPECT_EQ(cartes().at(4), std::vector<QString>({"Valeur du stock", "1\u202F500\u202FFCFA", "1 produit"}));
    QPointer<QWidget> corps = ecran->trouver<QWidget>(QStringLiteral("corps"));
    ASSERT_TRUE(BancSession::attendreQue([&] {
        ecran->banc.serveur.relacher();
        return corps.isNull();
    }));
}

// The sections of the body, from the top, as they are at that moment.
QStringList sectionsMontrees(const QWidget &page)
{
    QStringList vues;
    // The names come in the order of this list, not of the layout. A section found twice is named
    // twice, so a doubled one shows up in a comparison.
    for (const char *nom : {"origine", "actions", "cartes", "graphique"}) {
        const auto trouvees = page.findChildren<QWidget *>(QLatin1StringView(nom));
        for (qsizetype i = 0; i < trouvees.size(); ++i)
            vues << QLatin1StringView(nom);
    }
    return vues;
}

// One turn of the event loop at a time, until the condition holds; what the
// body shows after each turn, when it changed.
QList<QStringList> tourParTour(const QWidget &page, const std::function<bool()> &fin)
{
    // Starts with what is shown before the first turn, so an empty body is also recorded.
    QList<QStringList> vues{sectionsMontrees(page)};
    QElapsedTimer chrono;
    chrono.start();
    // Gives up after 5 seconds and returns what it has seen, so a condition that never holds can't
    // hang the test.
    while (!fin() && chrono.elapsed() < 5000) {
        QCoreApplication::processEvents();
        // Turns that change nothing are not recorded, so the result doesn't depend on how many
        // other events come in between.
        if (const QStringList vue = sectionsMontrees(page); vue != vues.back())
            vues << vue;
    }
    return vues;
}

TEST_F(EcranAccueil, AuPremierAffichageLeCorpsVientUneSectionParTourAvantLeServeur)
{
    ventesDuWeekEnd();
    repondre("marges", ReponseEssai::json(404, {{"message", "inconnu"}}));
    auto *page = new AccueilPage(ecran->banc.controleur(), [this] { return maintenant; });
    ecran->afficher(page);
    const auto vues = tourParTour(*page, [&] { return page->findChild<QWidget *>(QStringLiteral("graphique")); });
    // Two sections arriving in the same turn would drop an entry from this list.
    EXPECT_EQ(vues, (QList<QStringList>{{},
                                        {"origine"},
                                        {"origine", "actions"},
                                        {"origine", "actions", "cartes"},
                                        {"origine", "actions", "cartes", "graphique"}}));
    EXPECT_EQ(cartes().at(0), std::vector<QString>({"CA du jour", "2\u202F240\u202FFCFA", "+12 % vs hier"}));

    // The server's part comes after the whole local body, and its body
    // again a section a turn.
    ASSERT_TRUE(BancSession::attendreQue([this] { return ecran->banc.serveur.retenues() == 1; }));
    const QPointer<QWidget> corps = ecran->trouver<QWidget>(QStringLiteral("corps"));
    // The condition runs before each turn, so the held answer is released again each time. The old
    // body's chart would satisfy the second check alone, hence the check that the old body is
    // gone.
    const auto apresServeur = tourParTour(*page, [&] {
        ecran->banc.serveur.relacher();
        return corps.isNull() && page->findChild<QWidget *>(QStringLiteral("graphique"));
    });
    // No empty entry between the first two: the old body gives way in the same turn as the new
    // one's first section appears.
    EXPECT_EQ(apresServeur, (QList<QStringList>{{"origine", "actions", "cartes", "graphique"},
                                                {"origine"},
                                                {"origine", "actions"},
                                                {"origine", "actions", "cartes"},
                                                {"origine", "actions", "cartes", "graphique"}}));
}

// A refresh while the sections still come: its whole body stays, each
// section once, and the sections left over are not added to it.
TEST_F(EcranAccueil, UneActualisationPendantLesSectionsGardeSonCorpsEntier)
{
    ventesDuWeekEnd();
    repondre("marges", ReponseEssai::json(404, {{"message", "inconnu"}}));
    auto *page = new AccueilPage(ecran->banc.controleur(), [this] { return maintenant; });
    ecran->afficher(page);
    // Stops as soon as the first section is there, with three still to come.
    tourParTour(*page, [&] { return page->findChild<QWidget *>(QStringLiteral("origine")); });
    ASSERT_EQ(sectionsMontrees(*page), QStringList{"origine"});

    // The click is handled at once, without a turn of the event loop, so the refreshed body must
    // be whole on the next lines and not a section a turn.
    QTest::mouseClick(ecran->trouver<QToolButton>(QStringLiteral("actualiser")), Qt::LeftButton);
    const QPointer<QWidget> corps = ecran->trouver<QWidget>(QStringLiteral("corps"));
    const QStringList entier{"origine", "actions", "cartes", "graphique"};
    EXPECT_EQ(sectionsMontrees(*page), entier);
    // The turns still planned for the first body have to pass without adding to the new one: same
    // widget, same four sections.
    ASSERT_TRUE(BancSession::attendreQue([] { return !tour_suivant::enAttente(); }));
    EXPECT_EQ(ecran->trouver<QWidget>(QStringLiteral("corps")), corps.data());
    EXPECT_EQ(sectionsMontrees(*page), entier);

    ASSERT_TRUE(BancSession::attendreQue([&] {
        ecran->banc.serveur.relacher();
        return corps.isNull();
    }));
}

TEST_F(EcranAccueil, SansAucunCodeLaGestionLaSynchroEtToutesLesCartes)
{
    afficher();
    EXPECT_EQ(texte("texteOrigine"), locale);
    const auto tuiles = ecran->trouver<QWidget>(QStringLiteral("actions"))->findChildren<QPushButton *>();
    ASSERT_EQ(tuiles.size(), 2);
    EXPECT_EQ(tuiles[0]->findChild<QLabel *>(QStringLiteral("libelle"))->text(), QStringLiteral("Gestion"));
    EXPECT_EQ(tuiles[1]->objectName(), QStringLiteral("synchronisation"));
    EXPECT_EQ(tuiles[1]->findChild<QLabel *>(QStringLiteral("libelle"))->text(), QStringLiteral("Synchro"));
    EXPECT_EQ(cartes().size(), 6u);
    EXPECT_EQ(cartes()[0][2], QStringLiteral("0 vente"));
    EXPECT_EQ(barres().size(), 7u);
    EXPECT_EQ(texte("titre"), QStringLiteral("Boutique Awa"));

    // Depth 2 means one page over the home page; going back uncovers it again for the next tile.
    for (const auto &[tuile, page] : {std::pair{tuiles[0], "gestion"}, std::pair{tuiles[1], "synchroPage"}}) {
        QTest::mouseClick(tuile, Qt::LeftButton);
        ASSERT_EQ(ecran->navigateur->profondeur(), 2);
        EXPECT_EQ(ecran->sommet()->objectName(), QLatin1StringView(page));
        ecran->navigateur->retour();
    }
}

TEST_F(EcranAccueil, DevisFacturesEtRappelsOuvrentChacunSonOngletDesDocuments)
{
    // Written before the page is shown. This one right adds three tiles in front of Gestion and
    // Synchro, so five in all.
    db().inserer(db().droitsLocaux(), DroitsLocauxCompanion::insert(droits::devis_view));
    afficher();
    const auto tuiles = ecran->trouver<QWidget>(QStringLiteral("actions"))->findChildren<QPushButton *>();
    ASSERT_EQ(tuiles.size(), 5);
    for (int onglet = 0; onglet < 3; ++onglet) {
        SCOPED_TRACE(onglet);
        EXPECT_EQ(tuiles[onglet]->findChild<QLabel *>(QStringLiteral("libelle"))->text(),
                  (QStringList{"Devis", "Factures", "Rappels"}[onglet]));
        QTest::mouseClick(tuiles[onglet], Qt::LeftButton);
        ASSERT_EQ(ecran->navigateur->profondeur(), 2);
        EXPECT_EQ(ecran->sommet()->objectName(), QStringLiteral("documents"));
        // The tile's index is also the tab expected to be open, as the three tiles lead to the
        // same page.
        EXPECT_EQ(ecran->sommet()->findChild<QTabBar *>(QStringLiteral("onglets"))->currentIndex(), onglet);
        ecran->navigateur->retour();
    }
    // Each its own icon, drawn whole in a tile of its full height.
    const auto icone = [&](int i) { return tuiles[i]->findChild<QLabel *>(QStringLiteral("icone")); };
    // Compared by pixels, two by two, so no two of the three can share a picture.
    EXPECT_NE(icone(0)->pixmap().toImage(), icone(1)->pixmap().toImage());
    EXPECT_NE(icone(1)->pixmap().toImage(), icone(2)->pixmap().toImage());
    EXPECT_NE(icone(0)->pixmap().toImage(), icone(2)->pixmap().toImage());
    EXPECT_EQ(tuiles[0]->height(), TuileAction::hauteur);
    EXPECT_GE(icone(0)->height(), icone(0)->pixmap().height());
}

TEST_F(EcranAccueil, CaEtMargeOuvrentLeurRapportEtRapportsLeMenu)
{
    db().inserer(db().droitsLocaux(), DroitsLocauxCompanion::insert(droits::reports_view));
    afficher();
    const auto tuiles = ecran->trouver<QWidget>(QStringLiteral("actions"))->findChildren<QPushButton *>();
    ASSERT_EQ(tuiles.size(), 5);
    // The third has no report key, as its tile opens the menu.
    const std::pair<const char *, const char *> attendues[] = {{"CA", "ventes"}, {"Marge", "marges"}, {"Rapports", ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(attendues[i].first);
        EXPECT_EQ(tuiles[i]->findChild<QLabel *>(QStringLiteral("libelle"))->text(),
                  QLatin1StringView(attendues[i].first));
        QTest::mouseClick(tuiles[i], Qt::LeftButton);
        ASSERT_EQ(ecran->navigateur->profondeur(), 2);
        if (const auto *rapport = qobject_cast<RapportPage *>(ecran->sommet()))
            EXPECT_EQ(rapport->entree().cle, QLatin1StringView(attendues[i].second));
        else
            EXPECT_EQ(ecran->sommet()->objectName(), QStringLiteral("rapportsMenu"));
        ecran->navigateur->retour();
    }
}

// Rights written after the page was built, as the reference data bring them
// after a change of user.
TEST_F(EcranAccueil, LesActionsRapidesSuiventLesDroitsDesQuIlsSontEcrits)
{
    afficher();
    // Looks the tiles up again on each call, as pointers kept from before the change could belong
    // to replaced widgets.
    const auto libelles = [&] {
        QStringList vus;
        for (const QPushButton *tuile : ecran->trouver<QWidget>(QStringLiteral("actions"))->findChildren<QPushButton *>())
            vus << tuile->findChild<QLabel *>(QStringLiteral("libelle"))->text();
        return vus;
    };
    ASSERT_EQ(libelles(), (QStringList{"Gestion", "Synchro"}));

    db().inserer(db().droitsLocaux(), DroitsLocauxCompanion::insert(droits::devis_view));
    // Nothing is clicked: the page has to notice the new right by itself. The labels seen last are
    // printed if it doesn't.
    EXPECT_TRUE(BancSession::attendreQue(
        [&] { return libelles() == QStringList{"Devis", "Factures", "Rappels", "Gestion", "Synchro"}; }))
        << libelles().join(u',').toStdString();
}

TEST_F(EcranAccueil, LesRangeesSuiventLaLargeur)
{
    struct Cas
    {
        const char *nom;
        int largeur;
        int actions, cartes;
    };
    afficher();
    // The two grids change at different widths: 680 already has five tiles in a row but still two
    // cards.
    for (const Cas &c : std::vector<Cas>{{"etroite", 560, 3, 2}, {"moyenne", 680, 5, 2}, {"large", 1200, 5, 3}}) {
        SCOPED_TRACE(c.nom);
        ecran->fenetre.resize(c.largeur, 900);
        // The new size may take some turns to reach the grids, so wait for the column counts and
        // the card width. Cards share what the gaps of 8 leave: for 3 columns in 1000 pixels,
        // (1000 - 16) / 3 = 328, give or take 1 for rounding.
        ASSERT_TRUE(attendreQue([&] {
            const auto *cartes = ecran->trouver<GrilleAdaptative>(QStringLiteral("cartes"));
            const auto *premiere = cartes->findChild<QWidget *>(QStringLiteral("carte"));
            return ecran->trouver<GrilleAdaptative>(QStringLiteral("actions"))->colonnes() == c.actions
                && cartes->colonnes() == c.cartes
                && std::abs(premiere->width() - (cartes->width() - 8 * (c.cartes - 1)) / c.cartes) <= 1;
        }, "les grilles disposées à la largeur"));
        const int liste = ecran->trouver<QWidget>(QStringLiteral("corps"))->width();
        EXPECT_EQ(ecran->trouver<GrilleAdaptative>(QStringLiteral("actions"))->colonnes(), c.actions) << liste;
        EXPECT_EQ(ecran->trouver<GrilleAdaptative>(QStringLiteral("cartes"))->colonnes(), c.cartes) << liste;
        const auto *carte = ecran->trouver<QWidget>(QStringLiteral("cartes"))->findChild<QWidget *>(QStringLiteral("carte"));
        const int largeurCartes = ecran->trouver<QWidget>(QStringLiteral("cartes"))->width();
        EXPECT_NEAR(carte->width(), (largeurCartes - 8 * (c.cartes - 1)) / c.cartes, 1);
    }
}

TEST_F(EcranAccueil, ActualiserRechargeEtSeDeconnecterSortSansConfirmer)
{
    afficher();
    auto *actualiser = ecran->trouver<QToolButton>(QStringLiteral("actualiser"));
    auto *deconnecter = ecran->trouver<QToolButton>(QStringLiteral("deconnecter"));
    EXPECT_EQ(actualiser->toolTip(), QStringLiteral("Actualiser"));
    EXPECT_EQ(deconnecter->toolTip(), QStringLiteral("Se déconnecter"));

    vente(QStringLiteral("v9"), QDateTime(QDate(2026, 3, 30), QTime(0, 20)), 700);
    repondre("marges", ReponseEssai::json(404, {{"message", "inconnu"}}));
    ecran->banc.serveur.oublierRequetes();
    QTest::mouseClick(actualiser, Qt::LeftButton);
    // Read right after the click: the local part of a refresh doesn't wait for the server.
    EXPECT_EQ(cartes()[0][1], QStringLiteral("700\u202FFCFA"));
    ASSERT_TRUE(BancSession::attendreQue([this] {
        ecran->banc.serveur.relacher();
        return !ecran->banc.requetesVers(QStringLiteral("/rapports/marges")).empty();
    }));
    EXPECT_EQ(ecran->banc.requetesVers(QStringLiteral("/rapports/tableau-de-bord")).size(), 1u);

    QTest::mouseClick(deconnecter, Qt::LeftButton);
    EXPECT_TRUE(BancSession::attendreQue(
        [this] { return ecran->banc.controleur().etat() == EtatApp::bienvenue; }));
    // The session ended with no dialog left open to confirm it.
    EXPECT_TRUE(ecran->fenetre.findChildren<QDialog *>().empty());
}

TEST_F(EcranAccueil, LaNouvelleVersionEstProposeeUneFoisParLancement)
{
    ecran->banc.repondre("GET", QStringLiteral("/mobile/version"),
                         ReponseEssai::json(200, {{"disponible", true},
                                                  {"version", "9.0.0"},
                                                  {"notes", {"n1", "n2", "n3", "n4", "n5", "n6"}}}));
    // The offer is known before the page exists, so the page has to look for it when shown.
    attendre(ecran->banc.controleur().verifierMiseAJour());
    ASSERT_TRUE(ecran->banc.controleur().miseAJourDisponible());
    afficher();

    auto propositions = [this] {
        return ecran->fenetre.findChildren<QDialog *>(QStringLiteral("propositionMiseAJour"));
    };
    ASSERT_TRUE(BancSession::attendreQue([&] { return propositions().size() == 1; }));
    QDialog *dialogue = propositions().front();
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Mise à jour disponible (9.0.0)"));
    // Four line breaks make five lines, though six notes were sent.
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("notes"))->text().count(u'\n'), 4);
    EXPECT_TRUE(ecran->banc.controleur().miseAJourProposee());
    QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("ignorer")), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return propositions().empty(); }));

    // Back home, a notification, a new home page: never again in this run.
    NavigationGlobale::empiler(new QWidget);
    NavigationGlobale::accueil();
    attendre(ecran->banc.controleur().verifierMiseAJour());
    ecran->afficher(new AccueilPage(ecran->banc.controleur(), [this] { return maintenant; }));
    // Gives an unwanted dialog 300 ms to appear. The result isn't used, as running out of time is
    // the good outcome; the next line decides.
    BancSession::attendreQue([&] { return !propositions().empty(); }, std::chrono::milliseconds(300));
    EXPECT_TRUE(propositions().empty());
}

TEST_F(EcranAccueil, UneOffreArriveeApresLAffichageEstProposeeALaNotification)
{
    afficher();
    auto propositions = [this] {
        return ecran->fenetre.findChildren<QDialog *>(QStringLiteral("propositionMiseAJour"));
    };
    EXPECT_TRUE(propositions().empty());
    EXPECT_FALSE(ecran->banc.controleur().miseAJourProposee());

    ecran->banc.repondre("GET", QStringLiteral("/mobile/version"),
                         ReponseEssai::json(200, {{"disponible", true}, {"version", "9.0.0"}}));
    attendre(ecran->banc.controleur().verifierMiseAJour());
    ASSERT_TRUE(BancSession::attendreQue([&] { return propositions().size() == 1; }));
    // This answer has no notes, so their label is hidden instead of left blank.
    EXPECT_TRUE(propositions().front()->findChild<QLabel *>(QStringLiteral("notes"))->isHidden());
}

} // namespace
