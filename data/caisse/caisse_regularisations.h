#pragma once

#include "data/base_de_donnees.h"
#include "data/tables/caisse_regularisations.h"

#include <QHash>

class DonneesServeur;

// The history of closing corrections, as the pull copies it and the till
// reads it. A deletion that the server sends for it changes nothing.
class RegularisationsHistorique
{
public:
    // One entry of the server's "regularisations_historique", with its
    // thirteen columns present: uuid is the change's identifier. Refused
    // ("valeur_serveur_invalide") when "session_uuid", "regularisation_uuid"
    // or "action" is missing or not a text.
    static RegularisationsHistoriqueLocalesCompanion depuisServeur(const QString &uuid, const DonneesServeur &lu);

    // The steps of one session, by creation text then uuid.
    static Selection historiqueDeSession(const RegularisationsHistoriqueLocalesTable &historique,
                                         const QString &sessionUuid);
    // By session, the amount of its latest approval that carries one: latest
    // by creation text, then by arrival.
    static QHash<QString, qint64> montantsApprouves(BaseDeDonnees &base,
                                                    const RegularisationsHistoriqueLocalesTable &historique);
};
