#pragma once

#include <QString>

#include <optional>

// One amount a customer still owes: an invoice, a credit sale, a rent
// instalment or the balance of a property sale.
struct Impaye
{
    std::optional<QString> clientUuid{};
    // "Client" when no name is known.
    QString client{};
    std::optional<QString> telephone{};
    // What is owed, as the reminder text writes it.
    QString libelle{};
    qint64 resteMineur = 0;
    // YYYY-MM-DD.
    std::optional<QString> echeance{};
    // The invoice, for an invoice only.
    std::optional<QString> documentUuid{};
    // Negative for a date still to come; 0 without a date.
    qint64 joursRetard = 0;
};
