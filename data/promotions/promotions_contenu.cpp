/*
 * Describes the reads of promotions and their rows, and carries out the two writes that touch a
 * promotion's content. The read functions only build a Selection, a condition and an order that
 * the caller runs, and need no database. The writes take the database and group their statements
 * in one transaction. Where an order is given it ends with the insertion order, so that equal rows
 * always come out the same way.
 */
#include "data/promotions/promotions_contenu.h"

#include "data/ventes/ventes_ordre_insertion.h"

namespace {

// One template serves both product lines and conditions, since it needs only promotionUuid() and
// toString(). It throws at the first row of another promotion; an empty list passes.
template<class Ligne>
void verifierAppartenance(const std::vector<Ligne> &lignes, const QString &promotionUuid)
{
    for (const auto &ligne : lignes) {
        if (ligne.promotionUuid() != promotionUuid)
            throw DonneesException::ecritureRefusee(QStringLiteral("%1 n'appartient pas à la promotion %2")
                                                        .arg(ligne.toString(), promotionUuid));
    }
}

// A promotion being modified is not its own rival.
Condition sauf(const PromotionsLocalesTable &promotions, const std::optional<QString> &uuidExclu, Condition condition)
{
    // With no uuid to leave out, the condition goes back unchanged and every matching promotion
    // counts.
    if (!uuidExclu)
        return condition;
    return condition && promotions.uuid().different(*uuidExclu);
}

} // namespace

// SQLite sorts a null number before every text, and after every text when
// descending; equal numbers and titles keep the order written.
Selection PromotionsContenu::promotionsActives(const PromotionsLocalesTable &promotions)
{
    return {.condition = promotions.statut().egal(texteDe(PromotionLocaleStatut::actif)),
            .ordre = {promotions.numero().croissant(), promotions.titre().croissant(), ordreInsertion(promotions)}};
}

Selection PromotionsContenu::liste(const PromotionsLocalesTable &promotions)
{
    // Only the number descends: two promotions without a number both come last, and between them
    // the titles still ascend.
    return {.ordre = {promotions.numero().decroissant(), promotions.titre().croissant(), ordreInsertion(promotions)}};
}

Selection PromotionsContenu::enOrdreEcrit(const Table &table)
{
    return {.ordre = {ordreInsertion(table)}};
}

Selection PromotionsContenu::produitsDe(const PromotionProduitsLocauxTable &produits, const QString &promotionUuid)
{
    // remplacerContenu inserts its list from front to back, so this order gives the lines back as
    // the caller had arranged them.
    return {.condition = produits.promotionUuid().egal(promotionUuid), .ordre = {ordreInsertion(produits)}};
}

Selection PromotionsContenu::conditionsDe(const PromotionConditionsLocalesTable &conditions, const QString &promotionUuid)
{
    return {.condition = conditions.promotionUuid().egal(promotionUuid), .ordre = {ordreInsertion(conditions)}};
}

Selection PromotionsContenu::avecCode(const PromotionsLocalesTable &promotions, const QString &code,
                                      const std::optional<QString> &uuidExclu)
{
    // No order is given, so a caller must not rely on which match comes first when several
    // promotions share the code.
    return {.condition = sauf(promotions, uuidExclu, promotions.codePromo().egal(code))};
}

Selection PromotionsContenu::activesDuType(const PromotionsLocalesTable &promotions, const QString &type,
                                           const std::optional<QString> &uuidExclu)
{
    // The type and the status are joined first and sauf adds the exclusion to both. Unlike
    // promotionsActives, equal numbers are not sorted by title here but stay in the order written.
    return {.condition = sauf(promotions, uuidExclu,
                              promotions.typePromotion().egal(type)
                                  && promotions.statut().egal(texteDe(PromotionLocaleStatut::actif))),
            .ordre = {promotions.numero().croissant(), ordreInsertion(promotions)}};
}

Selection PromotionsContenu::lignesDuProduit(const PromotionProduitsLocauxTable &produits, const QString &produitUuid,
                                             qint64 quantiteRequise)
{
    // The quantity must be equal, not merely reached: a line that requires 3 is not found when
    // asking for 2.
    return {.condition = produits.produitUuid().egal(produitUuid) && produits.quantiteRequise().egal(quantiteRequise)};
}

void PromotionsContenu::remplacerContenu(BaseDeDonnees &base, const PromotionProduitsLocauxTable &produitsTable,
                                         const PromotionConditionsLocalesTable &conditionsTable,
                                         const QString &promotionUuid, const std::vector<PromotionProduitLocal> &produits,
                                         const std::vector<PromotionConditionLocale> &conditions)
{
    // Both lists are checked before the transaction opens, so a stray condition is refused before
    // any product line has been deleted.
    verifierAppartenance(produits, promotionUuid);
    verifierAppartenance(conditions, promotionUuid);
    base.transaction([&] {
        // The old rows go first, so that a row carried over from the old content is not there
        // twice. The promotion's own row is neither read nor changed.
        base.supprimer(produitsTable, produitsTable.promotionUuid().egal(promotionUuid));
        base.supprimer(conditionsTable, conditionsTable.promotionUuid().egal(promotionUuid));
        // The lists are the complete new content: an empty one leaves the promotion with no rows
        // of that kind.
        for (const auto &produit : produits)
            base.inserer(produitsTable, produit);
        for (const auto &condition : conditions)
            base.inserer(conditionsTable, condition);
    });
}

int PromotionsContenu::supprimer(BaseDeDonnees &base, const PromotionsLocalesTable &promotions,
                                 const PromotionProduitsLocauxTable &produits,
                                 const PromotionConditionsLocalesTable &conditions, const QString &promotionUuid)
{
    return base.transaction([&] {
        base.supprimer(produits, produits.promotionUuid().egal(promotionUuid));
        base.supprimer(conditions, conditions.promotionUuid().egal(promotionUuid));
        // Only this last count is returned. It is 0 when no promotion has the uuid, even if the
        // two deletions above removed rows left under it.
        return base.supprimer(promotions, promotions.uuid().egal(promotionUuid));
    });
}
