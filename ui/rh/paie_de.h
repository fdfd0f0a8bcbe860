#pragma once

#include <QColor>
#include <QHash>
#include <QString>

class AppDatabase;
class Pastille;
class PaieService;
class SessionController;

// The open company's payroll service; it exists whenever a company is open,
// the only time the payroll pages are shown. Its operations run through
// executer(), which shows its refusals in red.
PaieService &paieDe(SessionController &session);

// A payslip's status colour: orange for a draft and any status the
// workstation does not know, blue once validated, green once paid.
QColor couleurStatutBulletin(const QString &statut);
Pastille *pastilleStatutBulletin(const QString &statut);
// Every employee's full name by uuid.
QHash<QString, QString> nomsEmployes(AppDatabase &db);
