#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/impression.h"
#include "promotions/promotions_service.h"
#include "promotions/promotion_saisie.h"

#include <gtest/gtest.h>

#include <QStringList>

// A company database, the service on the fixture's clock (Sunday 29 March
// 2026, 10:00) with uuids "uuid-1", "uuid-2"... in the order asked, and
// writers of promotion rows as the pull stores them.
class BancPromotions : public testing::Test
{
public:
    using Json = PromotionsService::Json;

    // The base currency, XOF unless the test changes it, and the catalogue
    // products "P1", "P2", "P3" and "G".
    BancPromotions();
    void baseEnEuros();

    void accorder(const QStringList &codes);
    void promotion(const QString &uuid, const QString &titre, const QString &type,
                   PromotionsLocalesCompanion autres = {});
    // The line's uuid follows the number of lines written.
    void produit(const QString &promotionUuid, const QString &produitUuid, PromotionProduitsLocauxCompanion autres = {});
    void condition(const QString &promotionUuid, const QString &type, PromotionConditionsLocalesCompanion autres = {});
    void changerStatut(const QString &uuid, const QString &statut);

    // The uuids of the catalogue, in its order.
    std::vector<std::string> uuidsCatalogue();

    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    static Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
    static Json annulation(const OutboxOp &op) { return Json::parse(op.annulation().value_or(QString()).toStdString()); }
    PromotionLocale lire(const QString &uuid);

    // A valid bundle entry: two P1 for 500, in April 2026.
    static PromotionSaisie saisieLot(const QString &titre = QStringLiteral("Lot de printemps"));

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuidsDonnes = 0;
    PromotionsService service{base, [this] { return app.maintenant; },
                              [this] { return QStringLiteral("uuid-%1").arg(++uuidsDonnes); }};

private:
    int _lignes = 0;
};
