/*
 * Opens report pages against a scripted test server and checks the queries they send, the figures
 * or messages they show, and the text and document they produce. The fixture sets the server's
 * answer first, opens the page, waits until figures or a message have replaced the spinner, then
 * clicks widgets found by object name. The server's record of requests is both what the tests
 * inspect and the counter that tells one load from the next. Wherever dates are checked, the page
 * gets a fixed clock.
 */
#include "tests/support/attendre_que.h"
#include "tests/support/matchers.h"
#include "tests/ui/gestion/ecran_gestion.h"

#include "data/app_database.h"
#include "documents/document_simple.h"
#include "ui/rapports/rapport_page.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

// Mid-month, so that today, the last seven days, the month and the year begin on four different
// days: 15 March, 9 March, 1 March and 1 January.
const QDateTime quinzeMars(QDate(2026, 3, 15), QTime(10, 0));

QString montant(const char *texte)
{
    return QString::fromUtf8(texte).replace(u'_', QChar(0x202F));
}

Json ventes(double ca)
{
    // One sale, so the average basket equals the turnover. The extra pair of braces around the
    // point makes "serie" an array holding one object.
    return {{"chiffre_affaires", ca}, {"nombre_ventes", 1}, {"panier_moyen", ca}, {"tva", 0},
            {"serie", {{{"periode", "2026-03-15"}, {"ca", ca}, {"nombre_ventes", 1}}}}};
}

Json marges(double ca)
{
    // The rate and the product list both have to be there with the right types: the failure test
    // below expects a message instead of figures when one of them is wrong.
    return {{"chiffre_affaires", ca}, {"marge", 0}, {"taux_marge", 0.0}, {"produits", Json::array()}};
}

// A report page on 15 March 2026 in a signed-in session whose server
// answers the report's path.
class EcranRapport : public EcranGestion
{
public:
    RapportPage *ouvrir(const char *cle, const Json &donnees)
    {
        // The answer goes in before the page is built, because opening the page is enough to start
        // its first load.
        repondre(cle, ReponseEssai::json(200, {{"donnees", donnees}}));
        return ouvrir(cle);
    }

    RapportPage *ouvrir(const char *cle)
    {
        // Set before the wait below, since attendreFin() counts the requests made to this key's
        // path.
        _cle = QString::fromUtf8(cle);
        auto *page = new RapportPage(banc.controleur(), entreeRapport(_cle), [] { return quinzeMars; });
        afficher(page);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a timeout the test goes on with the page as it is.
        EXPECT_TRUE(attendreFin(1));
        return page;
    }

    void repondre(const char *cle, ReponseEssai reponse)
    {
        // Paths given to the bench leave out the "/api/v1" prefix, which the test that scripts the
        // server directly has to spell out.
        banc.repondre("GET", QStringLiteral("/rapports/") + QString::fromUtf8(cle), std::move(reponse));
    }

    // The record grows for the whole life of the fixture, so the size is a running total that
    // includes the opening load.
    std::vector<RequeteRecue> requetes() const { return banc.requetesVers(QStringLiteral("/rapports/") + _cle); }

    // The query of the last request, name=value joined by "&" in name order.
    QString derniere() const
    {
        const auto toutes = requetes();
        if (toutes.empty())
            return {};
        auto items = toutes.back().query.queryItems(QUrl::FullyDecoded);
        // Sorting makes the result independent of the order in which the page adds its parameters.
        std::sort(items.begin(), items.end());
        QStringList paires;
        for (const auto &[nom, valeur] : items)
            paires << nom + u'=' + valeur;
        return paires.join(u'&');
    }

    // Once n requests have been made and the page shows no spinner.
    testing::AssertionResult attendreFin(std::size_t n)
    {
        return attendreQue(
            [&] {
                // The count comes first: just after a click the old figures may still be on screen
                // with no spinner, and would pass for the new load. The count is a minimum, so a
                // test that forbids extra requests has to check the exact size itself.
                return requetes().size() >= n && !sommet()->findChild<QWidget *>(QStringLiteral("chargement")) &&
                       (sommet()->findChild<QWidget *>(QStringLiteral("chiffres")) ||
                        sommet()->findChild<QLabel *>(QStringLiteral("messageRapport")));
            },
            "le rapport affiché");
    }

