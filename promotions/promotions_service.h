#pragma once

#include "app_database.h"
#include "panier_promotions.h"
#include "promotion_detail.h"

#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The promotions of the signed-in company, reading side: the catalogue of
// active promotions in the engine's form, its application to a till basket,
// the list of every promotion, one promotion's detail, and the rights checks
// that each change runs first. Nothing is kept between calls: every call
// reads the tables anew, so any number of instances may share a database.
class PromotionsService
{
public:
    using Json = nlohmann::ordered_json;
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    PromotionsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~PromotionsService();

    // The active promotions as a list of engine maps, in the order the engine
    // tries them: by number, then title, compared as texts.
    Json catalogue();
    // lignes: the basket lines as engine maps; prixCatalogue and stock: maps
    // from product uuid to catalogue price (minor units) and to available
    // stock (thousandths). Empty without an active promotion or a line.
    PanierPromotions appliquerAuPanier(const Json &lignes, const Json &prixCatalogue, const Json &stock);
    // Every promotion, whatever its status: by number descending (those not
    // yet numbered last), then title. The listener hears the rows at once,
    // then after every change of the table, until the surveillance is dropped.
    Surveillance observer(std::function<void(const std::vector<PromotionLocale> &)> ecouteur);
    // None when no promotion has that uuid.
    std::optional<PromotionDetail> detail(const QString &uuid);

    QSet<QString> mesDroits();
    bool aUnDroit(const QStringList &codes);
    // The check every change runs first: refuses with "droit_insuffisant"
    // unless the user holds one of the codes.
    void _exiger(const QStringList &codes);

    // YYYY-MM-DD HH:MM:SS in local time.
    static QString _formatDate(const QDateTime &moment);

private:
    AppDatabase &_db;
    Horloge _horloge;
    // For the changes, which make the new rows' and operations' uuids.
    GenerateurUuid _uuid;
};
