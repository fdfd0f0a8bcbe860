/*
 * Checks how open receivables and debts are gathered by customer or supplier, with the largest
 * remainder first and a grand total. Two builders make rows in memory, so no database is involved,
 * and a helper reduces the result to short labels that compare easily. What is left on a line is
 * its amount minus what has been settled.
 */
#include "tresorerie/soldes_ouverts.h"

#include <gtest/gtest.h>

namespace {

CreanceClientLocale creance(const char *uuid, const char *client, qint64 montant, qint64 regle, const char *statut)
{
    return CreanceClientLocale({.uuid = QString::fromUtf8(uuid),
                                .clientUuid = QString::fromUtf8(client),
                                .numeroVente = QString::fromUtf8(uuid),
                                .dateVente = QStringLiteral("2024-03-01"),
                                .montantMineur = montant,
                                .montantRegleMineur = regle,
                                .statut = QString::fromUtf8(statut)});
}

// The payment status is "non_paye" whatever the amount paid, so a settled note can be left out on
// its amounts alone.
BonLivraisonLocal bon(const char *uuid, const char *fournisseur, const char *statut, qint64 ttc, qint64 paye)
{
    return BonLivraisonLocal({.uuid = QString::fromUtf8(uuid),
                              .numbl = QString::fromUtf8(uuid),
                              .fournisseurUuid = QString::fromUtf8(fournisseur),
                              .dateBl = QStringLiteral("2024-03-01"),
                              .statut = QString::fromUtf8(statut),
                              .montantHtMineur = ttc,
                              .montantTtcMineur = ttc,
                              .montantPayeMineur = paye,
                              .statutPaiement = QStringLiteral("non_paye")});
}

// Turns each group into a label such as "awa:5000" with the uuids of its lines, keeping the order
// of both, so one comparison checks grouping, sums and sorting. It serves both kinds of line, as
// each has a uuid().
template<class L>
std::vector<std::pair<QString, std::vector<QString>>> resume(const SoldesOuverts<L> &soldes)
{
    std::vector<std::pair<QString, std::vector<QString>>> groupes;
    for (const GroupeOuvert<L> &g : soldes.groupes) {
        std::vector<QString> uuids;
        for (const L &l : g.lignes)
            uuids.push_back(l.uuid());
        groupes.emplace_back(g.tiersUuid + QLatin1Char(':') + QString::number(g.resteMineur), uuids);
    }
    return groupes;
}

using Groupes = std::vector<std::pair<QString, std::vector<QString>>>;

// The status is not consulted: only what remains due counts.
TEST(SoldesOuverts, LesCreancesOuvertesParClientLePlusGrosResteDabord)
{
    // awa comes first in the input but adds up to 3000 + 2000 = 5000, behind bamba's 6000. The
    // line settled 500 beyond its amount is left out, not deducted, so yao keeps 2000 instead of
    // 1500.
    const SoldesOuverts<CreanceClientLocale> soldes = creancesOuvertes({
        creance("a-1", "awa", 5000, 2000, "partiel"),
        creance("b-1", "bamba", 6000, 0, "credit"),
        creance("a-2", "awa", 2000, 0, "credit"),
        creance("regle", "awa", 3000, 3000, "partiel"),
        creance("statut-paye", "yao", 3000, 1000, "paye"),
        creance("trop-regle", "yao", 3000, 3500, "paye"),
    });
    EXPECT_EQ(resume(soldes), (Groupes{{QStringLiteral("bamba:6000"), {QStringLiteral("b-1")}},
                                       {QStringLiteral("awa:5000"), {QStringLiteral("a-1"), QStringLiteral("a-2")}},
                                       {QStringLiteral("yao:2000"), {QStringLiteral("statut-paye")}}}));
    EXPECT_EQ(soldes.totalMineur, 13000);
    EXPECT_TRUE(creancesOuvertes({creance("regle", "awa", 3000, 3000, "credit")}).groupes.empty());
}

TEST(SoldesOuverts, LesDettesSontLesBonsValidesNonSoldes)
{
    // Two notes drop out for different reasons: "encours" has 9000 due but is not validated,
    // "solde" is validated with nothing left. That leaves 9000 - 1000 = 8000 and 500, hence the
    // total of 8500.
    const SoldesOuverts<BonLivraisonLocal> soldes = dettesOuvertes({
        bon("v-1", "f-1", "valide", 9000, 1000),
        bon("encours", "f-1", "encours", 9000, 0),
        bon("solde", "f-2", "valide", 9000, 9000),
        bon("v-2", "f-2", "valide", 500, 0),
    });
    EXPECT_EQ(resume(soldes), (Groupes{{QStringLiteral("f-1:8000"), {QStringLiteral("v-1")}},
                                       {QStringLiteral("f-2:500"), {QStringLiteral("v-2")}}}));
    EXPECT_EQ(soldes.totalMineur, 8500);
}

} // namespace
