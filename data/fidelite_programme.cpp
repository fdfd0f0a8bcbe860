/*
 * Builds loyalty rows straight from the server's JSON, and describes the queries over the stored
 * rows. Each conversion wraps the JSON and the numeric conversions in a LecteurServeur of its own,
 * then reads the keys one by one as optional values. Where a column needs a fallback, value_or
 * supplies it on the spot; elsewhere the optional goes into the row as it is. The selections share
 * no state with the conversions: they take the table, and where needed a customer or a balance,
 * and return a condition, an order and a limit.
 */
#include "fidelite_programme.h"

#include "ventes_lecteur_serveur.h"
#include "ventes_ordre_insertion.h"

namespace {

// Percentages keep two decimals whatever the base currency uses: 12.5 × 10^2 gives 1250.
constexpr int puissancePourcentage = 2;
// Keeps a customer's history short however many movements are stored; the order in
// mouvementsDuClient decides which ones remain.
constexpr qint64 mouvementsMax = 50;

} // namespace

ParametresFideliteLocauxCompanion ProgrammeFidelite::parametresDepuisServeur(const QString &uuid,
                                                                             const nlohmann::ordered_json &donnees,
                                                                             const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // value_or steps in only when the reader returns no value, so a 0 that was read for
    // "points_fixe_par_vente" stays 0, while a missing one becomes 1.
    return ParametresFideliteLocauxCompanion::insert(
        uuid, {.actif = lu.drapeau("actif", false),
               .modeGain = lu.texte("mode_gain").value_or(QStringLiteral("fixe")),
               .pointsFixeParVente = lu.partieEntiere("points_fixe_par_vente").value_or(1),
               .montantParPointMineur = lu.montant("montant_par_point").value_or(0)});
}

PaliersFideliteLocauxCompanion ProgrammeFidelite::palierDepuisServeur(const QString &uuid,
                                                                      const nlohmann::ordered_json &donnees,
                                                                      const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // Held in a local because it is used twice: as the stored type and to choose how "valeur" is
    // read.
    const QString type = lu.texte("type_recompense").value_or(QString());
    // Only the exact text "reduction_pourcentage" selects the percentage scale; an unknown or
    // empty type falls to the currency's scale. Neither branch has a fallback, so a reward without
    // a value stays distinct from one worth 0.
    return PaliersFideliteLocauxCompanion::insert(
        uuid, lu.texte("libelle").value_or(QString()), lu.partieEntiere("seuil_points").value_or(1), type,
        {.valeur = type == QLatin1String("reduction_pourcentage") ? lu.decimal("valeur", puissancePourcentage)
                                                                  : lu.montant("valeur"),
         .produitOffertUuid = lu.texte("produit_offert_uuid"),
         .statut = lu.texte("statut").value_or(QStringLiteral("ac"))});
}

ClientRecompensesLocalesCompanion ProgrammeFidelite::recompenseDepuisServeur(const QString &uuid,
                                                                             const nlohmann::ordered_json &donnees,
                                                                             const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // Missing uuids become empty texts rather than stopping the conversion, whereas the two dates
    // have no fallback and may stay unset.
    return ClientRecompensesLocalesCompanion::insert(
        uuid, lu.texte("client_uuid").value_or(QString()), lu.texte("palier_uuid").value_or(QString()),
        {.statut = lu.texte("statut").value_or(QStringLiteral("disponible")),
         .dateObtention = lu.texte("date_obtention"),
         .dateUtilisation = lu.texte("date_utilisation")});
}

MouvementsPointsLocauxCompanion ProgrammeFidelite::mouvementDepuisServeur(const QString &uuid,
                                                                          const nlohmann::ordered_json &donnees,
                                                                          const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // Each count falls back to 0 on its own, so a movement can carry points while its balances
    // read 0. A missing type counts as "gain".
    return MouvementsPointsLocauxCompanion::insert(
        uuid, lu.texte("client_uuid").value_or(QString()), lu.partieEntiere("points").value_or(0),
        lu.partieEntiere("points_avant").value_or(0), lu.partieEntiere("points_apres").value_or(0),
        lu.texte("type").value_or(QStringLiteral("gain")), {.creeLe = lu.texte("cree_le")});
}

Selection ProgrammeFidelite::paliers(const PaliersFideliteLocauxTable &paliers)
{
    return {.ordre = {paliers.seuilPoints().croissant(), ordreInsertion(paliers)}};
}

Selection ProgrammeFidelite::palierSuivant(const PaliersFideliteLocauxTable &paliers, qint64 solde)
{
    // Both conditions must hold, so an inactive tier is skipped even when it is the nearest. With
    // active tiers at 50, 100 and 200, a balance of 100 gives 200, and a balance of 200 gives no
    // row.
    return {.condition = paliers.statut().egal(QStringLiteral("ac")) && paliers.seuilPoints().superieur(solde),
            .ordre = {paliers.seuilPoints().croissant(), ordreInsertion(paliers)},
            .limite = 1};
}

Selection ProgrammeFidelite::recompensesDuClient(const ClientRecompensesLocalesTable &recompenses,
                                                 const QString &clientUuid)
{
    // The dates are compared as stored, so newest first holds as long as the server writes them in
    // one sortable format.
    return {.condition = recompenses.clientUuid().egal(clientUuid),
            .ordre = {recompenses.dateObtention().decroissant(), ordreInsertion(recompenses, true)}};
}

Selection ProgrammeFidelite::mouvementsDuClient(const MouvementsPointsLocauxTable &mouvements, const QString &clientUuid)
{
    // The order matters to the result and not just to its display, since the limit cuts whatever
    // comes after the first 50 rows.
    return {.condition = mouvements.clientUuid().egal(clientUuid),
            .ordre = {mouvements.creeLe().decroissant(), ordreInsertion(mouvements, true)},
            .limite = mouvementsMax};
}
