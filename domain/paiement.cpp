/*
 * Walks the entries once, in order: each non-cash one is booked at once against a running
 * remainder, while cash is only added up. Once the walk ends, the cash becomes a single booking
 * against whatever is left, and its excess becomes the change. A problem met on the way ends the
 * work through one helper, which hands back the bookings made so far and the remainder they leave.
 */
#include "domain/paiement.h"

#include "domain/calcul_monnaie.h"
#include "domain/moyens_paiement.h"

#include <algorithm>

namespace {

using moyens_paiement::credit;
using moyens_paiement::especes;

// The change is 0 here even if cash was already added up; that cash is not among the bookings
// either.
ResultatPaiement arret(std::vector<PaiementImpute> imputes, qint64 resteMineur, ProblemePaiement probleme)
{
    return {.imputes = std::move(imputes), .monnaieRendueMineur = 0, .resteMineur = resteMineur, .probleme = probleme};
}

} // namespace

QString nomProbleme(ProblemePaiement probleme)
{
    switch (probleme) {
    case ProblemePaiement::aucun:
        return QStringLiteral("aucun");
    case ProblemePaiement::moyenInconnu:
        return QStringLiteral("moyenInconnu");
    case ProblemePaiement::montantInvalide:
        return QStringLiteral("montantInvalide");
    case ProblemePaiement::creditSansClient:
        return QStringLiteral("creditSansClient");
    case ProblemePaiement::nonEspecesDepasse:
        return QStringLiteral("nonEspecesDepasse");
    case ProblemePaiement::resteAPayer:
        return QStringLiteral("resteAPayer");
    }
    Q_UNREACHABLE();
}

ResultatPaiement repartirPaiement(
    bool avecClient, const QSet<QString> &moyensActifs, const std::vector<PaiementSaisi> &paiements, qint64 totalMineur)
{
    const QString quoi = QStringLiteral("le reste à payer");
    qint64 reste = totalMineur;
    qint64 especesMineur = 0;
    std::optional<QString> referenceEspeces;
    std::vector<PaiementImpute> imputes;
    for (const PaiementSaisi &paiement : paiements) {
        if (!moyensActifs.contains(paiement.moyenCode))
            return arret(std::move(imputes), reste, ProblemePaiement::moyenInconnu);
        if (paiement.montantMineur < 1)
            return arret(std::move(imputes), reste, ProblemePaiement::montantInvalide);
        if (paiement.moyenCode == especes) {
            // Cash entries whose sum no int64 holds would wrap into a small,
            // plausible amount.
            const auto cumul = CalculMonnaie::essayerSomme(especesMineur, paiement.montantMineur);
            if (!cumul)
                return arret(std::move(imputes), reste, ProblemePaiement::montantInvalide);
            especesMineur = *cumul;
            // The first cash entry that has a reference gives it to the single booking; later ones
            // are dropped.
            if (!referenceEspeces)
                referenceEspeces = paiement.reference;
            continue;
        }
        if (paiement.moyenCode == credit && !avecClient)
            return arret(std::move(imputes), reste, ProblemePaiement::creditSansClient);
        // Cash entered earlier does not lower the remainder: for 1000 due, cash 600 then a card of
        // 1000 passes, and the 600 comes back as change.
        if (paiement.montantMineur > reste)
            return arret(std::move(imputes), reste, ProblemePaiement::nonEspecesDepasse);
        imputes.push_back({paiement.moyenCode, paiement.montantMineur, paiement.reference});
        reste = CalculMonnaie::difference(reste, paiement.montantMineur, quoi);
    }
    qint64 monnaieRendue = 0;
    if (especesMineur >= 1) {
        // For 700 due, cash of 1000 books 700 and gives 300 back. A total of -200 makes this -200:
        // nothing is booked and cash of 500 gives 700 back.
        const qint64 especesImputees = std::min(especesMineur, reste);
        if (especesImputees > 0) {
            imputes.push_back({especes, especesImputees, referenceEspeces});
            reste = CalculMonnaie::difference(reste, especesImputees, quoi);
        }
        // Only a total far below zero takes the change past int64.
        const auto rendue = CalculMonnaie::essayerDifference(especesMineur, especesImputees);
        if (!rendue)
            return arret(std::move(imputes), reste, ProblemePaiement::montantInvalide);
        monnaieRendue = *rendue;
    }
    return {.imputes = std::move(imputes),
        .monnaieRendueMineur = monnaieRendue,
        .resteMineur = reste,
        .probleme = reste < 1 ? ProblemePaiement::aucun : ProblemePaiement::resteAPayer};
}
