/*
 * Drives the payroll page and its monthly payslip list on a test screen, by clicks, and reads back
 * labels, rows and queued operations. The rights are checked through the whole PaiePage, one fresh
 * screen for each set, while the other tests open BulletinsMois directly with a fixed date.
 * Payslips are written straight to the local database and the list is expected to follow the
 * table. A click on the compute button is checked through the operation it leaves in the queue.
 */
#include "tests/ui/rh/ecran_paie.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/pastille.h"
#include "ui/rh/bulletin_detail_page.h"
#include "ui/rh/bulletins_mois.h"
#include "ui/rh/paie_page.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space the screens put in amounts. It looks like a plain space in a
// failure message but does not compare equal to one.
const QString espace = QString(QChar(0x202F));

// Takes its text by value because replace() changes the string in place.
QString sansFine(QString texte)
{
    return texte.replace(espace, QStringLiteral(" "));
}

// The date stands in for today, so the month shown first does not depend on the clock of the
// machine running the tests.
BulletinsMois *ouvrirMois(EcranPaie &ecran, const QDate &aujourdhui, bool peutCalculer = true)
{
    auto *mois = new BulletinsMois(ecran.banc.controleur(), peutCalculer, aujourdhui);
    ecran.afficher(mois);
    return mois;
}

QString libelleMois(const EcranPaie &ecran)
{
    return ecran.trouver<QLabel>(QStringLiteral("mois"))->text();
}

} // namespace

TEST(PaiePage, LesOngletsEtLeCalculSuiventLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool barre;
        int onglets;
        bool calculer;
    };
    // Validating or managing payslips gives neither the compute button nor the settings tab. Each
    // of those comes with its own right, and only the last set has both.
    const Cas cas[] = {
        {"validation seule", {droits::rh_paie_valider}, false, 1, false},
        {"bulletins seuls", {droits::rh_bulletins_manage}, false, 1, false},
        {"preparation", {droits::rh_paie_manage}, false, 1, true},
        {"parametrage", {droits::rh_paie_parametrage}, true, 2, false},
        {"tout", EcranPaie::droitsPaie, true, 2, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPaie ecran(c.droits);
        auto *page = new PaiePage(ecran.banc.controleur());
        ecran.afficher(page);
        // With a single tab the bar is hidden but still holds that tab, so the count is 1 and not
        // 0.
        EXPECT_EQ(page->onglets()->isVisible(), c.barre);
        EXPECT_EQ(page->onglets()->count(), c.onglets);
        EXPECT_EQ(page->onglets()->tabText(0), QStringLiteral("Bulletins"));
        if (c.onglets == 2) {
            EXPECT_EQ(page->onglets()->tabText(1), QStringLiteral("Paramétrage"));
        }
        // Without the right the button is not created at all; a hidden or disabled one would still
        // be found and fail here.
        EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("calculer")) != nullptr, c.calculer);
        EXPECT_NE(page->findChild<BandeauSynchro *>(), nullptr);
    }
}

TEST(PaiePage, LesFlechesPassentDUnMoisAuSuivantParDelaLAnnee)
{
    EcranPaie ecran;
    // The 31st is the awkward start: February 2025 has no such day, and adding 31 days to 31
    // January would give 3 March, skipping a month.
    BulletinsMois *mois = ouvrirMois(ecran, QDate(2025, 1, 31));
    EXPECT_EQ(libelleMois(ecran), QStringLiteral("janvier 2025"));
    EcranPaie::cliquer(ecran.trouver<QToolButton>(QStringLiteral("precedent")));
    EXPECT_EQ(libelleMois(ecran), QStringLiteral("décembre 2024"));
    EXPECT_EQ(mois->periode(), QStringLiteral("2024-12"));
    // Two steps from December 2024: January 2025, then February.
    EcranPaie::cliquer(ecran.trouver<QToolButton>(QStringLiteral("suivant")));
    EcranPaie::cliquer(ecran.trouver<QToolButton>(QStringLiteral("suivant")));
    EXPECT_EQ(libelleMois(ecran), QStringLiteral("février 2025"));

    ouvrirMois(ecran, QDate(2025, 12, 1));
    EcranPaie::cliquer(ecran.trouver<QToolButton>(QStringLiteral("suivant")));
    EXPECT_EQ(libelleMois(ecran), QStringLiteral("janvier 2026"));
}

