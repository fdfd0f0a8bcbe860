/*
 * Converts the server's records of sales, lines, payments and reductions into rows of the
 * company-wide tables, selects the direct sales to show, and deletes the sales that are too old to
 * keep. The four conversions build and return companions from a DonneesServeur that the caller has
 * already set up. The three child records carry their sale's uuid in "vente_uuid", and the purge
 * relies on that link to find them. No state is held here between calls.
 */
#include "data/ventes/ventes_societe.h"

#include "data/donnees_serveur.h"
#include "data/limite_historique.h"
#include "data/ventes/ventes_ordre_insertion.h"


namespace {

constexpr qint64 ventesDirectesMax = 200;

} // namespace

VentesSocieteLocalesCompanion VentesSociete::venteDepuisServeur(const QString &uuid, const DonneesServeur &lu)
{
    // The server's key is "vendue_le" but the column is "vendu_le": the first is read from the
    // record, the second names the local column, so the two spellings must not be aligned. Absent
    // texts fall back to an empty number and "valide", and a missing rate to 1.0, which leaves a
    // multiplied amount unchanged.
    return {.uuid = uuid,
            .numero = lu.texteOuDefaut("numero", QString()),
            .magasinCode = lu.texte("code_magasin"),
            .userUuid = lu.texte("user_uuid"),
            .vendeurNom = lu.texte("vendeur_nom"),
            .clientUuid = lu.texte("client_uuid"),
            .deviseCode = lu.texte("devise_code"),
            .tauxDevise = lu.nombre("taux_devise").value_or(1.0),
            .montantHtMineur = lu.montant("montant_ht"),
            .montantTvaMineur = lu.montant("montant_tva"),
            .remiseMineur = lu.montant("remise"),
            .totalMineur = lu.montant("total_ttc"),
            .monnaieRendueMineur = lu.montant("monnaie_rendue"),
            .statut = lu.texteOuDefaut("statut", QStringLiteral("valide")),
            .typeCaisse = lu.texte("type_caisse"),
            .typeVente = lu.texte("type_vente"),
            .sessionUuid = lu.texte("session_uuid"),
            .contexteUuid = lu.texte("contexte_uuid"),
            .tableUuid = lu.texte("table_uuid"),
            .couverts = lu.nombreArrondiOptionnel("couverts"),
            .venduLe = lu.dateHeureSinonGardee("vendue_le", VentesSocieteLocalesTable::declaration(),
                                               QStringLiteral("vendu_le"), uuid),
            .annuleeLe = lu.dateHeure("annulee_le"),
            .motifAnnulation = lu.texte("motif_annulation"),
            .rowid = {}};
}

VenteLignesSocieteLocalesCompanion VentesSociete::ligneDepuisServeur(const QString &uuid,
                                                                     const DonneesServeur &lu)
{
    // The required columns go by position and the optional ones by name. The unit price and the
    // line total are read alike, so swapping them would still compile. Quantities are kept in
    // thousandths and the tax rate in hundredths: 1.5 becomes 1500, and 5.5 % becomes 550.
    return VenteLignesSocieteLocalesCompanion::insert(
        uuid, lu.texteOuDefaut("vente_uuid", QString()), lu.texteOuDefaut("libelle", QString()),
        lu.milliemes("quantite"), lu.montant("prix_unitaire"),
        lu.montant("total_ligne"),
        {.produitUuid = lu.texte("produit_uuid"),
         .codebarre = lu.texte("codebarre"),
         .remiseMineur = lu.montant("remise"),
         .tvaBp = lu.centiemes("tva_taux"),
         .coutUnitaireMineur = lu.montant("cout_unitaire"),
         .margeMineur = lu.montant("marge"),
         .typeLigne = lu.texteOuDefaut("type_ligne", QStringLiteral("normale")),
         .promotionUuid = lu.texte("promotion_uuid")});
}

VentePaiementsSocieteLocauxCompanion VentesSociete::paiementDepuisServeur(const QString &uuid,
                                                                          const DonneesServeur &lu)
{
    return VentePaiementsSocieteLocauxCompanion::insert(uuid, lu.texteOuDefaut("vente_uuid", QString()),
                                                        lu.texteOuDefaut("moyen_code", QString()),
                                                        lu.montant("montant"),
                                                        {.reference = lu.texte("reference")});
}

VenteReductionsSocieteLocalesCompanion VentesSociete::reductionDepuisServeur(const QString &uuid,
                                                                             const DonneesServeur &lu)
{
    return VenteReductionsSocieteLocalesCompanion::insert(uuid, lu.texteOuDefaut("vente_uuid", QString()),
                                                          lu.montant("montant"),
                                                          {.promotionUuid = lu.texte("promotion_uuid")});
}

Selection VentesSociete::ventesDirectes(const VentesSocieteLocalesTable &ventes)
{
    // Sales that share the same time are ordered by descending rowid, so the last inserted comes
    // first. Without that second key, the ones kept at the cut would be arbitrary among equals.
    return {.condition = ventes.typeCaisse().egal(QStringLiteral("directe")),
            .ordre = {ventes.venduLe().decroissant(), ordreInsertion(ventes, true)},
            .limite = ventesDirectesMax};
}

int VentesSociete::purger(BaseDeDonnees &base, const VentesSocieteLocalesTable &ventes,
                          const VenteLignesSocieteLocalesTable &lignes, const VentePaiementsSocieteLocauxTable &paiements,
                          const VenteReductionsSocieteLocalesTable &reductions, const QDateTime &maintenant)
{
    // The comparison is strict: a sale made exactly at the limit stays.
    const Condition anciennes = ventes.venduLe().inferieur(limiteHistorique(maintenant));
    // Gives "vente_uuid IN (SELECT uuid FROM sales WHERE sold before the limit)" for a child
    // table. The condition's SQL text is embedded as it is, so its arguments must travel with it.
    const auto deCesVentes = [&](const Colonne &venteUuid) {
        return Condition{venteUuid.sqlQualifie() + QStringLiteral(" IN (SELECT ") + ventes.uuid().sqlQualifie()
                             + QStringLiteral(" FROM ") + guillemetsSql(ventes.nomSql()) + QStringLiteral(" WHERE ")
                             + anciennes.sql + QLatin1Char(')'),
                         anciennes.arguments};
    };
    // One transaction, so that a failure between two deletions cannot leave a sale stripped of its
    // lines or payments.
    return base.transaction([&] {
        // The children go first, because the subquery finds them through the sales that are still
        // there. With the sales deleted first it would match nothing, and the children would
        // remain as orphans.
        base.supprimer(lignes, deCesVentes(lignes.venteUuid()));
        base.supprimer(paiements, deCesVentes(paiements.venteUuid()));
        base.supprimer(reductions, deCesVentes(reductions.venteUuid()));
        // Only this last count is returned; the child rows deleted above are not part of it.
        return base.supprimer(ventes, anciennes);
    });
}
