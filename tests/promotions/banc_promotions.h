#pragma once

#include "app_database.h"
#include "app_temporaire.h"
#include "impression.h"
#include "promotions_service.h"

#include <gtest/gtest.h>

#include <QStringList>

// A company database, the service on the fixture's clock (Sunday 29 March
// 2026, 10:00), and writers of promotion rows as the pull stores them.
class BancPromotions : public testing::Test
{
public:
    using Json = PromotionsService::Json;

    void accorder(const QStringList &codes);
    void promotion(const QString &uuid, const QString &titre, const QString &type,
                   PromotionsLocalesCompanion autres = {});
    // The line's uuid follows the number of lines written.
    void produit(const QString &promotionUuid, const QString &produitUuid, PromotionProduitsLocauxCompanion autres = {});
    void condition(const QString &promotionUuid, const QString &type, PromotionConditionsLocalesCompanion autres = {});
    void changerStatut(const QString &uuid, const QString &statut);

    // The uuids of the catalogue, in its order.
    std::vector<std::string> uuidsCatalogue();

    AppTemporaire app;
    AppDatabase &base = app.base();
    PromotionsService service{base, [this] { return app.maintenant; },
                              [] { return QStringLiteral("aucun-uuid-attendu"); }};

private:
    int _lignes = 0;
};
