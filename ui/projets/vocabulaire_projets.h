#pragma once

#include <QColor>
#include <QString>

#include <utility>
#include <vector>

class AppDatabase;
class QWidget;

// How the project and task pages name and colour statuses and priorities,
// and who the users are.
namespace vocabulaire_projets {

// Key and label, in the order the pages list them.
using Valeurs = std::vector<std::pair<QString, QString>>;
const Valeurs &statutsProjet();
const Valeurs &statutsTache();
const Valeurs &priorites();
// The label of a key, the key itself for one the workstation does not know.
QString libelle(const Valeurs &valeurs, const QString &cle);

QColor couleurProjet(const QString &statut);
QColor couleurTache(const QString &statut);
QColor couleurPriorite(const QString &priorite);

// User uuid and display name, in the table's order; the signed-in user is
// added when the table does not hold him, under his stored name or "Moi".
using Noms = std::vector<std::pair<QString, QString>>;
Noms nomsUtilisateurs(AppDatabase &db);
// The name of uuid, empty when the list does not hold it.
QString nomDe(const Noms &noms, const QString &uuid);

// A thin bar filled to fraction (held between 0 and 1) in couleur, on a 15 %
// tint of tint.
QWidget *barre(double fraction, QColor couleur, QColor teinte, int hauteur);

} // namespace vocabulaire_projets
