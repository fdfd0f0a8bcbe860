/*
 * Answers what the till's operations ask in common, from the open session and the stores that can
 * sell down to a product's VAT rate. Sessions, stores, rights and currency are looked up at each
 * call, while the price and promotion services are built once and kept. A product comes first from
 * the set installed through lireDepuis, when there is one. Operations that change something end in
 * enfiler, which stamps the queued row with the till's own clock and uuid generator.
 */
#include "caisse/contexte_caisse.h"

#include "data/caisse/caisse_du_poste.h"
#include "domain/calcul_monnaie.h"
#include "caisse/caisse_exception.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "domain/monnaie_de_base.h"
#include "gestion/operation_sortante.h"
#include "promotions/promotions_service.h"
#include "prix/regles_prix.h"
#include "caisse/stocks_lus.h"
#include "data/ventes/ventes_ordre_insertion.h"


ContexteCaisse::ContexteCaisse(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _codeAppareil(std::move(codeAppareil))
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}

// Defined here and not in the header, which only declares PromotionsService and ReglesPrix:
// deleting them through unique_ptr needs their full types.
ContexteCaisse::~ContexteCaisse() = default;

bool ContexteCaisse::aUnDroit(const QStringList &codes)
{
    return ::aUnDroit(_db, codes);
}

std::optional<SessionCaisseLocale> ContexteCaisse::sessionOuverte()
{
    return CaisseDuPoste::sessionOuverte(_db, _db.sessionsCaisseLocales());
}

std::vector<MagasinLocal> ContexteCaisse::magasinsUtilisables()
{
    const auto &magasins = _db.magasinsLocaux();
    auto utilisables = _db.selectionner(magasins, {.ordre = {ordreInsertion(magasins)}});
    // Dropping stores without a code here is what lets magasinUuidCaisse dereference code()
    // unchecked.
    std::erase_if(utilisables, [](const MagasinLocal &magasin) {
        return magasin.statut() != texteDe(MagasinLocalStatut::actif) || !magasin.code();
    });
    return utilisables;
}

std::optional<QString> ContexteCaisse::magasinUuidCaisse()
{
    const auto session = sessionOuverte();
    for (const MagasinLocal &magasin : magasinsUtilisables()) {
        // Without a session the first store matches at once; with one, only the store bearing the
        // session's code does.
        if (!session || *magasin.code() == session->magasinCode())
            return magasin.uuid();
    }
    return std::nullopt;
}

void ContexteCaisse::exigerSessionEtDroit(const QStringList &autresDroits)
{
    if (!sessionOuverte())
        throw CaisseException(QStringLiteral("session_absente"),
                              QStringLiteral("Ouvrez d'abord la session de caisse."));
    if (!aUnDroit(QStringList{droits::vente_create, droits::mobile_vente} + autresDroits))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit de vendre."));
}

void ContexteCaisse::enfiler(TypeOperation type, const Json &payload, const std::optional<Json> &annulation,
                             const std::optional<QString> &opUuid)
{
    // A caller passes opUuid when it has already stored it elsewhere, as EcritureVente does in the
    // sale row.
    mettreEnFile(_db, {.opUuid = opUuid ? *opUuid : _uuid(),
                       .type = type,
                       .payload = payload,
                       .annulation = annulation,
                       .creeLe = _horloge()});
}

Monnaie ContexteCaisse::monnaie()
{
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}

std::optional<ProduitLocal> ContexteCaisse::produit(const QString &uuid)
{
    if (_stocksLus) {
        // A product absent from the set read beforehand is not taken as unknown: the search goes
        // on in the database.
        if (const auto lu = _stocksLus->produits.constFind(uuid); lu != _stocksLus->produits.cend())
            return *lu;
    }
    return _db.produitsLocaux().trouver(uuid);
}

qint64 ContexteCaisse::tvaBp(const ProduitLocal &produit)
{
    if (!produit.tvaCode())
        return 0;
    // A code with no matching row counts as no VAT and raises no error. A rate of 20 % comes out
    // as 2000.
    const auto tva = _db.tvasLocales().trouver(*produit.tvaCode());
    return tva ? CalculMonnaie::tauxCentiemes(tva->taux(), QStringLiteral("le taux de TVA")) : 0;
}

PromotionsService &ContexteCaisse::promotions()
{
    if (!_promotions)
        _promotions = std::make_unique<PromotionsService>(_db, _horloge, _uuid);
    return *_promotions;
}

ReglesPrix &ContexteCaisse::reglesPrix()
{
    if (!_regles)
        _regles = std::make_unique<ReglesPrix>(_db, _horloge);
    return *_regles;
}
