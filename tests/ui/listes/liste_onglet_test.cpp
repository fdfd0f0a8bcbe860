/*
 * Checks how a tab list places its rows in three layouts, and what it shows when it has none.
 * ListeEssai picks the layout in its constructor and then supplies numbered labels, and fenetre()
 * puts the list in a shown window, alone or inside a scrolling page. Both tests run a table of
 * cases over one session, building a new list and window per case. They wait for the layout to
 * settle before measuring, since sizes mean nothing until the widgets are shown.
 */
#include "ui/listes/liste_onglet.h"

#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

enum class Disposition { sousLesLignes, defilante, integree };

// A tab list of rows 40 px high, laid out as asked.
class ListeEssai : public ListeOnglet
{
public:
    // sousLesLignes is the layout obtained when neither defiler() nor integrer() is called, so it
    // has no branch of its own here.
    ListeEssai(SessionController &session, Disposition tenue, int nombre)
        : ListeOnglet(session, QStringLiteral("essai"), QStringLiteral("Rien à montrer."))
    {
        if (tenue == Disposition::defilante)
            defiler();
        if (tenue == Disposition::integree)
            integrer(QStringLiteral("rienAMontrer"));
        // The count is captured by value, so the lambda does not depend on the constructor's
        // parameter still being alive when it runs. A count of 0 returns an empty vector, which is
        // how the second test reaches the empty text.
        listerSansAttente([nombre] {
            std::vector<QWidget *> lignes;
            for (int i = 0; i < nombre; ++i) {
                auto *ligne = new QLabel(QStringLiteral("Ligne %1").arg(i));
                ligne->setObjectName(QStringLiteral("ligne-%1").arg(i));
                ligne->setFixedHeight(40);
                lignes.push_back(ligne);
            }
            return lignes;
        });
    }
};

// The list in a window 400 px high: alone in it, or standing in a page that
// scrolls, above the room the page leaves.
std::unique_ptr<QWidget> fenetre(ListeEssai *liste, bool dansUnePage)
{
    std::unique_ptr<QWidget> cadre;
    if (dansUnePage) {
        auto *page = new QWidget;
        auto *colonne = new QVBoxLayout(page);
        colonne->addWidget(liste);
        colonne->addStretch(1);
        auto *defilement = new QScrollArea;
        // The page follows the viewport's width and fills its height when its content is shorter,
        // which gives the stretch below the list some room to take.
        defilement->setWidgetResizable(true);
        // The scroll area takes ownership of the page, and the page already owns the list through
        // its layout. Destroying the returned frame therefore frees the whole tree.
        defilement->setWidget(page);
        cadre.reset(defilement);
    } else {
        cadre = std::make_unique<QWidget>();
        (new QVBoxLayout(cadre.get()))->addWidget(liste);
    }
    cadre->resize(300, 400);
    cadre->show();
    return cadre;
}

} // namespace

TEST(ListeOnglet, lesLignesGardentLeurHauteurEtDefilentSeulesOuAvecLaPage)
{
    struct Cas
    {
        const char *nom;
        Disposition tenue;
        int lignes;
        bool dansUnePage;
        // What the laid-out list must show.
        std::function<void(ListeEssai &liste, QWidget &derniere)> verifier;
    };
    const std::vector<Cas> cas = {
        {"sous les lignes : la place reste en dessous", Disposition::sousLesLignes, 3, false,
         [](ListeEssai &liste, QWidget &derniere) {
             // Three rows of 40 px end at 120, and 2 px are left for rounding or borders. Rows
             // spread over the 400 px window would put the last one's bottom edge well below 122.
             EXPECT_LE(derniere.mapTo(&liste, QPoint(0, derniere.height())).y(), 3 * 40 + 2);
         }},
        {"défilante : la liste tient dans la fenêtre et défile seule", Disposition::defilante, 30, false,
         [](ListeEssai &liste, QWidget &derniere) {
             EXPECT_LE(liste.height(), 400);
             // Three parents up from the row: the widget holding the rows, the viewport, then the
             // scroll area. An extra container between them would make the cast return null and
             // the case fail.
             auto *defilement = qobject_cast<QScrollArea *>(derniere.parentWidget()->parentWidget()->parentWidget());
             ASSERT_NE(defilement, nullptr);
             EXPECT_TRUE(liste.isAncestorOf(defilement));
             // A maximum above 0 means the content is taller than the viewport: 30 rows need 1200
             // px and the list has at most 400.
             EXPECT_GT(defilement->verticalScrollBar()->maximum(), 0);
         }},
        {"intégrée : aussi haute que ses lignes, elle défile avec la page", Disposition::integree, 30, true,
         [](ListeEssai &liste, QWidget &) {
             // The list must be at least 1200 px high, three times the window, and hold no scroll
             // area of its own, so that only the page around it scrolls.
             EXPECT_GE(liste.height(), 30 * 40);
             EXPECT_EQ(liste.findChild<QScrollArea *>(), nullptr);
         }},
    };
    BancSession banc;
    banc.pret();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        auto *liste = new ListeEssai(banc.controleur(), c.tenue, c.lignes);
        // The frame lives for one iteration and deletes the list with it, so neither liste nor
        // derniere may be used past the end of the loop body.
        const auto cadre = fenetre(liste, c.dansUnePage);
        // Rows are numbered from 0, so 30 rows end at "ligne-29". A case in this table needs at
        // least one row.
        auto *derniere = liste->findChild<QWidget *>(QStringLiteral("ligne-%1").arg(c.lignes - 1));
        ASSERT_NE(derniere, nullptr);
        ASSERT_TRUE(attendreQue([&] { return derniere->isVisible() && liste->height() > 0; }, "la liste posée"));
        EXPECT_EQ(derniere->height(), 40);
        c.verifier(*liste, *derniere);
    }
}

TEST(ListeOnglet, videElleDitSonTexteEnGrandOuDiscretementDansSaPage)
{
    struct Cas
    {
        Disposition tenue;
        bool dansUnePage;
        const char *nomVide;
        // The text takes the whole tab, centred, or keeps its own height.
        bool occupeLaPlace;
    };
    const Cas cas[] = {
        {Disposition::sousLesLignes, false, "ecranVide", false},
        {Disposition::defilante, false, "ecranVide", true},
        // Within a page, a discreet line named as the list asked.
        {Disposition::integree, true, "rienAMontrer", false},
    };
    BancSession banc;
    banc.pret();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nomVide + std::string(c.occupeLaPlace ? " en grand" : ""));
        auto *liste = new ListeEssai(banc.controleur(), c.tenue, 0);
        const auto cadre = fenetre(liste, c.dansUnePage);
        auto *vide = liste->findChild<QLabel *>(QString::fromLatin1(c.nomVide));
        ASSERT_NE(vide, nullptr);
        ASSERT_TRUE(attendreQue([&] { return vide->isVisible() && vide->height() > 0; }, "le texte vide posé"));
        EXPECT_EQ(vide->text(), QStringLiteral("Rien à montrer."));
        // 300 px separates the two outcomes in a 400 px window: a text filling the tab is higher,
        // a single line far lower. The measured height is printed on failure.
        EXPECT_EQ(vide->height() > 300, c.occupeLaPlace) << vide->height();
    }
}
