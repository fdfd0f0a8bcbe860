#pragma once

#include "data/abonnement.h"
#include "data/app_database.h"
#include "promotions/panier_promotions.h"
#include "promotions/promotion_detail.h"
#include "promotions/promotion_saisie.h"
#include "promotions/regles_conflit.h"
#include "gestion/service_local.h"

#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CataloguePromotions;
class RequeteSurveillee;

// The promotions of the signed-in company: the catalogue of active
// promotions in the engine's form, its application to a till basket, the list
// of every promotion, one promotion's detail, and their changes. Every change
// checks the right, then the entry and the conflicts with the other active
// promotions, then writes its rows and one outbox operation with its payload
// and undo snapshot in one transaction; a refusal is a GestionException
// thrown before anything is written. The catalogue is kept between calls and
// follows the commits promotion by promotion, and is read anew inside a
// transaction, whose changes are heard only once committed; everything else
// is read at each call, so any number of instances may share a database.
class PromotionsService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    PromotionsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~PromotionsService();

    // The active promotions as a list of engine maps, in the order the engine
    // tries them: by number, then title, compared as texts.
    Json catalogue();
    // The same, shared rather than copied.
    std::shared_ptr<const Json> catalogueCourant();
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

    // The check every change runs first: refuses with "droit_insuffisant"
    // unless the user holds one of the codes.
    using ServiceLocal::_exiger;

    // Gives the new promotion's uuid; it starts "actif".
    QString creer(const PromotionSaisie &saisie);
    // Keeps the promotion's status and number; the product rows whose product
    // and role stay keep their uuids.
    void modifier(const QString &uuid, const PromotionSaisie &saisie);
    // actif: "actif" when true, else "inactif". The status it has already
    // writes nothing; switching on checks the conflicts, switching off none.
    void changerStatut(const QString &uuid, bool actif);
    // With its products and conditions, even an active one.
    void supprimer(const QString &uuid);

    // YYYY-MM-DD HH:MM:SS in local time.
    static QString _formatDate(const QDateTime &moment);

    // Whether two promotions' periods meet: always when one is permanent;
    // weekdays and hours play no part.
    static bool _chevauche(const ReglesConflit &regles, const PromotionLocale &autre);
    static ReglesConflit _reglesDe(const PromotionDetail &detail);
    static ReglesConflit _reglesDeSaisie(const PromotionSaisie &saisie);

private:
    // uuidExclu: the promotion being modified, none on creation.
    void _valider(const PromotionSaisie &saisie, const std::optional<QString> &uuidExclu);
    // The first active promotion of the same kind that the rules meet, other
    // than uuidExclu.
    std::optional<PromotionLocale> _conflit(const ReglesConflit &regles, const std::optional<QString> &uuidExclu);
    static QString _messageConflit(const PromotionLocale &rivale);
    // avant: the promotion as stored, none on creation.
    void _enregistrer(const QString &uuid, const PromotionSaisie &saisie, const std::optional<PromotionDetail> &avant);
    PromotionDetail _existante(const QString &uuid);

    std::unique_ptr<CataloguePromotions> _catalogue;
};
