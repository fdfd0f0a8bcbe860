#pragma once

#include <QDateTime>

// Where the company history a workstation keeps begins: midnight UTC of the
// same calendar day twelve months before; a day that month lacks (a 29
// February) rolls into the next month, as SQLite's own date arithmetic does.
// Every purge and every reader of the purged tables takes it from here.
QDateTime limiteHistorique(const QDateTime &maintenant);
