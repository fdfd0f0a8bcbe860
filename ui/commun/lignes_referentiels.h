#pragma once

#include "socle/widgets/icones.h"

#include <QPixmap>
#include <QString>

#include <vector>

class Interrupteur;
class LigneCompte;
class QToolButton;
class QWidget;

// The parts the three reference-list pages build their lines from.
namespace lignes_referentiels {

// A line whose leading place shows the waiting badge while its record waits
// for the server, else its icon (when it has one); the title is struck
// through when the record is inactive.
LigneCompte *ligne(const QPixmap &icone, const QString &titre, const QString &sousTitre, bool actif,
                   bool enAttente);
// The "actif" switch, showing the record's flag.
Interrupteur *interrupteur(bool actif, bool modifiable);
// A small icon button of a line.
QToolButton *bouton(const QString &nom, icones::Forme forme, const QString &infobulle);
// The lines one under the other with thin dividers between them, and room
// under the last one for a floating button.
QWidget *liste(const std::vector<QWidget *> &lignes);

} // namespace lignes_referentiels
