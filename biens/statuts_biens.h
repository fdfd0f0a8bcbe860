#pragma once

#include <QString>

// The closed statuses of the interventions, as the server sends them: the
// other property records' statuses are declared with their tables.
namespace statuts_biens {

inline const QString interventionTerminee = QStringLiteral("terminee");
inline const QString interventionEffectuee = QStringLiteral("effectuee");
inline const QString interventionAnnulee = QStringLiteral("annulee");

} // namespace statuts_biens
