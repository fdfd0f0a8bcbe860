#include "banc_promotions.h"

void BancPromotions::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancPromotions::promotion(const QString &uuid, const QString &titre, const QString &type,
                               PromotionsLocalesCompanion autres)
{
    base.inserer(base.promotionsLocales(), PromotionsLocalesCompanion::insert(uuid, titre, type, std::move(autres)));
}

void BancPromotions::produit(const QString &promotionUuid, const QString &produitUuid,
                             PromotionProduitsLocauxCompanion autres)
{
    base.inserer(base.promotionProduitsLocaux(),
                 PromotionProduitsLocauxCompanion::insert(QStringLiteral("ligne-%1").arg(++_lignes), promotionUuid,
                                                          produitUuid, std::move(autres)));
}

void BancPromotions::condition(const QString &promotionUuid, const QString &type,
                               PromotionConditionsLocalesCompanion autres)
{
    base.inserer(base.promotionConditionsLocales(),
                 PromotionConditionsLocalesCompanion::insert(QStringLiteral("ligne-%1").arg(++_lignes), promotionUuid,
                                                             type, std::move(autres)));
}

void BancPromotions::changerStatut(const QString &uuid, const QString &statut)
{
    base.mettreAJour(base.promotionsLocales(), PromotionsLocalesCompanion{.statut = statut},
                     base.promotionsLocales().uuid().egal(uuid));
}

std::vector<std::string> BancPromotions::uuidsCatalogue()
{
    std::vector<std::string> uuids;
    for (const Json &promotion : service.catalogue())
        uuids.push_back(promotion.at("uuid").get<std::string>());
    return uuids;
}
