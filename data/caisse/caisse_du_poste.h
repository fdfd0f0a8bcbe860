#pragma once

#include "data/base_de_donnees.h"
#include "data/tables/caisse.h"

// The till sessions and the current basket of this workstation.
class CaisseDuPoste
{
public:
    // The session whose status is "ouverte", or none; a second open session
    // fails the read, since every till operation relies on there being one.
    static std::optional<SessionCaisseLocale> sessionOuverte(BaseDeDonnees &base, const SessionsCaisseLocalesTable &sessions);
    // The closing of a session: "fermee", the moment, the cash declared and
    // expected, and their difference (negative when cash is missing); the
    // opening columns stay absent.
    static SessionsCaisseLocalesCompanion fermeture(const QDateTime &fermeeLe, qint64 declareMineur, qint64 attenduMineur);

    // The basket in ascending position.
    static Selection lignesPanier(const PanierLignesLocalesTable &lignes);
    // The parked baskets, oldest first.
    static Selection paniersEnAttente(const PaniersAttenteLocauxTable &paniers);
};