TEST(PaiePage, LesBulletinsDuMoisSontTriesParNomSousLeurTotalEtSuiventLaTable)
{
    EcranPaie ecran;
    ecran.employe("e-1", "Traoré", {.prenom = QStringLiteral("Awa")});
    ecran.employe("e-2", "Koné", {.prenom = QStringLiteral("Moussa")});
    ecran.bulletin("b-1", "e-1", "brouillon", {.brutMineur = 120, .netMineur = 100});
    ecran.bulletin("b-2", "e-2", "valide", {.brutMineur = 300, .netMineur = 250});
    // No employee row exists for parti-1, so this payslip must still be listed, under the fallback
    // title "Employé", and counted in the total.
    ecran.bulletin("b-3", "parti-1", "paye", {.brutMineur = 60, .netMineur = 50});
    // April, so it stays out of the March list. Its net of 999 would show at once in the total.
    ecran.bulletin("b-4", "e-1", "brouillon", {.periode = QStringLiteral("2025-04"), .netMineur = 999});
    ouvrirMois(ecran, QDate(2025, 3, 10));

    QStringList titres, sousTitres;
    for (LigneCompte *ligne : ecran.rangees("bulletin")) {
        titres << EcranPaie::titre(ligne);
        sousTitres << sansFine(EcranPaie::sousTitre(ligne));
    }
    // Awa Traoré comes before Moussa Koné: the order follows the full name as shown, not the
    // surname.
    EXPECT_EQ(titres, QStringList({"Employé", "Awa Traoré", "Moussa Koné"}));
    EXPECT_EQ(sousTitres, QStringList({"Brut 60 F CFA", "Brut 120 F CFA", "Brut 300 F CFA"}));
    EXPECT_EQ(ecran.textes("nombre"), QStringList{"3 bulletins  -  net à payer "});
    // 100 + 250 + 50 = 400, the net amounts of the three March payslips.
    EXPECT_EQ(sansFine(ecran.textes("totalNet").value(0)), QStringLiteral("400 F CFA"));
    QStringList statuts;
    for (LigneCompte *ligne : ecran.rangees("bulletin"))
        statuts << ligne->findChild<QLabel *>(QStringLiteral("statut"))->text();
    EXPECT_EQ(statuts, QStringList({"Payé", "Brouillon", "Validé"}));

    // Emptying the table under the open page must bring up the empty text, which names the month
    // shown.
    ecran.db().supprimerTout(ecran.db().bulletinsLocaux());
    BancSession::attendreQue([&] { return ecran.rangees("bulletin").empty(); });
    EXPECT_EQ(ecran.textes("ecranVide"),
              QStringList{"Aucun bulletin pour mars 2025.\nParamétrez les cotisations et le barème ITS, renseignez "
                          "les salaires, puis calculez."});

    ecran.bulletin("b-5", "e-2", "brouillon", {.netMineur = 10});
    BancSession::attendreQue([&] { return ecran.rangees("bulletin").size() == 1; });
    EcranPaie::cliquer(ecran.rangees("bulletin").front());
    BancSession::attendreQue([&] { return dynamic_cast<BulletinDetailPage *>(ecran.sommet()) != nullptr; });
}

TEST(PaiePage, ChaqueCalculDemandeMetUneDemandeEnFileEtLeDitEnAttente)
{
    EcranPaie ecran;
    ouvrirMois(ecran, QDate(2025, 3, 10));
    QLabel *attente = ecran.trouver<QLabel>(QStringLiteral("calculEnAttente"));
    EXPECT_FALSE(attente->isVisible());
    auto *calculer = ecran.trouver<QPushButton>(QStringLiteral("calculer"));
    EcranPaie::cliquer(calculer);
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Calcul demandé : les bulletins arrivent à la synchronisation."));
    EXPECT_TRUE(attente->isVisible());
    EcranPaie::cliquer(calculer);
    // A second click is not merged with the first, even for the same month.
    ASSERT_EQ(ecran.operations().size(), 2u);
    for (const OutboxOp &op : ecran.operations()) {
        EXPECT_EQ(op.type(), QStringLiteral("paie.generer"));
        // Compared as text, so the order of the keys counts too. The null employee means that none
        // was singled out.
        EXPECT_EQ(op.payload().toStdString(), R"({"periode":"2025-03","employe_uuid":null})");
    }
    // Another month has no request waiting.
    EcranPaie::cliquer(ecran.trouver<QToolButton>(QStringLiteral("suivant")));
    EXPECT_FALSE(attente->isVisible());
}
