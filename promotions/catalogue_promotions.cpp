/*
 * Keeps the active promotions ready as engine maps while the database changes. The commit callback
 * reads nothing: it gathers the rowids written, or marks the whole for rereading, and the next
 * courant() does the reading. That call reads everything, the touched promotions or nothing, then
 * joins the new maps with those of the former catalogue and sorts them. Since a deleted row can no
 * longer name its promotion, the class remembers who owned the rows of the three tables. lire()
 * uses none of this state.
 */
#include "promotions/catalogue_promotions.h"

#include "data/lignes_modifiees.h"
#include "data/promotions/promotions_contenu.h"
#include "promotions/promotion_moteur.h"

#include <algorithm>
#include <vector>

namespace {

using Json = CataloguePromotions::Json;
using Listes = QHash<QString, Json>;

// The rows of a whole table in the engine's form, by promotion, in the order written.
template<class T, class Forme>
Listes parPromotion(AppDatabase &db, const T &table, Forme forme)
{
    // operator[] makes a null entry for a new promotion and push_back turns null into a list; a
    // promotion without rows gets no entry.
    Listes listes;
    for (const auto &ligne : db.selectionner(table, PromotionsContenu::enOrdreEcrit(table)))
        listes[ligne.promotionUuid()].push_back(forme(ligne));
    return listes;
}

// Takes the rows out of the map, so a second call for the same uuid gives an empty list. A
// promotion without rows gets an empty list too, not null.
Json prendre(Listes &listes, const QString &promotionUuid)
{
    Json liste = listes.take(promotionUuid);
    if (liste.is_null())
        return Json::array();
    return liste;
}

template<class T, class Forme>
Json enListe(const std::vector<T> &lignes, Forme forme)
{
    Json liste = Json::array();
    for (const T &ligne : lignes)
        liste.push_back(forme(ligne));
    return liste;
}

// The active promotions in the engine's order, each with its engine map.
std::vector<std::pair<PromotionLocale, Json>> lireActives(AppDatabase &db)
{
    const auto &promotions = db.promotionsLocales();
    auto actives = db.selectionner(promotions, PromotionsContenu::promotionsActives(promotions));
    std::vector<std::pair<PromotionLocale, Json>> lues;
    if (actives.empty())
        return lues;
    // Both tables whole, once.
    auto produits = parPromotion(db, db.promotionProduitsLocaux(), &produitPourMoteur);
    auto conditions = parPromotion(db, db.promotionConditionsLocales(), &conditionPourMoteur);
    lues.reserve(actives.size());
    for (PromotionLocale &promotion : actives) {
        Json moteur = promotionPourMoteur(promotion, prendre(produits, promotion.uuid()),
                                          prendre(conditions, promotion.uuid()));
        // Moved only now: building the map above still needs the promotion and its uuid.
        lues.emplace_back(std::move(promotion), std::move(moteur));
    }
    return lues;
}

qint64 entier(const ValeurSql &valeur)
{
    return std::get<qint64>(valeur);
}

QString texte(const ValeurSql &valeur)
{
    return std::get<QString>(valeur);
}

} // namespace

// Two promotions without a number fall through to the title. Numbers compare as bytes, not as
// values: none, then "10", then "9". The rowid settles equal titles, so distinct rows of the table
// do not tie and the sort has one possible result.
bool CataloguePromotions::Cle::operator<(const Cle &autre) const
{
    if (numero != autre.numero) {
        if (!numero || !autre.numero)
            return !numero;
        return *numero < *autre.numero;
    }
    if (titre != autre.titre)
        return titre < autre.titre;
    return rowid < autre.rowid;
}

CataloguePromotions::CataloguePromotions(AppDatabase &db)
    : _db(db)
    , _tablePromotions(db.promotionsLocales().nomSql())
    , _tableProduits(db.promotionProduitsLocaux().nomSql())
    , _tableConditions(db.promotionConditionsLocales().nomSql())
{
    // The callback captures this, so the object must stay at its address while the subscription
    // lasts. It uses the table names, which are set before it is registered.
    _changements = _db.ecouterLignesModifieesPourCache(
        [this](const QSet<QString> &tables, const LignesModifiees &lignes) { _noter(tables, lignes); });
}

