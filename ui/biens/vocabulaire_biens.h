#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <vector>

// How the property pages show a property's type and status.
namespace vocabulaire_biens {

// The label of a type key, the key itself when the list does not hold it.
QString libelleType(const QString &cle);

// The statuses the catalogue filters on, in the order of its chips.
const std::vector<QString> &statuts();
// The label of a status, the key itself for one the workstation does not know.
QString libelleStatut(const QString &statut);
// Grey for a status the workstation does not know.
QColor couleurStatut(const QString &statut);

// The drawing of a type: a storage box for "autre" and any unknown key.
QPixmap iconeType(const QString &cle, int taille, QColor couleur);
// The type's drawing in the status colour on a round ground of that colour.
QPixmap badge(const QString &type, const QString &statut, int taille);

} // namespace vocabulaire_biens
