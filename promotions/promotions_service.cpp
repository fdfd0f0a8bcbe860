#include "promotions/promotions_service.h"

#include "promotions/moteur_promotions.h"
#include "promotions/promotion_moteur.h"
#include "data/promotions/promotions_contenu.h"

#include <QHash>

namespace {

// The engine keeps nothing: one instance serves every call.
constexpr MoteurPromotions moteur{};

using Listes = QHash<QString, PromotionsService::Json>;

// The rows of a whole table in the engine's form, by promotion, in the order written.
template<class T, class Forme>
Listes parPromotion(AppDatabase &db, const T &table, Forme forme)
{
    Listes listes;
    for (const auto &ligne : db.selectionner(table, PromotionsContenu::enOrdreEcrit(table)))
        listes[ligne.promotionUuid()].push_back(forme(ligne));
    return listes;
}

PromotionsService::Json prendre(Listes &listes, const QString &promotionUuid)
{
    PromotionsService::Json liste = listes.take(promotionUuid);
    if (liste.is_null())
        return PromotionsService::Json::array();
    return liste;
}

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
{
    const QSet<QString> tables{_db.promotionsLocales().nomSql(), _db.promotionProduitsLocaux().nomSql(),
                               _db.promotionConditionsLocales().nomSql()};
    _changements = _db.ecouterChangementsPourCache([this, tables](const QSet<QString> &modifiees) {
        if (modifiees.intersects(tables))
            _catalogue.reset();
    });
}

PromotionsService::~PromotionsService() = default;

PromotionsService::Json PromotionsService::catalogue()
{
    return *catalogueCourant();
}

std::shared_ptr<const PromotionsService::Json> PromotionsService::catalogueCourant()
{
    if (_db.enTransaction())
        return std::make_shared<const Json>(_lireCatalogue());
    if (!_catalogue)
        _catalogue = std::make_shared<const Json>(_lireCatalogue());
    return _catalogue;
}

PromotionsService::Json PromotionsService::_lireCatalogue()
{
    const auto &promotions = _db.promotionsLocales();
    const auto actives = _db.selectionner(promotions, PromotionsContenu::promotionsActives(promotions));
    Json catalogue = Json::array();
    if (actives.empty())
        return catalogue;

    // Both tables whole, once.
    auto produits = parPromotion(_db, _db.promotionProduitsLocaux(), &produitPourMoteur);
    auto conditions = parPromotion(_db, _db.promotionConditionsLocales(), &conditionPourMoteur);
    catalogue.get_ref<Json::array_t &>().reserve(actives.size());
    for (const PromotionLocale &promotion : actives) {
        catalogue.push_back(promotionPourMoteur(promotion, prendre(produits, promotion.uuid()),
                                                prendre(conditions, promotion.uuid())));
    }
    return catalogue;
}

PanierPromotions PromotionsService::appliquerAuPanier(const Json &lignes, const Json &prixCatalogue, const Json &stock)
{
    if (lignes.empty())
        return {};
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
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