CataloguePromotions::Json CataloguePromotions::lire(AppDatabase &db)
{
    Json catalogue = Json::array();
    for (auto &[promotion, moteur] : lireActives(db))
        catalogue.push_back(std::move(moteur));
    return catalogue;
}

std::shared_ptr<const CataloguePromotions::Json> CataloguePromotions::courant()
{
    // A full read comes before the pending rowids, since it covers them. With nothing pending the
    // same pointer goes out again, without query or copy.
    if (_aRelire) {
        _toutLire();
    } else if (!_ecrites.isEmpty()) {
        for (const QString &uuid : _promotionsEcrites())
            _relire(uuid);
    } else {
        return _catalogue;
    }
    // The maps of the promotions not read again come from the former
    // catalogue, moved rather than copied unless a caller still holds it.
    std::map<QString, Json> moteurs = std::exchange(_relues, {});
    // Null right after a full read, when _relues already brought the map of every active
    // promotion.
    if (_catalogue) {
        // Moving empties entries of the old catalogue, so a caller still holding it makes copies
        // necessary.
        const bool seul = _catalogue.use_count() == 1;
        for (size_t i = 0; i < _ordre.size(); ++i) {
            // Drops promotions no longer active and prefers a map just read to the old one. With
            // A, B and C listed and B rewritten, A and C come from here and B from _relues.
            if (!_actives.contains(_ordre[i]) || moteurs.contains(_ordre[i]))
                continue;
            Json &moteur = (*_catalogue)[i];
            moteurs.emplace(_ordre[i], seul ? std::move(moteur) : moteur);
        }
    }
    std::vector<std::pair<const Cle *, const QString *>> rangees;
    rangees.reserve(_actives.size());
    for (const auto &[uuid, cle] : _actives)
        rangees.emplace_back(&cle, &uuid);
    // Sorts pointers into _actives, which must not change until the loop below has ended.
    std::sort(rangees.begin(), rangees.end(), [](const auto &a, const auto &b) { return *a.first < *b.first; });
    auto catalogue = std::make_shared<Json>(Json::array());
    catalogue->get_ref<Json::array_t &>().reserve(rangees.size());
    _ordre.clear();
    _ordre.reserve(rangees.size());
    for (const auto &[cle, uuid] : rangees) {
        // at() throws for an active promotion without a map, hence the rule that _actives and
        // _relues are filled together.
        catalogue->push_back(std::move(moteurs.at(*uuid)));
        _ordre.push_back(*uuid);
    }
    _catalogue = std::move(catalogue);
    return _catalogue;
}

// Rowids pile up over several commits until the next courant(). A null set means that the rows of
// that table are unknown, and one such table is enough to have everything read again.
void CataloguePromotions::_noter(const QSet<QString> &tables, const LignesModifiees &lignes)
{
    for (const QString &table : {_tablePromotions, _tableProduits, _tableConditions}) {
        if (!tables.contains(table))
            continue;
        if (const QSet<qint64> *rowids = lignes.de(table))
            _ecrites[table].unite(*rowids);
        else
            _aRelire = true;
    }
}

// Clears the pending rowids and the former catalogue first, so that courant() mixes no old map
// with the new ones.
void CataloguePromotions::_toutLire()
{
    _aRelire = false;
    _ecrites.clear();
    _proprietaires.clear();
    _actives.clear();
    _relues.clear();
    _catalogue.reset();
    _ordre.clear();
    const QString colonne = _db.promotionProduitsLocaux().promotionUuid().nomSql();
    for (const auto &[table, proprietaire] : {std::pair(_tablePromotions, _db.promotionsLocales().uuid().nomSql()),
                                              std::pair(_tableProduits, colonne),
                                              std::pair(_tableConditions, colonne)}) {
        auto &lignes = _proprietaires[table];
        // Inactive promotions are included: a later write to one of their rows must find its owner
        // as well.
        for (const LigneResultat &ligne :
             _db.requeteSql(QStringLiteral("SELECT rowid, %1 FROM %2").arg(proprietaire, table)))
            lignes.insert(entier(ligne.valeurs().at(0)), texte(ligne.valeurs().at(1)));
    }
    QHash<QString, qint64> rowids;
    // Turns rowid to uuid around, because the sort key needs the rowid of each active promotion.
    for (auto [rowid, uuid] : _proprietaires[_tablePromotions].asKeyValueRange())
        rowids.insert(uuid, rowid);
    for (auto &[promotion, moteur] : lireActives(_db)) {
        _actives.insert_or_assign(promotion.uuid(), _cle(promotion, rowids.value(promotion.uuid())));
        _relues.insert_or_assign(promotion.uuid(), std::move(moteur));
    }
}

