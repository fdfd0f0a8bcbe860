#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// How the follow-up pages show a kind of line and its status.
namespace vocabulaire_suivi {

// The key itself for a kind the workstation does not know.
QString libelleGenre(const QString &genre);
// An unknown status shows its key in orange.
QString libelleStatut(const QString &statut);
QColor couleurStatut(const QString &statut);
// A tool, banknotes or a calendar.
QPixmap iconeGenre(const QString &genre, int taille, QColor couleur);

} // namespace vocabulaire_suivi
