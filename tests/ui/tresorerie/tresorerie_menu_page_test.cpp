#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "tests/support/attendre_que.h"
#include "ui/compte/ligne_compte.h"
#include "ui/tresorerie/tresorerie_menu_page.h"
#include "ui/tresorerie/versements_page.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QStringList entrees(EcranTresorerie &ecran)
{
    QStringList noms;
    auto *liste = ecran.trouver<QWidget>(QStringLiteral("entrees"));
    if (!liste)
        return noms;
    for (LigneCompte *ligne : liste->findChildren<LigneCompte *>())
        noms << ligne->objectName();
    return noms;
}

TEST(TresorerieMenuPage, LesEntreesSuiventLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QStringList entrees;
    };
    const std::vector<Cas> cas = {
        {"aucun droit de tresorerie", {"depenses.view"}, {}},
        {"verser seulement", {"versements.create"}, {"versements"}},
        {"voir la tresorerie", {"tresorerie_generale.view"}, {"coffresBanques", "versements"}},
        {"valider", {"tresorerie_generale.valider"},
         {"coffresBanques", "operationsCoffres", "operationsComptes", "versements"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTresorerie ecran(c.droits);
        ecran.afficher(new TresorerieMenuPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        EXPECT_EQ(entrees(ecran), c.entrees);
        if (c.entrees.isEmpty()) {
            EXPECT_EQ(ecran.textes("ecranVide"),
                      QStringList{QStringLiteral("Votre groupe de droits ne donne accès à aucune fonction de trésorerie.")});
        }
    }
}

TEST(TresorerieMenuPage, UneEntreeOuvreSaPage)
{
    EcranTresorerie ecran({"versements.view"});
    ecran.afficher(new TresorerieMenuPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    auto *versements = ecran.trouver<LigneCompte>(QStringLiteral("versements"));
    ASSERT_TRUE(attendreCliquable(versements));
    QTest::mouseClick(versements, Qt::LeftButton);
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.page<VersementsPage>() != nullptr; }));
}

} // namespace