    QWidget *puce(const char *rangee, const char *code) const
    {
        // The search starts from the row because a code is not unique on the page: "mois" is a
        // chip in both "periodes" and "groupement". A missing row or chip gives null.
        QWidget *parent = trouver<QWidget>(QString::fromUtf8(rangee));
        return parent ? parent->findChild<QPushButton *>(QStringLiteral("puce-") + QString::fromUtf8(code)) : nullptr;
    }

    void cliquer(QWidget *bouton)
    {
        // A failed ASSERT leaves this function only, so the calling test continues without the
        // click and fails at its next wait or check.
        ASSERT_TRUE(attendreCliquable(bouton));
        QTest::mouseClick(bouton, Qt::LeftButton);
    }

    QStringList textes(const char *nom) const
    {
        // An absent label gives an empty list, so comparing with a one-item list checks that the
        // label exists and that it is the only one.
        QStringList resultat;
        for (QLabel *label : sommet()->findChildren<QLabel *>(QLatin1StringView(nom)))
            resultat << label->text();
        return resultat;
    }

    static QDialog *dialogue(const char *nom)
    {
        // A dialog is a window of its own, so the whole application is searched. Hidden ones are
        // skipped, as a closed dialog may still exist for a while.
        for (QWidget *fenetre : QApplication::topLevelWidgets())
            if (fenetre->objectName() == QLatin1StringView(nom) && fenetre->isVisible())
                return qobject_cast<QDialog *>(fenetre);
        return nullptr;
    }

private:
    // Filled by ouvrir() only. A test that builds its page itself leaves it empty and cannot use
    // requetes(), derniere() or attendreFin().
    QString _cle;
};

TEST(RapportPage, LesPucesEnvoientLesBornesDeLaPeriode)
{
    EcranRapport ecran;
    ecran.ouvrir("ventes", ventes(100));
    EXPECT_EQ(ecran.derniere(), QStringLiteral("au=2026-03-15&du=2026-03-01&groupe=jour"));
    struct Cas
    {
        const char *puce;
        const char *attendu;
    };
    // Both ends of a range are included: seven days up to 15 March start on 15 - 6 = 9 March.
    const Cas cas[] = {
        {"aujourdhui", "au=2026-03-15&du=2026-03-15&groupe=jour"},
        {"sept", "au=2026-03-15&du=2026-03-09&groupe=jour"},
        {"annee", "au=2026-03-15&du=2026-01-01&groupe=jour"},
        {"mois", "au=2026-03-15&du=2026-03-01&groupe=jour"},
        // The chip already chosen loads again with the same parameters.
        {"mois", "au=2026-03-15&du=2026-03-01&groupe=jour"},
    };
    std::size_t n = 1;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.puce);
        ecran.cliquer(ecran.puce("periodes", c.puce));
        // The opening load is request 1, so the first click waits for 2. The exact count that
        // follows catches a chip that loads twice, which the wait would let through.
        ASSERT_TRUE(ecran.attendreFin(++n));
        EXPECT_EQ(ecran.requetes().size(), n);
        EXPECT_EQ(ecran.derniere(), QString::fromUtf8(c.attendu));
    }
}

TEST(RapportPage, VentesParMoisDemandeLeGroupementEtLeTitreLaSerie)
{
    EcranRapport ecran;
    ecran.ouvrir("ventes", ventes(100));
    EXPECT_EQ(ecran.textes("section"), QStringList{"Par jour"});
    ecran.cliquer(ecran.puce("groupement", "mois"));
    ASSERT_TRUE(ecran.attendreFin(2));
    // Only "groupe" changes and the dates stay. The server gives the same data both times, so the
    // new section title comes from the page's own choice.
    EXPECT_EQ(ecran.derniere(), QStringLiteral("au=2026-03-15&du=2026-03-01&groupe=mois"));
    EXPECT_EQ(ecran.textes("section"), QStringList{"Par mois"});
    auto *parMois = qobject_cast<QPushButton *>(ecran.puce("groupement", "mois"));
    ASSERT_NE(parMois, nullptr);
    EXPECT_TRUE(parMois->isChecked());
}

