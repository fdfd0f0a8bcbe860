#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A till session as the cash journal shows it: the company's copy when the
// server sent it back, else the workstation's own. Amounts in minor units.
struct SessionBrouillard
{
    QString uuid{};
    std::optional<QString> magasin{};
    // Known only from the company's copy.
    std::optional<QString> caissier{};
    QDateTime ouverteLe{};
    std::optional<QDateTime> fermeeLe{};
    bool ouverte = false;
    qint64 fondMineur = 0;
    std::optional<qint64> declareInitialMineur{};
    // The last approved correction, else the declared amount.
    std::optional<qint64> declareMineur{};
    std::optional<qint64> ecartInitialMineur{};
    std::optional<qint64> ecartMineur{};
    bool corrigee = false;
    qint64 nbVentes = 0;
    qint64 caMineur = 0;

    bool operator==(const SessionBrouillard &) const = default;
};
