#pragma once

#include <QColor>
#include <QString>

// How the leave and attendance pages show their values.
namespace affichage_conges {

// Green approved, red refused, grey cancelled, orange for anything else
// (a leave still asked for).
QColor couleurConge(const QString &statut);
// Green present, orange late, red absent, blue on leave, grey for anything
// else (a rest day).
QColor couleurPresence(const QString &statut);

} // namespace affichage_conges
