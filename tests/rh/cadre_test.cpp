#include "rh/bulletins_paie.h"
#include "rh/employes_rh.h"
#include "rh/lectures_rh.h"
#include "tests/rh/banc_paie.h"
#include "tests/support/contexte_a_crochet.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// The use cases on their own context, whose clock lets the test slip a
// write in at its next reading, as a pull landing between the checks and
// the transaction.
class CadreRh : public BancPaie
{
public:
    ContexteACrochet crochet{base, [this] { return app.maintenant; },
                             [this] { return QStringLiteral("u-%1").arg(++uuids); }};
    LecturesRh lectures{base};
    EmployesRh employes{crochet.contexte, lectures};
    BulletinsPaie bulletins{crochet.contexte};
};

// The undo snapshot holds the row the change replaces, as the pull left it,
// not the row the checks read before.
TEST_F(CadreRh, lInstantaneTientLaLigneQueLeChangementRemplace)
{
    struct Cas
    {
        const char *nom;
        const char *table;
        QString uuid;
        std::function<void()> preparer;
        std::function<void()> pull;
        std::function<Json()> ligne;
        std::function<void()> agir;
    };
    const QString e1 = QStringLiteral("e-1");
    const QString b1 = QStringLiteral("b-1");
    const Cas cas[] = {
        {"le départ d'un employé", "employes_locaux", e1, [&] { employe(e1, QStringLiteral("Koné")); },
         [&] {
             base.mettreAJour(base.employesLocaux(), EmployesLocauxCompanion{.telephone = QStringLiteral("0700")},
                              base.employesLocaux().uuid().egal(e1));
         },
         [&] { return base.employesLocaux().trouver(e1)->toJson(); },
         [&] { employes.changerStatut(e1, QStringLiteral("parti")); }},
        {"le paiement d'un bulletin", "bulletins_locaux", b1,
         [&] { bulletin(b1, QStringLiteral("valide"), {.netMineur = 150000}); },
         [&] {
             base.mettreAJour(base.bulletinsLocaux(), BulletinsLocauxCompanion{.netMineur = 160000},
                              base.bulletinsLocaux().uuid().egal(b1));
         },
         [&] { return base.bulletinsLocaux().trouver(b1)->toJson(); }, [&] { bulletins.payer(b1); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.outboxOps());
        c.preparer();
        Json attendu;
        crochet.avantHorloge = [&] {
            c.pull();
            attendu = c.ligne();
        };

        c.agir();

        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(annulation(ops[0]), instantane({{c.table, c.uuid, attendu}}));
    }
}

} // namespace
