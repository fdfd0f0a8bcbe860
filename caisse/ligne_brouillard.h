#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// One payment of a sale in the cash journal.
struct PaiementBrouillard
{
    qint64 montantMineur = 0;
    QString moyen{};

    bool operator==(const PaiementBrouillard &) const = default;
};

// One valid sale of a session in the cash journal, with every payment.
struct LigneBrouillard
{
    QDateTime quand{};
    // "Vente " and the receipt number.
    QString libelle{};
    std::vector<PaiementBrouillard> paiements{};
    // Only the payments whose means is "especes".
    qint64 especesMineur = 0;
    qint64 totalMineur = 0;

    bool operator==(const LigneBrouillard &) const = default;
};
