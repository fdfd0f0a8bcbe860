#include "resto/plats_service.h"

#include "data/positions_colonnes.h"
#include "data/resto/resto_compositions_remplacement.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"
#include "resto/cout_composition.h"

#include <QHash>
#include <QSet>

namespace {

const QString plat = QStringLiteral("Plat");
const QString menu = QStringLiteral("Menu");
const QString composant = QStringLiteral("composant");
const QString actif = texteDe(ProduitLocalStatut::ac);

[[noreturn]] void refuser(const char *code, const QString &message)
{
    throw GestionException(QString::fromLatin1(code), message);
}

const QString listeSql = QStringLiteral(
    "SELECT p.*, (SELECT COUNT(*) FROM compositions_locales c WHERE c.parent_uuid = p.uuid) AS composants"
    " FROM produits_locaux p WHERE p.statut = ? AND p.type_produit = ? ORDER BY p.libelle");

std::vector<ProduitCompose> produitsComposes(const ProduitsLocauxTable &produits, const std::vector<LigneResultat> &lignes)
{
    std::vector<ProduitCompose> resultat;
    resultat.reserve(lignes.size());
    std::optional<PositionsColonnes> positions;
    for (const LigneResultat &ligne : lignes) {
        if (!positions)
            positions.emplace(produits.descriptionTable(), ligne.etiquettes(), std::nullopt);
        resultat.push_back({produits.map(ligne, *positions), std::get<qint64>(*ligne.valeur(QStringLiteral("composants")))});
    }
    return resultat;
}

} // namespace

PlatsService::PlatsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

bool PlatsService::estCompose(const QString &typeProduit)
{
    return typeProduit == plat || typeProduit == menu;
}

ProduitLocal PlatsService::_parent(const QString &produitUuid)
{
    const auto produit = _db.produitsLocaux().trouver(produitUuid);
    if (!produit)
        refuser("introuvable", QStringLiteral("Produit introuvable."));
    if (!estCompose(produit->typeProduit()))
        refuser("produit_non_compose", QStringLiteral("Ce produit n'est ni un plat ni un menu."));
    return *produit;
}

std::vector<CompositionLocale> PlatsService::_lignesDe(const QString &produitUuid)
{
    const auto &compositions = _db.compositionsLocales();
    return _db.selectionner(compositions, {.condition = compositions.parentUuid().egal(produitUuid),
                                           .ordre = {{QStringLiteral("rowid")}}});
}

std::unique_ptr<RequeteSurveillee>
PlatsService::observer(const QString &typeProduit, std::function<void(const std::vector<ProduitCompose> &)> ecouteur)
{
    const auto &produits = _db.produitsLocaux();
    // The counts follow the compositions too: emptying one writes no product.
    return _db.surveiller(listeSql, {actif, typeProduit}, {produits.nomSql(), _db.compositionsLocales().nomSql()},
                          [&produits, ecouteur = std::move(ecouteur)](const std::vector<LigneResultat> &lignes) {
                              ecouteur(produitsComposes(produits, lignes));
                          });
}

std::vector<ProduitLocal> PlatsService::composantsPossibles(const ProduitLocal &produit)
{
    const auto &produits = _db.produitsLocaux();
    Condition condition = produits.statut().egal(actif) && produits.uuid().different(produit.uuid());
    condition = produit.typeProduit() == menu ? condition && produits.typeProduit().different(menu)
                                              : condition && produits.typeProduit().egal(composant);
    return _db.selectionner(produits, {.condition = condition, .ordre = {produits.libelle().croissant()}});
}

std::optional<DetailComposition> PlatsService::detail(const QString &produitUuid)
{
    auto produit = _db.produitsLocaux().trouver(produitUuid);
    if (!produit)
        return std::nullopt;
    return DetailComposition{*std::move(produit), _lignesDe(produitUuid)};
}

