/*
 * Keeps what dishes and menus are made of. Reads give the watched list with row counts, the
 * products that may be added, and one product with its lines. A save loads the parent, checks the
 * right its type calls for, checks each line against the products, then prepares payload, costs
 * and snapshots before a single operation replaces the lines and updates the parent's purchase
 * prices. The uuids of new rows are drawn before that operation, because payload, snapshots and
 * rows must all name the same ones.
 */
#include "resto/plats_service.h"

#include "data/positions_colonnes.h"
#include "data/resto/resto_compositions_remplacement.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "resto/cout_composition.h"
#include "resto/refus_resto.h"

#include <QHash>
#include <QSet>

namespace {

const QString plat = QStringLiteral("Plat");
const QString menu = QStringLiteral("Menu");
const QString composant = QStringLiteral("composant");
const QString actif = texteDe(ProduitLocalStatut::ac);

// The first placeholder takes the status and the second the product type. The subquery gives 0 for
// a product without lines, where an inner join would drop it. Its alias is the name under which
// produitsComposes reads the count.
const QString listeSql = QStringLiteral(
    "SELECT p.*, (SELECT COUNT(*) FROM compositions_locales c WHERE c.parent_uuid = p.uuid) AS composants"
    " FROM produits_locaux p WHERE p.statut = ? AND p.type_produit = ? ORDER BY p.libelle");

std::vector<ProduitCompose> produitsComposes(const ProduitsLocauxTable &produits, const std::vector<LigneResultat> &lignes)
{
    std::vector<ProduitCompose> resultat;
    resultat.reserve(lignes.size());
    std::optional<PositionsColonnes> positions;
    // Column positions are worked out from the first row's labels and reused for the others, which
    // share the same query. An empty result never needs them.
    for (const LigneResultat &ligne : lignes) {
        if (!positions)
            positions.emplace(produits.descriptionTable(), ligne.etiquettes(), std::nullopt);
        // The count can be read without a null test, as SQL's COUNT gives an integer even over no
        // rows.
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
    // A missing product and one that cannot have a composition are refused with different reasons,
    // in that order.
    const auto produit = _db.produitsLocaux().trouver(produitUuid);
    if (!produit)
        throw refusResto(RefusResto::platIntrouvable);
    if (!estCompose(produit->typeProduit()))
        throw refusResto(RefusResto::produitNonCompose);
    return *produit;
}

std::vector<CompositionLocale> PlatsService::_lignesDe(const QString &produitUuid)
{
    const auto &compositions = _db.compositionsLocales();
    // Sorting on the rowid keeps the lines in a steady order, normally that of their insertion.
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
    // These are the same limits _enfants enforces on saving; change both together, or the chooser
    // will offer products that the save refuses.
    condition = produit.typeProduit() == menu ? condition && produits.typeProduit().different(menu)
                                              : condition && produits.typeProduit().egal(composant);
    return _db.selectionner(produits, {.condition = condition, .ordre = {produits.libelle().croissant()}});
}

std::optional<DetailComposition> PlatsService::detail(const QString &produitUuid)
{
    // The type is not checked here, unlike in _parent: only an unknown product gives nothing.
    auto produit = _db.produitsLocaux().trouver(produitUuid);
    if (!produit)
        return std::nullopt;
    return DetailComposition{*std::move(produit), _lignesDe(produitUuid)};
}

PlatsService::Enfants PlatsService::_enfants(const ProduitLocal &parent, const std::vector<LigneComposition> &lignes)
{
    if (lignes.empty())
        throw refusResto(RefusResto::compositionVide);
    QSet<QString> vus;
    for (const auto &ligne : lignes) {
        // One component may fill only one line, since enregistrer finds an existing row's uuid by
        // its component: with A, B, A both A lines would claim the same row. The third line is
        // refused here.
        if (vus.contains(ligne.composantUuid))
            throw refusResto(RefusResto::composantEnDouble);
        vus.insert(ligne.composantUuid);
    }

    QHash<QString, ProduitLocal> produits;
    // The whole table is read once, so each line costs a hash lookup instead of a query.
    for (auto &produit : _db.selectionner(_db.produitsLocaux()))
        produits.insert(produit.uuid(), std::move(produit));
    const bool estMenu = parent.typeProduit() == menu;
    // The same fault is reported as a bad article for a menu and as a bad component for a dish.
    const RefusResto invalide = estMenu ? RefusResto::articleInvalide : RefusResto::composantInvalide;
    Enfants enfants;
    for (const auto &ligne : lignes) {
        if (ligne.quantiteMilli < 1)
            throw refusResto(RefusResto::quantiteComposantInvalide);
        const auto trouve = produits.constFind(ligne.composantUuid);
        // An inactive product is refused just like an unknown one, even if the composition already
        // held it.
        if (trouve == produits.cend() || trouve->statut() != actif)
            throw refusResto(invalide);
        if (!estMenu && trouve->typeProduit() != composant)
            throw refusResto(invalide);
        if (estMenu && (trouve->uuid() == parent.uuid() || trouve->typeProduit() == menu))
            throw refusResto(RefusResto::menuDansMenu);
        // The unit comes from the product, not from the caller. Each price is paired with its
        // quantity in thousandths, quantity first.
        enfants.lignes.push_back({ligne.composantUuid, ligne.quantiteMilli, trouve->unite()});
        enfants.achats.emplace_back(ligne.quantiteMilli, trouve->prixAchatMineur());
        enfants.achatsHt.emplace_back(ligne.quantiteMilli, trouve->prixAchatHtMineur());
    }
    return enfants;
}

void PlatsService::enregistrer(const QString &produitUuid, const std::vector<LigneComposition> &lignes)
{
    const ProduitLocal parent = _parent(produitUuid);
    const bool estMenu = parent.typeProduit() == menu;
    _exiger(estMenu ? QStringList{droits::menus_create, droits::menus_edit}
                    : QStringList{droits::plats_create, droits::plats_edit});
    const Enfants enfants = _enfants(parent, lignes);

    const auto &compositions = _db.compositionsLocales();
    const auto &tableProduits = _db.produitsLocaux();
    const std::vector<CompositionLocale> avant = _lignesDe(produitUuid);
    // Maps each component to the row it already has. Going from A, B to B, C, B keeps its uuid, C
    // gets a new one and A is simply not in the new lines.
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
        // The payload carries whole units: 1500 thousandths are sent as 1.5.
        lignesPayload.push_back({{"uuid", uuid.toStdString()},
                                 {"composant_uuid", ligne.composantUuid.toStdString()},
                                 {"quantite", double(ligne.quantiteMilli) / 1000.0}});
    }
    const qint64 cout = coutComposition(enfants.achats);
    const qint64 coutHt = coutComposition(enfants.achatsHt);

    // The parent is included because its prices are rewritten. In the A, B to B, C case the
    // entries are the parent, A and B as they were, then C with no earlier row.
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
                // The replacement must ask for one uuid per new component, in line order, or rows
                // and payload would disagree. Asking for more than were drawn makes at() throw.
                RestoCompositionsRemplacement::remplacer(compositions, produitUuid, enfants.lignes,
                                                         [&] { return nouveaux.at(suivant++); });
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.prixAchatMineur = cout, .prixAchatHtMineur = coutHt},
                                tableProduits.uuid().egal(produitUuid));
            });
}

void PlatsService::vider(const QString &produitUuid)
{
    const ProduitLocal parent = _parent(produitUuid);
    // The parent is read before the right is checked because its type decides which one: emptying
    // a dish counts as an edit, emptying a menu as a deletion.
    _exiger(parent.typeProduit() == menu ? QStringList{droits::menus_delete} : QStringList{droits::plats_edit});
    const std::vector<CompositionLocale> avant = _lignesDe(produitUuid);
    if (avant.empty())
        return;
    const auto &compositions = _db.compositionsLocales();
    std::vector<Json> instantanes;
    // Only the lines are recorded, as the parent's own row is not written.
    for (const auto &ligne : avant)
        instantanes.push_back(_snap(compositions, ligne.uuid(), std::optional(ligne)));
    _operer(types_operation::composition_vider, {{"parent_uuid", produitUuid.toStdString()}}, std::move(instantanes),
            [&] { _db.supprimer(compositions, compositions.parentUuid().egal(produitUuid)); });
}
