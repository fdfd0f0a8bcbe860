#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// What the kitchen gets of one batch of an order: where, which order and
// batch, when, which articles, for which waiter. Built on demand, never
// stored.
struct BonCuisine
{
    struct Ligne
    {
        QString libelle{};
        // Whole units.
        qint64 quantite = 0;

        bool operator==(const Ligne &) const = default;
    };

    // None while the server has not numbered the order.
    std::optional<QString> numero{};
    QString tableLibelle{};
    qint64 numeroLot = 1;
    std::vector<Ligne> lignes{};
    std::optional<QString> serveurNom{};
    QDateTime emisLe{};
    // The batch adds to an order the kitchen already has.
    bool ajout = false;

    bool operator==(const BonCuisine &) const = default;
};
