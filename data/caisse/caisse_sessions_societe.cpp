/*
 * Maps the server's till sessions to mirror rows and deletes the old ones that are no longer open.
 * The two are linked by the status and the opening moment, which the mapping writes and the purge
 * tests.
 */
#include "data/caisse/caisse_sessions_societe.h"

#include "data/donnees_serveur.h"
#include "data/limite_historique.h"

SessionsSocieteLocalesCompanion SessionsSociete::depuisServeur(const QString &uuid, const DonneesServeur &lu)
{
    // A session without a status is taken as open, which also keeps it out of the purge. The
    // closing amounts stay optional, as an open session has none yet.
    return {.uuid = uuid,
            .magasinCode = lu.texte("code_magasin"),
            .userUuid = lu.texte("user_uuid"),
            .caissierNom = lu.texte("caissier_nom"),
            .deviseCode = lu.texte("devise_code"),
            .fondInitialMineur = lu.montant("fond_initial"),
            .statut = lu.texteOuDefaut("statut", texteDe(SessionSocieteStatut::ouverte)),
            .ouverteLe = lu.dateHeureSinonGardee("ouverte_le", SessionsSocieteLocalesTable::declaration(),
                                                 QStringLiteral("ouverte_le"), uuid),
            .fermeeLe = lu.dateHeure("fermee_le"),
            .declareMineur = lu.montantOptionnel("montant_declare"),
            .attenduMineur = lu.montantOptionnel("montant_attendu"),
            .ecartMineur = lu.montantOptionnel("ecart"),
            .rowid = {}};
}

int SessionsSociete::purger(BaseDeDonnees &base, const SessionsSocieteLocalesTable &sessions, const QDateTime &maintenant)
{
    // Age is judged by the opening, not the closing: a session opened before the limit goes even
    // if it was closed recently.
    return base.supprimer(sessions, sessions.statut().different(texteDe(SessionSocieteStatut::ouverte))
                                        && sessions.ouverteLe().inferieur(limiteHistorique(maintenant)));
}
