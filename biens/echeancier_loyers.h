#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

// The rent schedule a lease writes at once.
class EcheancierLoyers
{
public:
    // 12 without end; else the calendar months from the start month to the
    // end month, both counted, kept within 1 to 60.
    static int nombreEcheances(const QDate &debut, const std::optional<QDate> &fin);
    // The start date, then the due day (kept within 1 to 28) of each
    // following month.
    static QStringList datesEcheances(const QDate &debut, qint64 jour, int n);

    static constexpr qint64 jourMin = 1;
    static constexpr qint64 jourMax = 28;
};
