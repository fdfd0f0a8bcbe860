/*
 * Gives the till its reading rules and the values that close a session. Only the lookup of the
 * open session queries the database; the other methods build a partial row or a selection that the
 * caller then runs.
 */
#include "data/caisse/caisse_du_poste.h"

#include "data/ventes/ventes_ligne_unique.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "domain/calcul_monnaie.h"

std::optional<SessionCaisseLocale> CaisseDuPoste::sessionOuverte(BaseDeDonnees &base,
                                                                 const SessionsCaisseLocalesTable &sessions)
{
    return lireLigneUnique(base, sessions, sessions.statut().egal(texteDe(SessionCaisseLocaleStatut::ouverte)));
}

SessionsCaisseLocalesCompanion CaisseDuPoste::fermeture(const QDateTime &fermeeLe, qint64 declareMineur,
                                                        qint64 attenduMineur)
{
    // The difference is declared minus expected: 48000 against 50000 gives -2000. It is checked
    // because two extreme amounts can overflow a qint64, in which case the closing is refused.
    const auto ecart = CalculMonnaie::essayerDifference(declareMineur, attenduMineur);
    if (!ecart)
        throw DonneesException::ecritureRefusee(
            QStringLiteral("l'écart de clôture de %1 et %2 dépasse les montants représentables")
                .arg(declareMineur)
                .arg(attenduMineur));
    // Only the closing columns are set, so an update with this row leaves the opening ones alone.
    SessionsCaisseLocalesCompanion valeurs;
    valeurs.statut = texteDe(SessionCaisseLocaleStatut::fermee);
    valeurs.fermeeLe = fermeeLe;
    valeurs.declareMineur = declareMineur;
    valeurs.attenduMineur = attenduMineur;
    valeurs.ecartMineur = *ecart;
    return valeurs;
}

Selection CaisseDuPoste::lignesPanier(const PanierLignesLocalesTable &lignes)
{
    // Insertion order settles equal positions.
    return {.ordre = {lignes.ordre().croissant(), ordreInsertion(lignes)}};
}

Selection CaisseDuPoste::paniersEnAttente(const PaniersAttenteLocauxTable &paniers)
{
    return {.ordre = {paniers.creeLe().croissant(), ordreInsertion(paniers)}};
}