TEST(RapportPage, LesChevronsChangentLAnneeSansDepasserLAnneeEnCours)
{
    EcranRapport ecran;
    ecran.ouvrir("benefices", {{"ca_total", 0}, {"marge_totale", 0}, {"taux_global", 0.0},
                               {"meilleur_mois", {{"nom", "Janvier"}, {"marge", 0}}}, {"mois", Json::array()}});
    EXPECT_EQ(ecran.derniere(), QStringLiteral("annee=2026"));
    EXPECT_EQ(ecran.textes("annee"), QStringList{"2026"});
    // 2026 is the current year by the fixed clock, so there is no later year to go to. A report
    // chosen by year has no row of period chips either.
    EXPECT_FALSE(ecran.trouver<QPushButton>(QStringLiteral("anneeSuivante"))->isEnabled());
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("periodes")), nullptr);

    ecran.cliquer(ecran.trouver<QPushButton>(QStringLiteral("anneePrecedente")));
    ASSERT_TRUE(ecran.attendreFin(2));
    EXPECT_EQ(ecran.derniere(), QStringLiteral("annee=2025"));
    EXPECT_EQ(ecran.textes("annee"), QStringList{"2025"});
    EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("anneeSuivante"))->isEnabled());
}

TEST(RapportPage, LaPeriodePersonnaliseeAnnuleeNeChangeRienEtRouvreSurLaDernierePlage)
{
    EcranRapport ecran;
    ecran.ouvrir("marges", marges(0));
    ecran.cliquer(ecran.puce("periodes", "perso"));
    QDialog *choix = nullptr;
    // The lambda stores the dialog in choix as it tests it, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(attendreQue([&] { return (choix = EcranRapport::dialogue("choixPlage")) != nullptr; }, "le choix de plage"));
    ecran.cliquer(choix->findChild<QPushButton *>(QStringLiteral("annuler")));
    ASSERT_TRUE(attendreQue([] { return !EcranRapport::dialogue("choixPlage"); }, "le choix fermé"));
    // No event announces that nothing happened, so the page gets a moment in which an unwanted
    // request could leave before the count is read.
    QTest::qWait(50);
    EXPECT_EQ(ecran.requetes().size(), 1u);
    // The click on "perso" must not stay visible after a cancel: the checked chip has to match the
    // period of the figures shown.
    EXPECT_TRUE(qobject_cast<QPushButton *>(ecran.puce("periodes", "mois"))->isChecked());
    EXPECT_FALSE(qobject_cast<QPushButton *>(ecran.puce("periodes", "perso"))->isChecked());

    ecran.cliquer(ecran.puce("periodes", "perso"));
    ASSERT_TRUE(attendreQue([&] { return (choix = EcranRapport::dialogue("choixPlage")) != nullptr; }, "le choix de plage"));
    // The last day chosen first: the range keeps its ends in order.
    choix->findChild<QCalendarWidget *>(QStringLiteral("debut"))->setSelectedDate(QDate(2026, 2, 10));
    choix->findChild<QCalendarWidget *>(QStringLiteral("fin"))->setSelectedDate(QDate(2026, 2, 1));
    ecran.cliquer(choix->findChild<QPushButton *>(QStringLiteral("ok")));
    ASSERT_TRUE(ecran.attendreFin(2));
    // Start 10 February and end 1 February are sent swapped, as du=2026-02-01 and au=2026-02-10.
    // This report sends no "groupe".
    EXPECT_EQ(ecran.derniere(), QStringLiteral("au=2026-02-10&du=2026-02-01"));
    EXPECT_TRUE(qobject_cast<QPushButton *>(ecran.puce("periodes", "perso"))->isChecked());

    ecran.cliquer(ecran.puce("periodes", "perso"));
    ASSERT_TRUE(attendreQue([&] { return (choix = EcranRapport::dialogue("choixPlage")) != nullptr; }, "le choix de plage"));
    // The calendars reopen on the range in its corrected order, not on the order in which the days
    // were picked.
    EXPECT_EQ(choix->findChild<QCalendarWidget *>(QStringLiteral("debut"))->selectedDate(), QDate(2026, 2, 1));
    EXPECT_EQ(choix->findChild<QCalendarWidget *>(QStringLiteral("fin"))->selectedDate(), QDate(2026, 2, 10));
    // Closed by hand because dialogue() searches every window of the application, and a dialog
    // left open could be found by a later test.
    choix->reject();
}

