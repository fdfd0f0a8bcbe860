#pragma once

#include "socle/widgets/icones.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class Pastille;
class QToolButton;
class RhService;
class SessionController;

// The open company's HR service; it exists whenever a company is open, the
// only time the HR pages are shown. The HR pages run its operations through
// executer(), which shows its refusals in red.
RhService &rhDe(SessionController &session);

// An employee's status colour: green while active, orange while suspended,
// grey for a leaver and for a status the server sent that the workstation
// does not know.
QColor couleurStatutEmploye(const QString &statut);
// The status chip: its label, or the status as stored, in its colour.
Pastille *pastilleStatutEmploye(const QString &statut);
// The round avatar of an employee: the name's first letter, in capitals and
// bold ("?" for an empty name), in the status colour on a tint of it.
QPixmap avatarEmploye(const QString &nom, const QString &statut, int taille);
// The day's or month's step arrow, in navy.
QToolButton *flechePeriode(const char *nom, icones::Forme forme, const char *infobulle);
