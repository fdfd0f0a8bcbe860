/*
 * Builds the queries that list active promotions and the rows belonging to one promotion, and
 * writes or deletes a promotion's content as a unit. Products and conditions hang on their
 * promotion through promotionUuid, which the selections, the ownership check and the deletions all
 * use. The selections only describe a query; the caller runs them.
 */
#include "promotions_contenu.h"

#include "ventes_ordre_insertion.h"

namespace {

template<class Ligne>
void verifierAppartenance(const std::vector<Ligne> &lignes, const QString &promotionUuid)
{
    // Stops at the first row naming another promotion. Such a row would escape the deletion by
    // promotionUuid that precedes the insertions. An empty list passes.
    for (const auto &ligne : lignes) {
        if (ligne.promotionUuid() != promotionUuid)
            throw DonneesException::ecritureRefusee(QStringLiteral("%1 n'appartient pas à la promotion %2")
                                                        .arg(ligne.toString(), promotionUuid));
    }
}

} // namespace

Selection PromotionsContenu::promotionsActives(const PromotionsLocalesTable &promotions)
{
    return {.condition = promotions.statut().egal(QStringLiteral("actif")), .ordre = {ordreInsertion(promotions)}};
}

Selection PromotionsContenu::produitsDe(const PromotionProduitsLocauxTable &produits, const QString &promotionUuid)
{
    return {.condition = produits.promotionUuid().egal(promotionUuid), .ordre = {ordreInsertion(produits)}};
}

Selection PromotionsContenu::conditionsDe(const PromotionConditionsLocalesTable &conditions, const QString &promotionUuid)
{
    return {.condition = conditions.promotionUuid().egal(promotionUuid), .ordre = {ordreInsertion(conditions)}};
}

void PromotionsContenu::remplacerContenu(BaseDeDonnees &base, const PromotionProduitsLocauxTable &produitsTable,
                                         const PromotionConditionsLocalesTable &conditionsTable,
                                         const QString &promotionUuid, const std::vector<PromotionProduitLocal> &produits,
                                         const std::vector<PromotionConditionLocale> &conditions)
{
    // Both lists are checked before the transaction opens, so a foreign row is refused while the
    // old content is still untouched.
    verifierAppartenance(produits, promotionUuid);
    verifierAppartenance(conditions, promotionUuid);
    base.transaction([&] {
        // The old rows go first, so a row kept in the new content can be inserted again under its
        // own uuid. Two empty lists simply clear the content.
        base.supprimer(produitsTable, produitsTable.promotionUuid().egal(promotionUuid));
        base.supprimer(conditionsTable, conditionsTable.promotionUuid().egal(promotionUuid));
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
        // Only this last deletion gives the result: the products and conditions removed before it
        // are not counted.
        return base.supprimer(promotions, promotions.uuid().egal(promotionUuid));
    });
}
