/*
 * Checks the live reads of BiensService. A callback receives the rows as soon as it is registered,
 * and again after a write that concerns them, before the writing call returns. The tests can
 * therefore look at the captured lists right after each call.
 */
#include "tests/biens/banc_biens.h"

#include "data/requete_surveillee.h"

namespace {

class Lectures : public BancBiens
{
};

// Reduces rows to their uuids, so one comparison covers both the content and the order.
template<class L>
QStringList uuidsDe(const std::vector<L> &lignes)
{
    QStringList uuids;
    for (const L &l : lignes)
        uuids.append(l.uuid());
    return uuids;
}

} // namespace

TEST_F(Lectures, lesInterventionsDUnBienArriventLesPlusRecentesDAbordEtSuiventLesChangements)
{
    bienPulle(QStringLiteral("b-1"));
    bienPulle(QStringLiteral("b-2"));
    const auto creer = [&](const char *uuid, const QString &bien, const QDate &date) {
        // Names the intervention; uuids asked for after it come from the counter again.
        uuidsPrevus = {QString::fromUtf8(uuid)};
        service.creerIntervention({.bienUuid = bien,
                                   .genre = QStringLiteral("visite"),
                                   .titre = QStringLiteral("Visite"),
                                   .date = date});
    };
    // Created in the order January, March, February, so neither insertion order nor its reverse
    // can pass for the sort by date.
    creer("i-ancienne", QStringLiteral("b-1"), QDate(2024, 1, 10));
    creer("i-autre-bien", QStringLiteral("b-2"), QDate(2024, 3, 1));
    creer("i-recente", QStringLiteral("b-1"), QDate(2024, 2, 1));

    QStringList duBien;
    QStringList toutes;
    // The callbacks hold references to the two lists, which are declared before the handles and so
    // destroyed after them.
    const auto surveillance = service.observerInterventions(
        QStringLiteral("b-1"), [&](const std::vector<InterventionBienLocale> &l) { duBien = uuidsDe(l); });
    // Without a property, the interventions of both properties come in a single sorted list.
    const auto surveillanceToutes =
        service.observerInterventions(std::nullopt, [&](const std::vector<InterventionBienLocale> &l) { toutes = uuidsDe(l); });
    EXPECT_EQ(duBien, (QStringList{"i-recente", "i-ancienne"}));
    EXPECT_EQ(toutes, (QStringList{"i-autre-bien", "i-recente", "i-ancienne"}));

    service.supprimerIntervention(QStringLiteral("i-recente"));
    EXPECT_EQ(duBien, (QStringList{"i-ancienne"}));
}

TEST_F(Lectures, lesEcheancesDUnBailArriventDansLOrdreDeLEcheancier)
{
    bienPulle(QStringLiteral("b-1"));
    // November to January makes three instalments. No due day is given, and the third falls on the
    // 5th, the default.
    const QString bail = service.louer({.bienUuid = QStringLiteral("b-1"),
                                        .clientUuid = QStringLiteral("cli-1"),
                                        .debut = QDate(2024, 11, 20),
                                        .fin = QDate(2025, 1, 31),
                                        .loyerMineur = 100});
    std::vector<EcheanceLoyerLocale> lues;
    const auto surveillance =
        service.observerEcheances(bail, [&](const std::vector<EcheanceLoyerLocale> &l) { lues = l; });
    ASSERT_EQ(lues.size(), 3u);
    EXPECT_EQ(lues[0].numeroEcheance(), 1);
    EXPECT_EQ(lues[2].dateEcheance(), QStringLiteral("2025-01-05"));
    // 40 out of 100 leaves the instalment partly paid, and the list is refreshed without a new
    // read.
    service.payerEcheance(lues[1].uuid(), 40);
    EXPECT_EQ(lues[1].statut(), QStringLiteral("partiel"));
}
