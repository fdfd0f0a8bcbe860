/*
 * Builds the company-wide sales rows from the raw JSON of the server's records, selects the direct
 * sales, and purges sales beyond a twelve-month limit. Each conversion wraps its record in a
 * short-lived LecteurServeur, which refuses malformed data by throwing, so no companion comes out
 * of a refused record. The fallbacks for absent values are chosen here, column by column, and not
 * in the reader. The purge finds child rows through their sale's uuid.
 */
#include "ventes_societe.h"

#include "ventes_lecteur_serveur.h"
#include "ventes_ordre_insertion.h"

#include <QTimeZone>

namespace {

// Powers of ten handed to the decimal conversion: a quantity of 2.5 is kept as 2500.
constexpr int puissanceQuantite = 3;
// A rate of 5.5 % is kept as 550.
constexpr int puissancePourcentage = 2;
// No scaling, only rounding to a whole number: 2.5 becomes 3.
constexpr int puissanceUnite = 0;
constexpr qint64 ventesDirectesMax = 200;

} // namespace

VentesSocieteLocalesCompanion VentesSociete::venteDepuisServeur(const QString &uuid, const nlohmann::ordered_json &donnees,
                                                                const ConversionsServeur &conversions)
{
    // The reader keeps references to both arguments, which is fine for a local that ends with the
    // call.
    const LecteurServeur lu(donnees, conversions);
    // Absent amounts become 0, while "couverts" and the optional texts stay null, so that "not
    // given" remains distinct from zero there. A "vendue_le" that cannot be read takes the moment
    // of the write, and that date then decides the sale's place in the list and when it is purged.
    return VentesSocieteLocalesCompanion::insert(
        uuid, lu.texte("numero").value_or(QString()), lu.montant("total_ttc").value_or(0),
        lu.dateHeureOuMaintenant("vendue_le"),
        {.magasinCode = lu.texte("code_magasin"),
         .userUuid = lu.texte("user_uuid"),
         .vendeurNom = lu.texte("vendeur_nom"),
         .clientUuid = lu.texte("client_uuid"),
         .deviseCode = lu.texte("devise_code"),
         .tauxDevise = lu.reel("taux_devise").value_or(1.0),
         .montantHtMineur = lu.montant("montant_ht").value_or(0),
         .montantTvaMineur = lu.montant("montant_tva").value_or(0),
         .remiseMineur = lu.montant("remise").value_or(0),
         .monnaieRendueMineur = lu.montant("monnaie_rendue").value_or(0),
         .statut = lu.texte("statut").value_or(QStringLiteral("valide")),
         .typeCaisse = lu.texte("type_caisse"),
         .typeVente = lu.texte("type_vente"),
         .sessionUuid = lu.texte("session_uuid"),
         .contexteUuid = lu.texte("contexte_uuid"),
         .tableUuid = lu.texte("table_uuid"),
         .couverts = lu.decimal("couverts", puissanceUnite),
         .annuleeLe = lu.dateHeure("annulee_le"),
         .motifAnnulation = lu.texte("motif_annulation")});
}

VenteLignesSocieteLocalesCompanion VentesSociete::ligneDepuisServeur(const QString &uuid,
                                                                     const nlohmann::ordered_json &donnees,
                                                                     const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // Required columns are passed in the order the companion expects, and several share a type:
    // quantity, unit price and line total can be swapped without a compile error. An absent
    // "vente_uuid" gives an empty text, but one of another JSON kind throws.
    return VenteLignesSocieteLocalesCompanion::insert(
        uuid, lu.texte("vente_uuid").value_or(QString()), lu.texte("libelle").value_or(QString()),
        lu.decimal("quantite", puissanceQuantite).value_or(0), lu.montant("prix_unitaire").value_or(0),
        lu.montant("total_ligne").value_or(0),
        {.produitUuid = lu.texte("produit_uuid"),
         .codebarre = lu.texte("codebarre"),
         .remiseMineur = lu.montant("remise").value_or(0),
         .tvaBp = lu.decimal("tva_taux", puissancePourcentage).value_or(0),
         .coutUnitaireMineur = lu.montant("cout_unitaire").value_or(0),
         .margeMineur = lu.montant("marge").value_or(0),
         .typeLigne = lu.texte("type_ligne").value_or(QStringLiteral("normale")),
         .promotionUuid = lu.texte("promotion_uuid")});
}

