#pragma once

#include "data/app_database.h"

#include <QDateTime>

class ContexteCaisse;

// The receipt numbers of this workstation: store code, device code, YYMMDD
// and the day's counter, which every store of the device shares.
class CompteurTickets
{
public:
    explicit CompteurTickets(ContexteCaisse &contexte);

    // The counter on at least four digits, kept in the state keys. The
    // counter of a day this workstation has lost starts after the highest
    // number of that device and day the database holds.
    QString prochainNumero(const QString &magasinCode, const QDateTime &moment);

private:
    qint64 _plusHautCompteur(const QString &jour);

    AppDatabase &_db;
    const QString &_codeAppareil;
};
