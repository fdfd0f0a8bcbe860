#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the lease form gives to let a property. Amounts in minor units; the
// due day is the day of the month of every instalment after the first.
struct LocationSaisie
{
    QString bienUuid;
    QString clientUuid;
    QDate debut;
    // None for a lease without end.
    std::optional<QDate> fin{};
    qint64 loyerMineur = 0;
    qint64 chargesMineur = 0;
    qint64 depotMineur = 0;
    qint64 jourEcheance = 5;
    std::optional<QString> chauffeurUuid{};
    std::optional<QString> notes{};
};
