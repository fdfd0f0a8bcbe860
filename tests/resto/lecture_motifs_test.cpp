/*
 * Checks how cancellation reasons are ordered and filtered, in the observed list and in the list
 * offered for choice. Rows go straight into the local base, and the observer must have run again
 * by the time a write returns.
 */
#include "tests/resto/banc_suite.h"

namespace {

class LectureMotifs : public BancSuite
{
protected:
    static QStringList libelles(const std::vector<MotifAnnulationLocal> &motifs)
    {
        QStringList lus;
        for (const auto &m : motifs)
            lus.append(m.libelle());
        return lus;
    }
};

} // namespace

// A reason made here has no rank yet and must still show, first; the
// chooser never offers a switched-off one.
TEST_F(LectureMotifs, lesNonClassesDAbordPuisParRangEtLibelleLesInactifsHorsDuChoix)
{
    motif(QStringLiteral("m-err"), QStringLiteral("Erreur de saisie"), 2);
    // Shares rank 1 with "Boisson renversée" and is inserted before it, so insertion order cannot
    // give the expected list: the label has to settle the tie.
    motif(QStringLiteral("m-zz"), QStringLiteral("Zone fermée"), 1, false);
    motif(QStringLiteral("m-cli"), QStringLiteral("Client parti"), 3);
    motif(QStringLiteral("m-aut"), QStringLiteral("Autre"), std::nullopt);
    motif(QStringLiteral("m-boi"), QStringLiteral("Boisson renversée"), 1);

    QStringList observes;
    // The callback has already filled observes when registration returns; the handle stays in
    // scope for the writes below.
    const auto observation = service.observerMotifs(
        [&](const std::vector<MotifAnnulationLocal> &motifs) { observes = libelles(motifs); });
    EXPECT_EQ(observes, (QStringList{"Autre", "Boisson renversée", "Zone fermée", "Erreur de saisie", "Client parti"}));
    EXPECT_EQ(libelles(service.motifsActifs()),
              (QStringList{"Autre", "Boisson renversée", "Erreur de saisie", "Client parti"}));

    base.mettreAJour(base.motifsAnnulationLocaux(), MotifsAnnulationLocauxCompanion{.actif = true},
                     base.motifsAnnulationLocaux().uuid().egal(QStringLiteral("m-zz")));
    // Unranked like "Autre", so the label decides between the two.
    motif(QStringLiteral("m-new"), QStringLiteral("Attente trop longue"), std::nullopt);
    EXPECT_EQ(observes, (QStringList{"Attente trop longue", "Autre", "Boisson renversée", "Zone fermée",
                                     "Erreur de saisie", "Client parti"}));
    EXPECT_EQ(service.motifsActifs().size(), 6u);
}
