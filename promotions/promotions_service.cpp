/*
 * Reads promotions and applies them to a basket. The catalogue, in the engine's form, comes
 * through catalogueCourant, and appliquerAuPanier passes it to the engine with the time, the stock
 * and the catalogue prices, then splits the result into three lists. The other methods read or
 * watch the stored rows.
 */
#include "promotions/promotions_service.h"

#include "promotions/catalogue_promotions.h"
#include "promotions/moteur_promotions.h"
#include "data/promotions/promotions_contenu.h"

namespace {

// The engine keeps nothing: one instance serves every call.
constexpr MoteurPromotions moteur{};

// Takes the list by value so that its elements can be moved out. A null, such as operator[] gives
// for a missing key, yields an empty vector.
std::vector<PromotionsService::Json> elements(PromotionsService::Json liste)
{
    std::vector<PromotionsService::Json> resultat;
    resultat.reserve(liste.size());
    for (auto &element : liste)
        resultat.push_back(std::move(element));
    return resultat;
}

} // namespace

PromotionsService::PromotionsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _catalogue(std::make_unique<CataloguePromotions>(_db))
{
}

// Defined here, where CataloguePromotions is a complete type, as the unique_ptr needs to delete
// it.
PromotionsService::~PromotionsService() = default;

PromotionsService::Json PromotionsService::catalogue()
{
    // Copies the whole catalogue; catalogueCourant shares it instead.
    return *catalogueCourant();
}

std::shared_ptr<const PromotionsService::Json> PromotionsService::catalogueCourant()
{
    // Inside a transaction the catalogue is read straight from the database, so it includes
    // changes not yet committed, and _catalogue is not involved.
    if (_db.enTransaction())
        return std::make_shared<const Json>(CataloguePromotions::lire(_db));
    return _catalogue->courant();
}

PanierPromotions PromotionsService::appliquerAuPanier(const Json &lignes, const Json &prixCatalogue, const Json &stock)
{
    if (lignes.empty())
        return {};
    // Holding the shared pointer keeps this catalogue alive until the engine is done.
    const auto promotions = catalogueCourant();
    if (promotions->empty())
        return {};
    // No customer count: the engine counts one.
    Json contexte = Json::object();
    contexte["maintenant"] = _formatDate(_horloge()).toStdString();
    contexte["stock"] = stock;
    contexte["prix_catalogue"] = prixCatalogue;
    Json sortie = moteur.appliquer(lignes, *promotions, contexte);
    return {.lignes = elements(std::move(sortie["lignes"])),
            .reductions = elements(std::move(sortie["reductions"])),
            .applications = elements(std::move(sortie["applications"]))};
}

PromotionsService::Surveillance
PromotionsService::observer(std::function<void(const std::vector<PromotionLocale> &)> ecouteur)
{
    const auto &promotions = _db.promotionsLocales();
    return _db.surveiller(promotions, PromotionsContenu::liste(promotions), std::move(ecouteur));
}

std::optional<PromotionDetail> PromotionsService::detail(const QString &uuid)
{
    auto promotion = _db.promotionsLocales().trouver(uuid);
    // The products and conditions are queried only once the promotion is known to exist.
    if (!promotion)
        return std::nullopt;
    const auto &produits = _db.promotionProduitsLocaux();
    const auto &conditions = _db.promotionConditionsLocales();
    return PromotionDetail{
        .promotion = std::move(*promotion),
        .produits = _db.selectionner(produits, PromotionsContenu::produitsDe(produits, uuid)),
        .conditions = _db.selectionner(conditions, PromotionsContenu::conditionsDe(conditions, uuid)),
    };
}

QString PromotionsService::_formatDate(const QDateTime &moment)
{
    // Local time, with zero-padded fields from year to second, so that the texts sort in time
    // order.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
