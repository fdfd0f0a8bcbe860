/*
 * Opens the HR page on a chosen tab under different rights and checks what each tab offers. One
 * pending leave and one active employee are seeded, so the decision buttons and attendance chips
 * have a row to appear on. Where the floating button shows, it is clicked and must open the leave
 * form.
 */
#include "tests/ui/rh_conges/ecran_conges.h"

#include "gestion/droits.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/rh/conge_form_page.h"
#include "ui/rh/rh_page.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

// The leave and attendance tabs of the HR page, told the user's rights, and
// the button that asks for leave.
TEST(RhPageConges, lesOngletsCongesEtPresencesSelonLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // The tab opened first: 1 for leave, 2 for attendance.
        int onglet;
        bool bouton;
        bool decider;
        bool enregistrer;
    };
    // The last case holds the right to manage leave and still expects no button, because it opens
    // on the attendance tab: the button depends on the tab as well as on the right.
    const Cas cas[] = {
        {"les congés pour qui les gère", {droits::rh_conges_manage}, 1, true, true, false},
        {"les congés vus seulement", {droits::rh_employes_view}, 1, false, false, false},
        {"les présences, jamais de bouton", {droits::rh_presences_manage, droits::rh_conges_manage}, 2, false, true,
         true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranConges ecran(c.droits);
        ecran.employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
        ecran.conge(QStringLiteral("c-1"), QStringLiteral("e1"), QStringLiteral("2026-04-06"),
                    QStringLiteral("2026-04-10"), 5);
        auto *page = new RhPage(ecran.banc.controleur(), c.onglet);
        ecran.afficher(page);
        EXPECT_EQ(page->onglets()->tabText(1), QStringLiteral("Congés"));
        EXPECT_EQ(page->onglets()->tabText(2), QStringLiteral("Présences"));
        auto *pages = page->findChild<QStackedWidget *>();
        EXPECT_EQ(pages->currentIndex(), c.onglet);
        auto *conges = page->findChild<QWidget *>(QStringLiteral("conges"));
        ASSERT_NE(conges, nullptr);
        // Both tabs are checked in each case, whichever one is in front: their content follows the
        // rights, not the current tab.
        EXPECT_EQ(conges->findChild<QToolButton *>(QStringLiteral("approuver")) != nullptr, c.decider);
        auto *presences = page->findChild<QWidget *>(QStringLiteral("presences"));
        ASSERT_NE(presences, nullptr);
        EXPECT_EQ(presences->findChild<QPushButton *>(QStringLiteral("statut-present")) != nullptr, c.enregistrer);

        auto *nouveau = ecran.trouver<BoutonFlottant>(QStringLiteral("nouveauConge"));
        ASSERT_NE(nouveau, nullptr);
        // The button exists in each case and is only hidden, so it is its visibility that is
        // tested.
        EXPECT_EQ(nouveau->isVisible(), c.bouton);
        if (!c.bouton)
            continue;
        EXPECT_EQ(nouveau->text(), QStringLiteral("Nouveau congé"));
        EcranConges::cliquer(nouveau);
        ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<CongeFormPage *>(ecran.sommet()); }));
    }
}