TEST(RapportPage, UneCopieGardeeEstMontreeSousSonBandeau)
{
    EcranRapport ecran;
    // The key must equal the one the page builds: the report's key, then its parameters in name
    // order. With another date the copy would not be found.
    ecran.db().ecrireEtat(QStringLiteral("rapport|marges|au=2026-03-15&du=2026-03-01"),
                          QString::fromStdString(Json{{"le", "2026-03-14T09:05:00.000"}, {"donnees", marges(1500.4)}}.dump()));
    ecran.repondre("marges", ReponseEssai::json(503, {{"message", "indisponible"}}));
    ecran.ouvrir("marges");
    // The banner's date and time come from the copy's "le" field, not from the page's clock, which
    // says 15 March.
    EXPECT_EQ(ecran.textes("texteHorsLigne"),
              QStringList{QStringLiteral("Hors ligne : derniers chiffres connus, du 14/03/2026 à 09:05.")});
    // 1500.4 is shown without decimals. value(0) gives an empty text when there is no tile, so the
    // check fails instead of crashing.
    EXPECT_EQ(ecran.textes("valeurTuile").value(0), montant("1_500\u202FFCFA"));
}

TEST(RapportPage, UnChargementQuiEchoueMontreUnMessageJamaisLIndicateur)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        QString message;
    };
    const QString indisponible = QStringLiteral("Rapport indisponible.");
    // A refusal shows the server's own message, and a cut connection without a copy says how to
    // get one. A 200 answer of the wrong shape gives the general message; the product cases
    // include a rate so that only the products are at fault.
    const Cas cas[] = {
        {"refus du serveur", ReponseEssai::json(404, {{"message", "Rapport introuvable"}}), "Rapport introuvable"},
        {"hors ligne sans copie", ReponseEssai{.couper = true},
         "Pas de connexion et aucun chiffre en mémoire pour ce rapport. Connectez-vous une fois pour le charger."},
        {"donnees qui ne sont pas une carte", ReponseEssai::json(200, {{"donnees", Json::array()}}), indisponible},
        {"liste de produits en texte", ReponseEssai::json(200, {{"donnees", {{"taux_marge", 1}, {"produits", "x"}}}}),
         indisponible},
        {"produit sans libelle", ReponseEssai::json(200, {{"donnees", {{"taux_marge", 1}, {"produits", {{{"ca", 1}}}}}}}),
         indisponible},
        {"taux absent", ReponseEssai::json(200, {{"donnees", {{"produits", Json::array()}}}}), indisponible},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new fixture for each case, so that neither requests nor kept copies carry over from
        // the one before.
        EcranRapport ecran;
        ecran.repondre("marges", c.reponse);
        ecran.ouvrir("marges");
        EXPECT_EQ(ecran.textes("messageRapport"), QStringList{c.message});
        EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("chargement")), nullptr);
        // The chips stay after a failure, so another period can still be chosen.
        EXPECT_NE(ecran.puce("periodes", "mois"), nullptr);
        EXPECT_THAT([&] { ecran.page<RapportPage>()->_document(); }, LeveCode("rapport_indisponible"));
    }
}

