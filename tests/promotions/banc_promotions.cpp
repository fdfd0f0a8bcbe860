/*
 * Seeds a test database with currencies, one company and four products, then offers short writers
 * that put promotion rows straight into the tables, without going through the service. The service
 * is called here just to read back, in lire and uuidsCatalogue, so that a test can compare the
 * stored rows with what the service makes of them. Product and condition lines draw their uuids
 * from one shared counter, so the order of the calls decides which uuid each line gets.
 */
#include "tests/promotions/banc_promotions.h"

#include "tests/support/devises_essai.h"

BancPromotions::BancPromotions()
{
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    for (const char *produit : {"P1", "P2", "P3", "G"})
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(produit), QString::fromUtf8(produit)));
}

void BancPromotions::baseEnEuros()
{
    // The where clause limits the change to the constructor's company. Amounts already written
    // keep their numbers: nothing is converted.
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

PromotionLocale BancPromotions::lire(const QString &uuid)
{
    const auto detail = service.detail(uuid);
    // Throwing ends the test with the missing uuid in its message, instead of reading through an
    // empty detail.
    if (!detail)
        throw std::runtime_error("promotion absente: " + uuid.toStdString());
    return detail->promotion;
}

PromotionSaisie BancPromotions::saisieLot(const QString &titre)
{
    return {.titre = titre,
            .typePromotion = QStringLiteral("quantite_prix_fixe"),
            .dateDebut = QStringLiteral("2026-04-01"),
            .dateFin = QStringLiteral("2026-04-30"),
            .produits = {{.produitUuid = QStringLiteral("P1"), .quantiteRequise = 2, .prixSpecialMineur = 500}}};
}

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
    // The counter is shared with condition(): a product, a condition and a product written in turn
    // get ligne-1, ligne-2 and ligne-3, whatever their promotions.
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
    // The companion sets statut alone, so the other columns keep their values.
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
