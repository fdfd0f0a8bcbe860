#pragma once

#include <QColor>
#include <QString>

// How the room shows a table's state: its label on the cards, the actions
// sheet and the state chooser, its colour on the cards. A state the room
// does not know shows its own code, in grey.
namespace etats_table {

QString libelle(const QString &statut);
QColor couleur(const QString &statut);

} // namespace etats_table
