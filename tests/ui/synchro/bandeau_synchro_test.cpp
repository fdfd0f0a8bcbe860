/*
 * Drives the synchronisation banner with real outbox rows, status changes and mouse clicks, then
 * reads back its text, colours, height and the page it opens. A small builder returns a page
 * together with its banner, and one helper tells whether a banner is folded while checking that
 * its parts agree. The first two tests run on EcranSynchro, which starts a session and resets the
 * fold state that all banners share. The last uses a bare BancSession, because it needs a banner
 * built before the service exists.
 */
#include "tests/ui/synchro/ecran_synchro.h"

#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "sync/sync_service.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A page holding nothing but a banner.
QWidget *pageAvecBandeau(SessionController &controleur, BandeauSynchro *&bandeau)
{
    // The page has no parent yet: the caller must hand it to a navigator or a layout, which then
    // owns it and the banner inside.
    auto *page = new QWidget;
    auto *disposition = new QVBoxLayout(page);
    bandeau = new BandeauSynchro(controleur);
    disposition->addWidget(bandeau);
    disposition->addStretch();
    return page;
}

QPushButton *zone(BandeauSynchro *bandeau)
{
    return bandeau->findChild<QPushButton *>(QStringLiteral("zoneBandeau"));
}

// Expects the expand button to show exactly when the text zone and the reduce button are hidden,
// with the maximum height to match. isVisibleTo asks about the banner and not the screen, so the
// answer also holds for a banner on a page covered by another. A banner without a service has
// height 0 and fits neither state.
bool replie(BandeauSynchro *bandeau)
{
    const bool agrandir = bandeau->findChild<QToolButton *>(QStringLiteral("agrandir"))->isVisibleTo(bandeau);
    EXPECT_NE(agrandir, zone(bandeau)->isVisibleTo(bandeau));
    EXPECT_NE(agrandir, bandeau->findChild<QToolButton *>(QStringLiteral("reduire"))->isVisibleTo(bandeau));
    EXPECT_EQ(bandeau->maximumHeight(), agrandir ? BandeauSynchro::hauteurReduite : BandeauSynchro::hauteur);
    return agrandir;
}

TEST(BandeauSynchro, LaPremiereLigneQuiSAppliqueDonneLeTexteLesCouleursEtLaPageOuverte)
{
    struct Cas
    {
        const char *nom;
        int refusees;
        int enAttente;
        ChangementStatut changement;
        bool horsLigne;
        QString libelle;
        QRgb fond;
        QRgb texte;
        QString pageOuverte;
    };
    const QString synchro = QStringLiteral("synchroPage"), refusees = QStringLiteral("operationsRefuseesPage");
    // The cases pin an order of precedence: blocked, running, refused, offline, then pending or up
    // to date. With 2 refused and 5 pending while offline, the text speaks of the 2 refusals alone
    // and the click opens the refusals page. With nothing pending, a network state not yet known
    // gives "Données à jour", a known one "En ligne - à jour".
    const Cas cas[] = {
        {"bloque et en cours, des refus : le blocage l'emporte", 2, 1,
         {.bloque = QStringLiteral("Session expirée : reconnectez-vous."), .enCours = true}, false,
         QStringLiteral("Session expirée : reconnectez-vous."), 0xFFF8D7DA, 0xFFDC3545, synchro},
        {"en cours avec des refus", 1, 0, {.enCours = true}, true, QStringLiteral("Synchronisation en cours..."),
         0xFFEFF6FF, 0xFF1E3C72, synchro},
        {"2 refusees et 5 en attente hors ligne", 2, 5, {}, true,
         QStringLiteral("2 opérations refusées - à vérifier"), 0xFFF8D7DA, 0xFFDC3545, refusees},
        {"hors ligne sans attente", 0, 0, {}, true, QStringLiteral("Hors ligne"), 0xFFFFF3CD, 0xFF8A6D00, synchro},
        {"hors ligne avec 3 en attente", 0, 3, {}, true, QStringLiteral("Hors ligne - 3 en attente d'envoi"),
         0xFFFFF3CD, 0xFF8A6D00, synchro},
        {"service neuf, rien en attente", 0, 0, {}, false, QStringLiteral("Données à jour"), 0xFFD1E7DD, 0xFF198754,
         synchro},
        {"en ligne, rien en attente", 0, 0, {.reseau = EtatReseau::enLigne}, false,
         QStringLiteral("En ligne - à jour"), 0xFFD1E7DD, 0xFF198754, synchro},
        {"en ligne, 4 en attente", 0, 4, {.reseau = EtatReseau::enLigne}, false,
         QStringLiteral("4 en attente d'envoi"), 0xFFEFF6FF, 0xFF1E3C72, synchro},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranSynchro ecran;
        BandeauSynchro *bandeau = nullptr;
        ecran.afficher(pageAvecBandeau(ecran.banc.controleur(), bandeau));
        // Built first: what follows reaches it through the service's notifications.
        for (int i = 0; i < c.refusees; ++i)
            ecran.ajouter({.etat = QStringLiteral("rejete"), .code = QStringLiteral("rejetee")});
        // Alternates the two states that count as pending: 5 rows give three en_attente and two
        // a_reessayer.
        for (int i = 0; i < c.enAttente; ++i)
            ecran.ajouter({.etat = i % 2 ? QStringLiteral("a_reessayer") : QStringLiteral("en_attente")});
        // Comes after the rows because ajouter refreshes the status itself, without the change
        // this case asks for.
        ecran.service().rafraichirStatut(c.changement);
        if (c.horsLigne)
            ecran.service().declarerReseau();

        EXPECT_EQ(zone(bandeau)->text(), c.libelle);
        EXPECT_EQ(bandeau->fond(), QColor(c.fond));
        // Qt applies a widget's style when it polishes it, so this is forced before the palette is
        // read.
        zone(bandeau)->ensurePolished();
        EXPECT_EQ(zone(bandeau)->palette().color(QPalette::ButtonText), QColor(c.texte));
        EXPECT_FALSE(replie(bandeau));

        QTest::mouseClick(zone(bandeau), Qt::LeftButton);
        // Depth 2 is the banner's page plus the one the click opened; without it, the top page
        // would still be the first.
        ASSERT_EQ(ecran.navigateur->profondeur(), 2);
        EXPECT_EQ(ecran.sommet()->objectName(), c.pageOuverte);
    }
}