// Asks twice for each rowid: the remembered owner finds deleted rows, the query finds new ones. A
// product row moved from promotion A to B yields both, and both must be read again.
QSet<QString> CataloguePromotions::_promotionsEcrites()
{
    QSet<QString> uuids;
    const QString colonne = _db.promotionProduitsLocaux().promotionUuid().nomSql();
    for (auto [table, rowids] : std::exchange(_ecrites, {}).asKeyValueRange()) {
        if (rowids.isEmpty())
            continue;
        const auto &proprietaires = _proprietaires[table];
        for (const qint64 rowid : rowids) {
            if (const auto trouve = proprietaires.constFind(rowid); trouve != proprietaires.cend())
                uuids.insert(*trouve);
        }
        const ArgumentsSql arguments(rowids.begin(), rowids.end());
        const QString proprietaire = table == _tablePromotions ? _db.promotionsLocales().uuid().nomSql() : colonne;
        // Three rowids give "?,?,?," and the last comma is cut; an empty set was skipped above
        // because it has no mark to cut.
        const QString marques = QStringLiteral("?,").repeated(arguments.size()).chopped(1);
        for (const LigneResultat &ligne : _db.requeteSql(
                 QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)").arg(proprietaire, table, marques), arguments))
            uuids.insert(texte(ligne.valeurs().at(0)));
    }
    return uuids;
}

qint64 CataloguePromotions::_noterProprietaires(const QString &table, const QString &colonne, const QString &uuid)
{
    auto &lignes = _proprietaires[table];
    // Old entries go first, or deleted rows would keep this owner. A row moved from A to B ends
    // under B whichever is read first: insert overwrites A, and A's turn removes only entries
    // still naming A.
    lignes.removeIf([&](const auto &ligne) { return ligne.value() == uuid; });
    qint64 derniere = 0;
    for (const LigneResultat &ligne :
         _db.requeteSql(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(table, colonne), {uuid})) {
        derniere = entier(ligne.valeurs().at(0));
        lignes.insert(derniere, uuid);
    }
    return derniere;
}

CataloguePromotions::Cle CataloguePromotions::_cle(const PromotionLocale &promotion, qint64 rowid)
{
    return {promotion.numero() ? std::optional(promotion.numero()->toUtf8()) : std::nullopt, promotion.titre().toUtf8(),
            rowid};
}

// Owners are refreshed and the old entries erased before the promotion is looked up, so one
// deleted or made inactive simply stays out of both maps and leaves the next catalogue.
void CataloguePromotions::_relire(const QString &uuid)
{
    const auto &promotions = _db.promotionsLocales();
    const auto &produits = _db.promotionProduitsLocaux();
    const auto &conditions = _db.promotionConditionsLocales();
    const qint64 rowid = _noterProprietaires(_tablePromotions, promotions.uuid().nomSql(), uuid);
    _noterProprietaires(_tableProduits, produits.promotionUuid().nomSql(), uuid);
    _noterProprietaires(_tableConditions, conditions.promotionUuid().nomSql(), uuid);
    _actives.erase(uuid);
    _relues.erase(uuid);

    Selection active = PromotionsContenu::promotionsActives(promotions);
    // Narrows the selection of active promotions to this one; the dereference relies on that
    // selection having a condition.
    active.condition = *active.condition && promotions.uuid().egal(uuid);
    const auto lue = _db.selectionner(promotions, active);
    if (lue.empty())
        return;
    const PromotionLocale &promotion = lue.front();
    Json moteur = promotionPourMoteur(
        promotion, enListe(_db.selectionner(produits, PromotionsContenu::produitsDe(produits, uuid)), &produitPourMoteur),
        enListe(_db.selectionner(conditions, PromotionsContenu::conditionsDe(conditions, uuid)), &conditionPourMoteur));
    _actives.insert_or_assign(uuid, _cle(promotion, rowid));
    _relues.insert_or_assign(uuid, std::move(moteur));
}
