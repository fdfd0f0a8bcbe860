#include "caisse_service.h"

#include "caisse_du_poste.h"
#include "caisse_exception.h"
#include "droits_utilisateur.h"
#include "operation_sortante.h"
#include "promotions_service.h"
#include "regles_prix.h"
#include "stocks_lus.h"
#include "ventes_ordre_insertion.h"

CaisseService::CaisseService(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _codeAppareil(std::move(codeAppareil))
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}

CaisseService::~CaisseService() = default;

QString CaisseService::codeAppareil(const QString &identifiant)
{
    QString code = identifiant;
    code.remove(QLatin1Char('-'));
    return code.toUpper().leftJustified(4, QLatin1Char('0'), true);
}

bool CaisseService::aUnDroit(const QStringList &codes)
{
    return ::aUnDroit(_db, codes);
}

std::optional<SessionCaisseLocale> CaisseService::sessionOuverte()
{
    return CaisseDuPoste::sessionOuverte(_db, _db.sessionsCaisseLocales());
}

std::vector<MagasinLocal> CaisseService::_magasinsUtilisables()
{
    const auto &magasins = _db.magasinsLocaux();
    auto utilisables = _db.selectionner(magasins, {.ordre = {ordreInsertion(magasins)}});
    std::erase_if(utilisables, [](const MagasinLocal &magasin) {
        return magasin.statut() != QStringLiteral("actif") || !magasin.code();
    });
    return utilisables;
}

std::optional<QString> CaisseService::_magasinUuidCaisse()
{
    const auto session = sessionOuverte();
    for (const MagasinLocal &magasin : _magasinsUtilisables()) {
        if (!session || *magasin.code() == session->magasinCode())
            return magasin.uuid();
    }
    return std::nullopt;
}

void CaisseService::_exigerSessionEtDroit(bool restaurant)
{
    if (!sessionOuverte())
        throw CaisseException(QStringLiteral("session_absente"),
                              QStringLiteral("Ouvrez d'abord la session de caisse."));
    QStringList codes{QStringLiteral("vente.create"), QStringLiteral("mobile.vente")};
    if (restaurant)
        codes << QStringLiteral("resto.vente.create") << QStringLiteral("resto.caisse.operation");
    if (!aUnDroit(codes))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit de vendre."));
}

void CaisseService::_enfiler(const QString &type, const Json &payload, const std::optional<Json> &annulation,
                             const std::optional<QString> &opUuid)
{
    mettreEnFile(_db, {.opUuid = opUuid ? *opUuid : _uuid(),
                       .type = type,
                       .payload = payload,
                       .annulation = annulation,
                       .creeLe = _horloge()});
}

std::optional<ProduitLocal> CaisseService::_produit(const QString &uuid)
{
    if (_stocksLus) {
        if (const auto lu = _stocksLus->produits.constFind(uuid); lu != _stocksLus->produits.cend())
            return *lu;
    }
    const auto &produits = _db.produitsLocaux();
    auto trouves = _db.selectionner(produits, {.condition = produits.uuid().egal(uuid), .limite = 1});
    if (trouves.empty())
        return std::nullopt;
    return std::move(trouves.front());
}

PromotionsService &CaisseService::_servicePromotions()
{
    if (!_promotions)
        _promotions = std::make_unique<PromotionsService>(_db, _horloge, _uuid);
    return *_promotions;
}

ReglesPrix &CaisseService::_servicePrix()
{
    if (!_regles)
        _regles = std::make_unique<ReglesPrix>(_db, _horloge);
    return *_regles;
}