void PlatsService::enregistrer(const QString &produitUuid, const std::vector<LigneComposition> &lignes)
{
    const ProduitLocal parent = _parent(produitUuid);
    const bool estMenu = parent.typeProduit() == menu;
    _exiger(estMenu ? QStringList{droits::menus_create, droits::menus_edit}
                    : QStringList{droits::plats_create, droits::plats_edit});
    if (lignes.empty())
        refuser("payload_invalide", QStringLiteral("Ajoutez au moins un composant (ou videz la composition)."));
    QSet<QString> vus;
    for (const auto &ligne : lignes) {
        if (vus.contains(ligne.composantUuid))
            refuser("payload_invalide", QStringLiteral("Ce composant a déjà été ajouté."));
        vus.insert(ligne.composantUuid);
    }

    QHash<QString, ProduitLocal> produits;
    for (auto &produit : _db.selectionner(_db.produitsLocaux()))
        produits.insert(produit.uuid(), std::move(produit));
    const QString invalide =
        estMenu ? QStringLiteral("Article invalide ou non disponible.") : QStringLiteral("Composant invalide ou non disponible.");
    std::vector<RestoCompositionsRemplacement::Enfant> enfants;
    std::vector<std::pair<qint64, qint64>> achats, achatsHt;
    for (const auto &ligne : lignes) {
        if (ligne.quantiteMilli < 1)
            refuser("payload_invalide", QStringLiteral("La quantité doit être au moins 0,001."));
        const auto trouve = produits.constFind(ligne.composantUuid);
        if (trouve == produits.cend() || trouve->statut() != actif)
            refuser("composant_invalide", invalide);
        if (!estMenu && trouve->typeProduit() != composant)
            refuser("composant_invalide", invalide);
        if (estMenu && (trouve->uuid() == produitUuid || trouve->typeProduit() == menu))
            refuser("menu_dans_menu", QStringLiteral("Un menu ne peut pas contenir un autre menu, ni se contenir lui-même."));
        enfants.push_back({ligne.composantUuid, ligne.quantiteMilli, trouve->unite()});
        achats.emplace_back(ligne.quantiteMilli, trouve->prixAchatMineur());
        achatsHt.emplace_back(ligne.quantiteMilli, trouve->prixAchatHtMineur());
    }

    const auto &compositions = _db.compositionsLocales();
    const auto &tableProduits = _db.produitsLocaux();
    const std::vector<CompositionLocale> avant = _lignesDe(produitUuid);
    QHash<QString, QString> uuidParComposant;
    for (const auto &ligne : avant)
        uuidParComposant.insert(ligne.enfantUuid(), ligne.uuid());
    std::vector<QString> nouveaux;
    Json lignesPayload = Json::array();
    for (const auto &ligne : lignes) {
        QString uuid = uuidParComposant.value(ligne.composantUuid);
        if (uuid.isEmpty()) {
            uuid = _uuid();
            nouveaux.push_back(uuid);
        }
        lignesPayload.push_back({{"uuid", uuid.toStdString()},
                                 {"composant_uuid", ligne.composantUuid.toStdString()},
                                 {"quantite", double(ligne.quantiteMilli) / 1000.0}});
    }
    const qint64 cout = coutComposition(achats);
    const qint64 coutHt = coutComposition(achatsHt);

    std::vector<Json> instantanes{_snap(tableProduits, produitUuid, std::optional(parent))};
    for (const auto &ligne : avant)
        instantanes.push_back(_snap(compositions, ligne.uuid(), std::optional(ligne)));
    for (const auto &uuid : nouveaux)
        instantanes.push_back(_snap(compositions, uuid, std::nullopt));

    _operer(types_operation::composition_enregistrer,
            {{"parent_uuid", produitUuid.toStdString()}, {"lignes", std::move(lignesPayload)}}, std::move(instantanes),
            [&] {
                // The new rows take, in line order, the uuids the payload and
                // the snapshot already name.
                std::size_t suivant = 0;
                RestoCompositionsRemplacement::remplacer(compositions, produitUuid, enfants,
                                                         [&] { return nouveaux.at(suivant++); });
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.prixAchatMineur = cout, .prixAchatHtMineur = coutHt},
                                tableProduits.uuid().egal(produitUuid));
            });
}

void PlatsService::vider(const QString &produitUuid)
{
    const ProduitLocal parent = _parent(produitUuid);
    _exiger(parent.typeProduit() == menu ? QStringList{droits::menus_delete} : QStringList{droits::plats_edit});
    const std::vector<CompositionLocale> avant = _lignesDe(produitUuid);
    if (avant.empty())
        return;
    const auto &compositions = _db.compositionsLocales();
    std::vector<Json> instantanes;
    for (const auto &ligne : avant)
        instantanes.push_back(_snap(compositions, ligne.uuid(), std::optional(ligne)));
    _operer(types_operation::composition_vider, {{"parent_uuid", produitUuid.toStdString()}}, std::move(instantanes),
            [&] { _db.supprimer(compositions, compositions.parentUuid().egal(produitUuid)); });
}
