#pragma once

#include <QString>

#include <optional>

class QDate;
class QDateTime;
class QTime;

// How numbers, dates and times are written for a French reader: decimal
// comma, digit groups of three separated by U+202F, "28/12/2026" and
// "11:30". What is stored or sent keeps its machine form.
class FormatFr
{
public:
    FormatFr() = delete;

    // "1 500", "-12 000".
    static QString entier(qint64 n);
    // A count of 10^-decimales with its groups and a decimal comma, trailing
    // zeros dropped down to `minimum` decimals: (8550, 2) gives "85,5",
    // (200, 2, 1) "2,0", (150000, 2, 2) "1 500,00".
    static QString decimal(qint64 valeur, int decimales, int minimum = 0);
    // A real rounded to at most `decimales` decimals and written as decimal
    // does: (12.5, 1) "12,5", (0.0015245, 7) "0,0015245", (30, 1, 1) "30,0";
    // empty for NaN and infinities.
    static QString reel(double valeur, int decimales, int minimum = 0);

    // A count with the words agreed with it, as French does: singular for
    // 0 and 1, plural from 2 on: (1, "vente") "1 vente", (1500, "vente")
    // "1 500 ventes", (2, "jour ouvrable", "jours ouvrables"). The plural
    // is the singular and an "s" unless given.
    static QString nombre(qint64 n, const QString &singulier, const QString &pluriel = {});
    // The words alone, agreed with n as nombre does.
    static QString accord(qint64 n, const QString &singulier, const QString &pluriel = {});

    static QString date(const QDate &jour);
    static QString heure(const QTime &heure);
    // In local time: "28/12/2026 11:30".
    static QString dateHeure(const QDateTime &moment);
    // An ISO-8601 date or date-time text as a date; empty for none or a text
    // that reads as no date.
    static QString dateIso(const std::optional<QString> &texte);
};
