/*
 * Copies the server's closing corrections into rows and reads them back, either as the ordered
 * steps of one session or as the approved amount of each session. Creation moments are kept as the
 * server's text, so the sorting compares texts.
 */
#include "data/caisse/caisse_regularisations.h"

#include "data/donnees_serveur.h"
#include "data/ventes/ventes_ordre_insertion.h"

RegularisationsHistoriqueLocalesCompanion RegularisationsHistorique::depuisServeur(const QString &uuid,
                                                                                  const DonneesServeur &lu)
{
    // The three required texts have no fallback: an entry without its session, correction or
    // action is refused. The amounts are optional, since a step may carry none.
    return RegularisationsHistoriqueLocalesCompanion::insert(
        uuid, lu.texteRequis("session_uuid"), lu.texteRequis("regularisation_uuid"), lu.texteRequis("action"),
        {.montantAvantMineur = lu.montantOptionnel("montant_avant"),
         .montantApresMineur = lu.montantOptionnel("montant_apres"),
         .ecartAvantMineur = lu.montantOptionnel("ecart_avant"),
         .ecartApresMineur = lu.montantOptionnel("ecart_apres"),
         .motif = lu.texte("motif"),
         .auteur = lu.texte("auteur"),
         .origine = lu.texte("origine"),
         .appareil = lu.texte("appareil"),
         .creeLe = lu.texte("created_at")});
}

Selection RegularisationsHistorique::historiqueDeSession(const RegularisationsHistoriqueLocalesTable &historique,
                                                         const QString &sessionUuid)
{
    return {.condition = historique.sessionUuid().egal(sessionUuid),
            .ordre = {historique.creeLe().croissant(), historique.uuid().croissant()}};
}

QHash<QString, qint64> RegularisationsHistorique::montantsApprouves(BaseDeDonnees &base,
                                                                    const RegularisationsHistoriqueLocalesTable &historique)
{
    // An approval without an amount is left out, so it does not hide an earlier one that has it,
    // and the amount can be dereferenced below.
    const Condition approuvees =
        historique.action().egal(QStringLiteral("approbation")) && historique.montantApresMineur().nonNul();
    const auto approbations = base.selectionner(
        historique, {.condition = approuvees, .ordre = {historique.creeLe().croissant(), ordreInsertion(historique)}});
    QHash<QString, qint64> montants;
    // Rows come oldest first and QHash::insert replaces the value of an existing key, so the
    // latest wins: approvals of 500 then 700 for one session leave 700. Reversing the sort would
    // keep the oldest.
    for (const auto &approbation : approbations)
        montants.insert(approbation.sessionUuid(), *approbation.montantApresMineur());
    return montants;
}