TEST(RapportPage, SeulLeDernierChargementLanceEstMontre)
{
    EcranRapport ecran;
    // The answer depends on the start date: the month gets 1000 and is held back, today gets 2000
    // at once.
    ecran.banc.serveur.repondreSelon("GET", QStringLiteral("/api/v1/rapports/marges"), [](const RequeteRecue &requete) {
        // The month's figures come late, after today's.
        const bool mois = requete.query.queryItemValue(QStringLiteral("du")) == QStringLiteral("2026-03-01");
        ReponseEssai reponse = ReponseEssai::json(200, {{"donnees", marges(mois ? 1000 : 2000)}});
        reponse.retenue = mois;
        return reponse;
    });
    // Built by hand, because ouvrir() waits for figures and the first answer is being held.
    auto *page = new RapportPage(ecran.banc.controleur(), entreeRapport(QStringLiteral("marges")), [] { return quinzeMars; });
    ecran.afficher(page);
    // The month's request must have reached the server before the click, or the two loads would
    // not overlap in the intended order.
    ASSERT_TRUE(attendreQue([&] { return ecran.banc.serveur.retenues() == 1; }, "le mois demandé"));
    ecran.cliquer(ecran.puce("periodes", "aujourdhui"));
    ASSERT_TRUE(attendreQue([&] { return !ecran.textes("valeurTuile").isEmpty(); }, "les chiffres du jour"));
    EXPECT_EQ(ecran.textes("valeurTuile").value(0), montant("2_000\u202FFCFA"));

    ecran.banc.serveur.relacher();
    // Time for the late answer to arrive and be ignored; on screen there is no change to wait for.
    QTest::qWait(300);
    EXPECT_EQ(ecran.textes("valeurTuile").value(0), montant("2_000\u202FFCFA"));
    // Fields of section() count from 0, so this is the second line, the period. It has to agree
    // with the 2000 shown above it.
    EXPECT_EQ(page->_texte().section(u'\n', 1, 1), QStringLiteral("Du 15/03/2026 au 15/03/2026"));
}

TEST(RapportPage, PartageLeTexteEtImprimeLeDocumentDesChiffresMontres)
{
    EcranRapport ecran;
    // The company's own currency, read when the page opens.
    ecran.baseEnXof(QStringLiteral("Boutique Awa"));
    RapportPage *page = ecran.ouvrir("compta-tva", {{"tva_collectee", 1800}, {"tva_deductible", 300}, {"tva_a_payer", 1500}});

    const DocumentSimple document = page->_document();
    EXPECT_EQ(document.titre, QStringLiteral("TVA"));
    EXPECT_EQ(document.identite.nom, QStringLiteral("Boutique Awa"));
    // This report has totals only: no column headings, and one total for each of the three
    // amounts.
    EXPECT_TRUE(document.entetes.isEmpty());
    EXPECT_EQ(document.totaux.size(), 3u);

    ecran.cliquer(ecran.trouver<QPushButton>(QStringLiteral("partagerRapport")));
    QDialog *partage = nullptr;
    ASSERT_TRUE(attendreQue([&] { return (partage = EcranRapport::dialogue("partage")) != nullptr; }, "le partage"));
    // A text alone: nothing to save as PDF.
    EXPECT_EQ(partage->findChild<QPushButton *>(QStringLiteral("enregistrerPdf")), nullptr);
    ecran.cliquer(partage->findChild<QPushButton *>(QStringLiteral("copierTexte")));
    // Amounts end in "F CFA", the symbol of the base currency set above, where the tests without
    // that step expect "FCFA".
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), montant("TVA\nDu 01/03/2026 au 15/03/2026\n\n"
                                                            "TVA collectée : 1_800\u202FF CFA\n"
                                                            "TVA déductible : 300\u202FF CFA\n"
                                                            "TVA à payer : 1_500\u202FF CFA\n").toStdString());
    partage->reject();
}

TEST(RapportPage, LeDocumentNeSeFaitPasAvantLeChargement)
{
    EcranRapport ecran;
    RapportPage page(ecran.banc.controleur(), entreeRapport(QStringLiteral("tresorerie")));
    // The page is never shown and no event loop runs here, so no answer can have come in. The code
    // differs from the "rapport_indisponible" of a load that failed.
    EXPECT_THAT([&] { page._document(); }, LeveCode("rapport_non_charge"));
    EXPECT_THAT([&] { page._texte(); }, LeveCode("rapport_non_charge"));
}

} // namespace