TEST(BandeauSynchro, ReduireUnBandeauLesReduitTousJusquAUnAgrandissement)
{
    EcranSynchro ecran;
    auto &controleur = ecran.banc.controleur();
    BandeauSynchro *premier = nullptr, *second = nullptr;
    ecran.afficher(pageAvecBandeau(controleur, premier));
    ecran.navigateur->empiler(pageAvecBandeau(controleur, second));
    ecran.ajouter({});

    // The click goes to the second banner alone; the first, on the page underneath, must follow
    // through the shared state.
    QTest::mouseClick(second->findChild<QToolButton *>(QStringLiteral("reduire")), Qt::LeftButton);
    EXPECT_TRUE(BandeauSynchro::reduit());
    EXPECT_TRUE(replie(premier));
    EXPECT_TRUE(replie(second));
    // A folded banner has no visible text, so its message moves to the tooltip of the expand
    // button.
    EXPECT_EQ(second->findChild<QToolButton *>(QStringLiteral("agrandir"))->toolTip(),
              QStringLiteral("1 en attente d'envoi"));

    // A status change and a banner built later keep the choice.
    ecran.ajouter({});
    BandeauSynchro *troisieme = nullptr;
    ecran.navigateur->empiler(pageAvecBandeau(controleur, troisieme));
    EXPECT_TRUE(replie(premier));
    EXPECT_TRUE(replie(troisieme));
    EXPECT_EQ(premier->findChild<QToolButton *>(QStringLiteral("agrandir"))->toolTip(),
              QStringLiteral("2 en attente d'envoi"));

    // Two returns take the stack from three pages back to the first, so that its expand button can
    // be clicked.
    ecran.navigateur->retour();
    ecran.navigateur->retour();
    QTest::mouseClick(premier->findChild<QToolButton *>(QStringLiteral("agrandir")), Qt::LeftButton);
    EXPECT_FALSE(BandeauSynchro::reduit());
    EXPECT_FALSE(replie(premier));
    EXPECT_EQ(zone(premier)->text(), QStringLiteral("2 en attente d'envoi"));
}

TEST(BandeauSynchro, SansServiceIlNeMontreRienPuisSuitLeServiceQuandLaSessionDemarre)
{
    // Declared before the window so that it is destroyed after it: the banner refers to this
    // bench's controller.
    BancSession banc;
    auto &controleur = banc.controleur();
    QWidget fenetre;
    BandeauSynchro *bandeau = nullptr;
    auto *page = pageAvecBandeau(controleur, bandeau);
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->addWidget(page);
    fenetre.show();
    EXPECT_EQ(bandeau->maximumHeight(), 0);
    EXPECT_FALSE(zone(bandeau)->isVisibleTo(bandeau));

    // Starts the session under a banner already on screen, which must pick up the new service
    // without being rebuilt. The full height expected below relies on the shared fold state being
    // expanded, as the EcranSynchro destructor leaves it.
    banc.pret();
    ASSERT_NE(controleur.synchro(), nullptr);
    EXPECT_TRUE(zone(bandeau)->isVisibleTo(bandeau));
    EXPECT_EQ(zone(bandeau)->text(), QStringLiteral("Données à jour"));
    EXPECT_EQ(bandeau->maximumHeight(), BandeauSynchro::hauteur);
}

} // namespace
