#pragma once

#include "data/base_de_donnees.h"
#include "data/tables/promotions.h"

#include <optional>
#include <vector>

// A promotion with its product lines and conditions: nothing in the database
// ties them, so these writes keep them together.
class PromotionsContenu
{
public:
    // The promotions that reach the promotion engine, in the order it tries
    // them: by number then title, as texts ("10" before "9"); those the
    // server has not numbered yet come first.
    static Selection promotionsActives(const PromotionsLocalesTable &promotions);
    // Every promotion whatever its status, by number descending (those not
    // numbered yet last), then title.
    static Selection liste(const PromotionsLocalesTable &promotions);
    // A whole table of product lines or conditions, in the order written.
    static Selection enOrdreEcrit(const Table &table);
    // In the order written.
    static Selection produitsDe(const PromotionProduitsLocauxTable &produits, const QString &promotionUuid);
    static Selection conditionsDe(const PromotionConditionsLocalesTable &conditions, const QString &promotionUuid);

    // The promotions other than uuidExclu (none: every one) whose code is
    // exactly that one, whatever their status.
    static Selection avecCode(const PromotionsLocalesTable &promotions, const QString &code,
                              const std::optional<QString> &uuidExclu);
    // The active promotions of the type other than uuidExclu, by number
    // ascending (those not numbered yet first).
    static Selection activesDuType(const PromotionsLocalesTable &promotions, const QString &type,
                                   const std::optional<QString> &uuidExclu);
    // The product lines, of any promotion and any role, of the product at
    // that required quantity.
    static Selection lignesDuProduit(const PromotionProduitsLocauxTable &produits, const QString &produitUuid,
                                     qint64 quantiteRequise);

    // Replaces, in one transaction, every product line and condition of the
    // promotion by these; a row of another promotion is refused
    // ("donnees_invalides") and nothing is written.
    static void remplacerContenu(BaseDeDonnees &base, const PromotionProduitsLocauxTable &produitsTable,
                                 const PromotionConditionsLocalesTable &conditionsTable, const QString &promotionUuid,
                                 const std::vector<PromotionProduitLocal> &produits,
                                 const std::vector<PromotionConditionLocale> &conditions);
    // Deletes, in one transaction, the promotion's product lines, its
    // conditions, then the promotion. Returns the promotion rows deleted.
    static int supprimer(BaseDeDonnees &base, const PromotionsLocalesTable &promotions,
                         const PromotionProduitsLocauxTable &produits, const PromotionConditionsLocalesTable &conditions,
                         const QString &promotionUuid);
};
