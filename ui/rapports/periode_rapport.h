#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The periods of a report's period bar, in the order of their chips.
enum class PeriodeRapport { aujourdhui, sept, mois, annee, perso };

struct PlageDates
{
    QDate debut;
    QDate fin;
    bool operator==(const PlageDates &) const = default;
};

// Each period with its chip label, in chip order.
const std::vector<std::pair<PeriodeRapport, QString>> &periodesRapport();

// The first and last day of periode on the day aujourdhui; the custom period
// without a chosen range is today alone.
PlageDates bornesPeriode(PeriodeRapport periode, QDate aujourdhui, const std::optional<PlageDates> &plage);

// YYYY-MM-DD, as the report parameters are sent.
QString dateParametre(QDate date);
