#pragma once

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// One payment as the cashier entered it; amounts in minor units of the base
// currency.
struct PaiementSaisi
{
    QString moyenCode{};
    qint64 montantMineur = 0;
    // A card receipt or transfer number.
    std::optional<QString> reference{};

    bool operator==(const PaiementSaisi &) const = default;
};

// One payment as booked on the sale: every cash entry becomes one booking.
struct PaiementImpute
{
    QString moyenCode{};
    qint64 montantMineur = 0;
    std::optional<QString> reference{};

    bool operator==(const PaiementImpute &) const = default;
};

// The member names are the codes of a sale refused for its payments.
enum class ProblemePaiement {
    // Nothing wrong and nothing due.
    aucun,
    moyenInconnu,
    montantInvalide,
    creditSansClient,
    nonEspecesDepasse,
    resteAPayer,
};

// The member's own name, "resteAPayer" for resteAPayer.
QString nomProbleme(ProblemePaiement probleme);

struct ResultatPaiement
{
    // The non-cash payments in entry order, then the cash one.
    std::vector<PaiementImpute> imputes{};
    qint64 monnaieRendueMineur = 0;
    qint64 resteMineur = 0;
    ProblemePaiement probleme = ProblemePaiement::aucun;

    bool operator==(const ResultatPaiement &) const = default;
};

// Splits the entries over totalMineur: cash is booked last and may exceed
// what is due (the excess is change), no other means may; credit needs a
// client; every means must be active. The first problem in entry order wins
// and leaves what was booked before it. Never throws.
ResultatPaiement repartirPaiement(bool avecClient, const QSet<QString> &moyensActifs,
    const std::vector<PaiementSaisi> &paiements, qint64 totalMineur);
