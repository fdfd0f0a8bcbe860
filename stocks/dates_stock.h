#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The day of a text written as an ISO-8601 date, or of an ISO-8601
// date-time in local time (a date-time without zone is local already).
std::optional<QDate> jourIso(const QString &texte);
// An ISO-8601 date-time, local when it carries no zone; its fraction of a
// second may hold more digits than the milliseconds kept.
std::optional<QDateTime> momentIso(const QString &texte);
// The moment as local time without zone, to the millisecond: the form the
// stock's dates of creation and validation take.
QString momentLocal(const QDateTime &moment);
// The local calendar day of the moment as YYYY-MM-DD.
QString jourLocal(const QDateTime &moment);
