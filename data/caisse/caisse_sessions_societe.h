#pragma once

#include "data/base_de_donnees.h"
#include "data/tables/caisse_societe.h"

class DonneesServeur;

// The company-wide mirror of the till sessions: the server's records as the
// pull writes them, and the purge of old closed sessions.
class SessionsSociete
{
public:
    // Every column present, with the table's fallbacks applied here.
    static SessionsSocieteLocalesCompanion depuisServeur(const QString &uuid, const DonneesServeur &lu);

    // The sessions opened before limiteHistorique whose status is not "ouverte": an
    // open session is never purged. Returns the number deleted.
    static int purger(BaseDeDonnees &base, const SessionsSocieteLocalesTable &sessions, const QDateTime &maintenant);
};