VentePaiementsSocieteLocauxCompanion VentesSociete::paiementDepuisServeur(const QString &uuid,
                                                                          const nlohmann::ordered_json &donnees,
                                                                          const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // A payment without an amount is stored as 0, while a missing reference stays null.
    return VentePaiementsSocieteLocauxCompanion::insert(uuid, lu.texte("vente_uuid").value_or(QString()),
                                                        lu.texte("moyen_code").value_or(QString()),
                                                        lu.montant("montant").value_or(0),
                                                        {.reference = lu.texte("reference")});
}

VenteReductionsSocieteLocalesCompanion VentesSociete::reductionDepuisServeur(const QString &uuid,
                                                                             const nlohmann::ordered_json &donnees,
                                                                             const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    return VenteReductionsSocieteLocalesCompanion::insert(uuid, lu.texte("vente_uuid").value_or(QString()),
                                                          lu.montant("montant").value_or(0),
                                                          {.promotionUuid = lu.texte("promotion_uuid")});
}

Selection VentesSociete::ventesDirectes(const VentesSocieteLocalesTable &ventes)
{
    // The rowid settles ties between sales of the same time, which keeps the order and the cut at
    // the maximum stable.
    return {.condition = ventes.typeCaisse().egal(QStringLiteral("directe")),
            .ordre = {ventes.venduLe().decroissant(), ordreInsertion(ventes, true)},
            .limite = ventesDirectesMax};
}

QDateTime VentesSociete::limitePurge(const QDateTime &maintenant)
{
    // The date is taken after the conversion to UTC, so the limit does not depend on the
    // workstation's time zone: 16 May 2024 at 01:30 +02:00 is still 15 May in UTC, and gives 15
    // May 2023 at 00:00 UTC. It moves once a day, at midnight UTC. A day that does not exist falls
    // back to the month's last one: 29 February 2024 gives 28 February 2023.
    return QDateTime(maintenant.toUTC().date().addMonths(-12), QTime(0, 0), QTimeZone::utc());
}

int VentesSociete::purger(BaseDeDonnees &base, const VentesSocieteLocalesTable &ventes,
                          const VenteLignesSocieteLocalesTable &lignes, const VentePaiementsSocieteLocauxTable &paiements,
                          const VenteReductionsSocieteLocalesTable &reductions, const QDateTime &maintenant)
{
    // Strictly before the limit: a sale made at that very midnight is kept.
    const Condition anciennes = ventes.venduLe().inferieur(limitePurge(maintenant));
    // Selects the rows of a child table whose sale matches the condition above. The arguments are
    // copied along with the SQL because the subquery repeats that condition's text.
    const auto deCesVentes = [&](const Colonne &venteUuid) {
        return Condition{venteUuid.sqlQualifie() + QStringLiteral(" IN (SELECT ") + ventes.uuid().sqlQualifie()
                             + QStringLiteral(" FROM ") + guillemetsSql(ventes.nomSql()) + QStringLiteral(" WHERE ")
                             + anciennes.sql + QLatin1Char(')'),
                         anciennes.arguments};
    };
    return base.transaction([&] {
        // The three child tables must be emptied before the sales: the subquery reads the sales
        // table, and would find no uuid once those rows were gone.
        base.supprimer(lignes, deCesVentes(lignes.venteUuid()));
        base.supprimer(paiements, deCesVentes(paiements.venteUuid()));
        base.supprimer(reductions, deCesVentes(reductions.venteUuid()));
        // The lambda's result passes through the transaction to the caller: the number of sales,
        // without their children.
        return base.supprimer(ventes, anciennes);
    });
}
