/*
 * Turns the server's loyalty records into rows ready to be written, and describes the queries that
 * read those rows back. The conversions receive a DonneesServeur that is already built, so the
 * forms a value may take are decided there, while the fallback for a missing key is chosen here. A
 * refusal leaves as a DonneesException before the row exists. The selections carry only a
 * condition, an order and a limit, and end their order with the insertion order to settle equal
 * keys.
 */
#include "data/fidelite/fidelite_programme.h"

#include "data/donnees_serveur.h"
#include "data/ventes/ventes_ordre_insertion.h"

namespace {

// Applied after the newest-first order of mouvementsDuClient, so with 51 movements it is the last
// in that order that is left out.
constexpr qint64 mouvementsMax = 50;

} // namespace

ParametresFideliteLocauxCompanion ProgrammeFidelite::parametresDepuisServeur(const QString &uuid,
                                                                             const DonneesServeur &lu)
{
    // The amount has no explicit fallback because montant already counts an absent key as 0. A
    // fraction in "points_fixe_par_vente", such as 1.5, refuses the whole record.
    return ParametresFideliteLocauxCompanion::insert(
        uuid, {.actif = lu.fauxSaufVrai("actif"),
               .modeGain = lu.texteOuDefaut("mode_gain", QStringLiteral("fixe")),
               .pointsFixeParVente = lu.entier("points_fixe_par_vente", 1),
               .montantParPointMineur = lu.montant("montant_par_point")});
}

PaliersFideliteLocauxCompanion ProgrammeFidelite::palierDepuisServeur(const QString &uuid,
                                                                      const DonneesServeur &lu)
{
    // Read before the row is built, since it is stored and also decides the scale of "valeur".
    const QString type = lu.texteOuDefaut("type_recompense", QString());
    // The same number can be stored differently by kind. With a base currency of 0 decimals, 12.5
    // becomes 1250 for "reduction_pourcentage" but 13 as an amount, so a reader of valeur must
    // look at the type first.
    return PaliersFideliteLocauxCompanion::insert(
        uuid, lu.texteOuDefaut("libelle", QString()), lu.entier("seuil_points", 1), type,
        {.valeur = type == QLatin1String("reduction_pourcentage") ? lu.centiemesOptionnels("valeur")
                                                                  : lu.montantOptionnel("valeur"),
         .produitOffertUuid = lu.texte("produit_offert_uuid"),
         .statut = lu.texteOuDefaut("statut", texteDe(PalierFideliteLocalStatut::ac))});
}

ClientRecompensesLocalesCompanion ProgrammeFidelite::recompenseDepuisServeur(const QString &uuid,
                                                                             const DonneesServeur &lu)
{
    // A missing customer or tier does not refuse the record: the row then holds an empty text,
    // which no real uuid matches.
    return ClientRecompensesLocalesCompanion::insert(
        uuid, lu.texteOuDefaut("client_uuid", QString()), lu.texteOuDefaut("palier_uuid", QString()),
        {.statut = lu.texteOuDefaut("statut", texteDe(ClientRecompenseLocaleStatut::disponible)),
         .dateObtention = lu.texte("date_obtention"),
         .dateUtilisation = lu.texte("date_utilisation")});
}

MouvementsPointsLocauxCompanion ProgrammeFidelite::mouvementDepuisServeur(const QString &uuid,
                                                                          const DonneesServeur &lu)
{
    // The balances before and after are stored as the server sent them; they are not checked
    // against the points.
    return MouvementsPointsLocauxCompanion::insert(
        uuid, lu.texteOuDefaut("client_uuid", QString()), lu.entier("points", 0),
        lu.entier("points_avant", 0), lu.entier("points_apres", 0),
        lu.texteOuDefaut("type", QStringLiteral("gain")), {.creeLe = lu.texte("cree_le")});
}

Selection ProgrammeFidelite::paliers(const PaliersFideliteLocauxTable &paliers)
{
    return {.ordre = {paliers.seuilPoints().croissant(), ordreInsertion(paliers)}};
}

Selection ProgrammeFidelite::palierSuivant(const PaliersFideliteLocauxTable &paliers, qint64 solde)
{
    // The comparison is strict: with active tiers at 100 and 200 and a balance of 100, the tier at
    // 200 is returned. The limit of 1 relies on the ascending order to pick the nearest one.
    return {.condition = paliers.statut().egal(texteDe(PalierFideliteLocalStatut::ac)) && paliers.seuilPoints().superieur(solde),
            .ordre = {paliers.seuilPoints().croissant(), ordreInsertion(paliers)},
            .limite = 1};
}

Selection ProgrammeFidelite::recompensesDuClient(const ClientRecompensesLocalesTable &recompenses,
                                                 const QString &clientUuid)
{
    return {.condition = recompenses.clientUuid().egal(clientUuid),
            .ordre = {recompenses.dateObtention().decroissant(), ordreInsertion(recompenses, true)}};
}

Selection ProgrammeFidelite::mouvementsDuClient(const MouvementsPointsLocauxTable &mouvements, const QString &clientUuid)
{
    return {.condition = mouvements.clientUuid().egal(clientUuid),
            .ordre = {mouvements.creeLe().decroissant(), ordreInsertion(mouvements, true)},
            .limite = mouvementsMax};
}
