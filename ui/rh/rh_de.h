#pragma once

#include <QColor>
#include <QString>

class Pastille;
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
