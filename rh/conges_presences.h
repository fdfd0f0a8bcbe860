#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <utility>

// Keys and their French labels, in the order the pages offer them. The
// server may store other keys: they are kept as they come and shown as
// stored.
using LibellesRh = std::span<const std::pair<const char *, const char *>>;

inline constexpr std::array<std::pair<const char *, const char *>, 5> typesConge{{
    {"annuel", "Congé annuel"},
    {"maladie", "Maladie"},
    {"maternite", "Maternité"},
    {"sans_solde", "Sans solde"},
    {"autre", "Autre"},
}};

inline constexpr std::array<std::pair<const char *, const char *>, 4> statutsConge{{
    {"demande", "En attente"},
    {"approuve", "Approuvé"},
    {"refuse", "Refusé"},
    {"annule", "Annulé"},
}};

inline constexpr std::array<std::pair<const char *, const char *>, 5> statutsPresence{{
    {"present", "Présent"},
    {"absent", "Absent"},
    {"retard", "En retard"},
    {"conge", "En congé"},
    {"repos", "Repos"},
}};

// The key itself when the table has no label for it.
QString libelleDe(LibellesRh libelles, const QString &cle);

// An employee's leave in the current year: days acquired (2.5 a month, so a
// half day may show), and the annual leave taken and still waiting.
struct SoldeConges
{
    double joursAcquis = 0;
    qint64 joursPris = 0;
    qint64 joursEnAttente = 0;

    bool operator==(const SoldeConges &) const = default;
};

// The days of an employee's attendance over a period, by state; rest days
// count nowhere.
struct ResumePresences
{
    qint64 presents = 0;
    qint64 retards = 0;
    qint64 absences = 0;
    qint64 joursConge = 0;

    bool operator==(const ResumePresences &) const = default;
};

// The months of today's year that accrue leave: from the hiring month when
// the employee was hired this year (else from January) to today's month,
// both counted whole; none for someone hired after today.
qint64 moisAcquis(const std::optional<QDate> &embauche, const QDate &aujourdhui);

// The day a new leave request starts on: today, or Monday when today is a
// Sunday.
QDate premierJourOuvrable(const QDate &aujourdhui);
