#include "projets/lectures_projets.h"
#include "projets/projets_internes.h"
#include "tests/projets/banc_projets.h"
#include "tests/support/contexte_a_crochet.h"

namespace {

// The projects' use case on its own context, whose clock lets the test slip
// a write in at its next reading, as a pull landing between the checks and
// the transaction.
class CadreProjets : public BancProjets
{
public:
    ContexteACrochet crochet{base, [this] { return app.maintenant; },
                             [this] { return QStringLiteral("u-%1").arg(++uuids); }};
    LecturesProjets lectures{base};
    ProjetsInternes projets{crochet.contexte, lectures};
};

// The undo snapshot holds the row the change replaces, as the pull left it,
// not the row the checks read before: undoing must not bring back a budget
// the server has since changed.
TEST_F(CadreProjets, lInstantaneTientLaLigneQueLeChangementRemplace)
{
    const QString p1 = QStringLiteral("p-1");
    projet(p1, QStringLiteral("en_cours"), 1000);
    Json attendu;
    crochet.avantHorloge = [&] {
        base.mettreAJour(base.projetsLocaux(), ProjetsLocauxCompanion{.budgetPrevuMineur = 2000},
                         base.projetsLocaux().uuid().egal(p1));
        attendu = base.projetsLocaux().trouver(p1)->toJson();
    };

    projets.changerStatut(p1, QStringLiteral("termine"));

    EXPECT_EQ(seuleOperation().annulation().value_or(QString()).toStdString(),
              instantane("projets_locaux", p1, attendu));
}

} // namespace
