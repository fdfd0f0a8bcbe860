/*
 * Gives the period chips their labels, turns a chosen period into its first and last day, and
 * writes those days as report parameters.
 */
#include "ui/rapports/periode_rapport.h"

const std::vector<std::pair<PeriodeRapport, QString>> &periodesRapport()
{
    // Built once and kept, so the returned reference stays valid.
    static const std::vector<std::pair<PeriodeRapport, QString>> periodes = {
        {PeriodeRapport::aujourdhui, QStringLiteral("Aujourd'hui")},
        {PeriodeRapport::sept, QStringLiteral("7 jours")},
        {PeriodeRapport::mois, QStringLiteral("Ce mois")},
        {PeriodeRapport::annee, QStringLiteral("Cette année")},
        {PeriodeRapport::perso, QStringLiteral("Personnalisée")},
    };
    return periodes;
}

PlageDates bornesPeriode(PeriodeRapport periode, QDate aujourdhui, const std::optional<PlageDates> &plage)
{
    switch (periode) {
    case PeriodeRapport::aujourdhui:
        return {aujourdhui, aujourdhui};
    case PeriodeRapport::sept:
        // Both ends count, hence six days back: on 10 March the range is 4 to 10 March, seven
        // days.
        return {aujourdhui.addDays(-6), aujourdhui};
    case PeriodeRapport::mois:
        // Ends today, not on the month's last day.
        return {QDate(aujourdhui.year(), aujourdhui.month(), 1), aujourdhui};
    case PeriodeRapport::annee:
        return {QDate(aujourdhui.year(), 1, 1), aujourdhui};
    case PeriodeRapport::perso:
        return plage.value_or(PlageDates{aujourdhui, aujourdhui});
    }
    return {aujourdhui, aujourdhui};
}

QString dateParametre(QDate date)
{
    // An invalid date gives an empty string.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
