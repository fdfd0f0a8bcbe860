#pragma once

#include <QString>

#include <array>
#include <utility>

// An employee's statuses in the order the pages offer them, with their labels.
inline constexpr std::array<std::pair<const char *, const char *>, 3> statutsEmploye{{
    {"actif", "Actif"},
    {"suspendu", "Suspendu"},
    {"parti", "Parti"},
}};

bool estStatutEmploye(const QString &statut);
// The label of a status; a status the server sent that has none is shown as stored.
QString libelleStatutEmploye(const QString &statut);
