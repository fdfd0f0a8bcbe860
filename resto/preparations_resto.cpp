/*
 * Follows a batch of a dish through its states and moves stock with them. Creating one touches no
 * stock; validating takes the components and adds the portions to the dish's prepared stock;
 * closing withdraws the unsold portions; cancelling a validated or closed batch gives components
 * back. Only a batch not yet validated can be deleted. Each of these later steps checks its right,
 * then reads the batch through _exigee inside a transaction, tests its state, computes the new
 * values and snapshots, and passes the writes to the context as one operation. Quantities are in
 * thousandths.
 */
#include "resto/preparations_resto.h"

#include "caisse/stocks_lus.h"
#include "data/instantane_annulation.h"
#include "data/resto/resto_preparations_etats.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "domain/calcul_monnaie.h"
#include "domain/quantite.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "resto/refus_resto.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Etats = RestoPreparationsEtats;
using Json = nlohmann::ordered_json;

constexpr qint64 portionsMax = 99'999;
// The largest stock a server number carries exactly.
constexpr qint64 stockMax = qint64(1) << 52;

const QString quoiStock = QStringLiteral("le stock de la préparation");

QHash<QString, ProduitLocal> produitsParUuid(AppDatabase &db)
{
    QHash<QString, ProduitLocal> produits;
    for (ProduitLocal &produit : db.selectionner(db.produitsLocaux()))
        produits.insert(produit.uuid(), std::move(produit));
    return produits;
}

// Gives a copy, or nothing when the product is no longer in the table, which callers accept for a
// batch's dish as well as for its components.
std::optional<ProduitLocal> produitDans(const QHash<QString, ProduitLocal> &produits, const QString &uuid)
{
    const auto trouve = produits.constFind(uuid);
    return trouve == produits.cend() ? std::nullopt : std::optional(*trouve);
}

// Keeps a stock from going negative: 200 in stock less 500 taken gives -300, stored as 0.
qint64 borne(qint64 stock)
{
    return std::clamp<qint64>(stock, 0, stockMax);
}

// What the lines take from or give back to each known product, added up
// over the lines that name the same one, in the order of its first line:
// each line written from one stock read alone would let only the last stand.
struct Besoin
{
    // The product as read before any write; its stock is the base from which the new one is
    // computed.
    ProduitLocal produit;
    qint64 milli = 0;
};

// Two lines naming the same product for 300 and 200 give one entry of 500. A line whose product is
// unknown is skipped, so it moves no stock.
std::vector<Besoin> besoinsParProduit(const std::vector<PreparationDetailLocal> &lignes,
                                      const QHash<QString, ProduitLocal> &produits,
                                      const std::function<qint64(const PreparationDetailLocal &)> &quantite)
{
    std::vector<Besoin> besoins;
    QHash<QString, std::size_t> rang;
    for (const PreparationDetailLocal &ligne : lignes) {
        const auto produit = produits.constFind(ligne.produitUuid());
        if (produit == produits.cend())
            continue;
        const qint64 milli = quantite(ligne);
        // An index is kept rather than a pointer, because adding to the vector may move its
        // elements.
        if (const auto deja = rang.constFind(ligne.produitUuid()); deja != rang.cend()) {
            Besoin &besoin = besoins[*deja];
            besoin.milli = CalculMonnaie::somme(besoin.milli, milli, quoiStock);
        } else {
            // The size before the addition is the index the new entry will have.
            rang.insert(ligne.produitUuid(), besoins.size());
            besoins.push_back({*produit, milli});
        }
    }
    return besoins;
}

// Refuses, naming each component the stock holds less of than the batch takes.
void exigerStock(const std::vector<Besoin> &besoins)
{
    // The shortages are all gathered before refusing, so that one message names them together.
    QStringList manques;
    for (const Besoin &besoin : besoins) {
        // Having exactly enough passes: 500 in stock covers a need of 500.
        if (besoin.produit.stockMilli() < besoin.milli)
            manques << besoin.produit.libelle() + QStringLiteral(" (disponible : ")
                           + Quantite::formater(besoin.produit.stockMilli()) + QStringLiteral(", requis : ")
                           + Quantite::formater(besoin.milli) + QLatin1Char(')');
    }
    if (!manques.isEmpty())
        throw refusResto(RefusResto::stockInsuffisant, {manques.join(QStringLiteral(" ; "))});
}

// The batch's entry, each line's, each known component's once, then the
// dish's unless it is a component too.
std::vector<Json> instantanesValidation(AppDatabase &db, const DetailPreparation &detail,
                                        const QHash<QString, ProduitLocal> &produits,
                                        const std::optional<ProduitLocal> &plat)
{
    const auto &tableProduits = db.produitsLocaux();
    std::vector<Json> instantanes{InstantaneAnnulation::entree(db.preparationsLocales(), detail.preparation.uuid(),
                                                               std::optional(detail.preparation))};
    // Products already recorded. One used by two lines gets a single entry, and its row is also
    // written only once.
    QSet<QString> notes;
    for (const PreparationDetailLocal &ligne : detail.details) {
        instantanes.push_back(InstantaneAnnulation::entree(db.preparationDetailsLocaux(), ligne.uuid(), std::optional(ligne)));
        const auto produit = produitDans(produits, ligne.produitUuid());
        if (produit && !notes.contains(produit->uuid())) {
            notes.insert(produit->uuid());
            instantanes.push_back(InstantaneAnnulation::entree(tableProduits, produit->uuid(), produit));
        }
    }
    // The dish needs its own entry because its prepared stock changes, unless its row was already
    // recorded as a component.
    if (plat && !notes.contains(plat->uuid()))
        instantanes.push_back(InstantaneAnnulation::entree(tableProduits, plat->uuid(), plat));
    return instantanes;
}

// The batch's entry, each product given back, then the dish unless it is one.
std::vector<Json> instantanesAnnulation(AppDatabase &db, const PreparationLocale &preparation,
                                        const std::vector<Besoin> &rendus, const std::optional<ProduitLocal> &plat)
{
    const auto &tableProduits = db.produitsLocaux();
    // No line entries here, as cancelling leaves the batch's lines as they are.
    std::vector<Json> instantanes{
        InstantaneAnnulation::entree(db.preparationsLocales(), preparation.uuid(), std::optional(preparation))};
    for (const Besoin &rendu : rendus)
        instantanes.push_back(InstantaneAnnulation::entree(tableProduits, rendu.produit.uuid(), std::optional(rendu.produit)));
    // A dish may be among its own batch's components; its row must not be recorded twice.
    const bool platDejaNote = plat && std::any_of(rendus.begin(), rendus.end(), [&](const Besoin &rendu) {
                                  return rendu.produit.uuid() == plat->uuid();
                              });
    if (plat && !platDejaNote)
        instantanes.push_back(InstantaneAnnulation::entree(tableProduits, plat->uuid(), plat));
    return instantanes;
}

QString designation(const QString &libelle, const QDateTime &maintenant)
{
    return libelle + QStringLiteral(" - ") + maintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

PreparationsResto::PreparationsResto(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

// Runs every check on a new batch and gives back the dish, whose label creer needs. It writes
// nothing, so a refusal leaves no trace.
ProduitLocal PreparationsResto::_platAPreparer(const QString &produitUuid, qint64 portions,
                                              std::optional<qint64> tempsMinutes,
                                              const std::vector<ComposantPreparation> &composants) const
{
    auto plat = _db.produitsLocaux().trouver(produitUuid);
    if (!plat || !StocksLus::estCompose(*plat))
        throw refusResto(RefusResto::produitNonCompose);
    // Both ends are allowed: 1 and 99,999 portions pass.
    if (portions < 1 || portions > portionsMax)
        throw refusResto(RefusResto::portionsInvalides);
    if (composants.empty())
        throw refusResto(RefusResto::composantsRequis);
    // The time is optional; when given, it must be at least one minute.
    if (tempsMinutes && *tempsMinutes < 1)
        throw refusResto(RefusResto::tempsInvalide);
    const auto produits = produitsParUuid(_db);
    for (const ComposantPreparation &composant : composants) {
        if (composant.quantiteUnitaireMilli < 1)
            throw refusResto(RefusResto::quantiteUnitaireInvalide);
        // A component only has to exist: its status and type are not looked at. The same product
        // may fill two lines, which besoinsParProduit adds up at validation.
        if (!produits.contains(composant.produitUuid))
            throw refusResto(RefusResto::composantInconnu);
    }
    return std::move(*plat);
}

QString PreparationsResto::creer(const QString &produitUuid, qint64 portions,
                                            std::optional<qint64> tempsMinutes, const QString &commentaire,
                                            const std::vector<ComposantPreparation> &composants)
{
    _contexte.exiger({droits::resto_preparation_create});
    const ProduitLocal plat = _platAPreparer(produitUuid, portions, tempsMinutes, composants);

    const QString uuid = _contexte.nouvelUuid();
    // The uuids are drawn before the operation so that payload, snapshot and inserted rows name
    // the same lines, matched by index.
    std::vector<QString> lignesUuid;
    for (std::size_t i = 0; i < composants.size(); ++i)
        lignesUuid.push_back(_contexte.nouvelUuid());
    // Read once, so that the time in the batch's name and its creation time agree.
    const QDateTime maintenant = _contexte.maintenant();
    const std::optional<QString> note = texteNettoye(commentaire);
    const auto &preparations = _db.preparationsLocales();
    const auto &details = _db.preparationDetailsLocaux();

    // The batch and its lines are recorded without an earlier row, since none of them exists yet.
    std::vector<Json> instantanes{InstantaneAnnulation::entree(preparations, uuid, std::nullopt)};
    Json lignesPayload = Json::array();
    for (std::size_t i = 0; i < composants.size(); ++i) {
        instantanes.push_back(InstantaneAnnulation::entree(details, lignesUuid[i], std::nullopt));
        // The payload carries whole units: 250 thousandths per portion are sent as 0.25.
        lignesPayload.push_back({{"uuid", lignesUuid[i].toStdString()},
                                 {"produit_uuid", composants[i].produitUuid.toStdString()},
                                 {"quantite_unitaire", double(composants[i].quantiteUnitaireMilli) / 1000.0}});
    }
    // An absent time or comment keeps its key, with a null value.
    Json payload{{"uuid", uuid.toStdString()},
                 {"produit_uuid", produitUuid.toStdString()},
                 {"quantite_a_preparer", portions},
                 {"temps_preparation_minutes", tempsMinutes ? Json(*tempsMinutes) : Json()},
                 {"commentaire", note ? Json(note->toStdString()) : Json()},
                 {"composants", std::move(lignesPayload)}};
    const Json annulation = InstantaneAnnulation::multi(std::move(instantanes));
    _contexte.operer(types_operation::preparation_creer, std::move(payload), annulation, [&] {
        _db.inserer(preparations,
                    PreparationsLocalesCompanion::insert(
                        uuid, produitUuid, designation(plat.libelle(), maintenant), portions,
                        {.tempsMinutes = tempsMinutes,
                         .commentaire = note,
                         .createurNom = _db.lireEtat(QStringLiteral("utilisateur_nom")),
                         .creeLe = maintenant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))}));
        // Inserted in the order of the form, which detail gives back by sorting on insertion.
        for (std::size_t i = 0; i < composants.size(); ++i)
            _db.inserer(details,
                        PreparationDetailsLocauxCompanion::insert(lignesUuid[i], uuid, composants[i].produitUuid,
                                                                  composants[i].quantiteUnitaireMilli));
    });
    return uuid;
}

void PreparationsResto::valider(const QString &uuid)
{
    _contexte.exiger({droits::resto_preparation_valider});
    _db.transaction([&] {
        // Read inside the transaction, so the state and stocks tested are the ones the writes
        // start from.
        const DetailPreparation detail = _exigee(uuid);
        const PreparationLocale &preparation = detail.preparation;
        // Without this test a second validation would take the components from stock again.
        if (preparation.statut() != Etats::encours)
            throw refusResto(RefusResto::preparationDejaValidee);
        const auto produits = produitsParUuid(_db);
        const qint64 portions = preparation.quantiteAPreparer();
        // Portions times the quantity per portion: 10 portions at 250 thousandths need 2500.
        const auto besoins =
            besoinsParProduit(detail.details, produits, [portions](const PreparationDetailLocal &ligne) {
                return CalculMonnaie::produit(portions, ligne.quantiteUnitaireMilli(), quoiStock);
            });
        // With stock management off a shortage does not stop the batch; borne then holds the stock
        // at zero.
        if (_db.gestionStockActive())
            exigerStock(besoins);
        // Each product's cmupDix, by uuid, for the validation to draw on when it computes the
        // fields of the batch and its lines.
        QHash<QString, qint64> cmup;
        for (const ProduitLocal &produit : produits)
            cmup.insert(produit.uuid(), produit.cmupDix());
        // Computed before the operation starts, from the rows just read; the operation only writes
        // the result.
        const Etats::Validation validation = Etats::validation(preparation, detail.details, cmup);
        // Empty when the dish has been removed. The batch can still be validated, but there is
        // then no prepared stock to raise.
        const std::optional<ProduitLocal> plat = produitDans(produits, preparation.produitUuid());

        const auto &lignes = _db.preparationDetailsLocaux();
        const auto &tableProduits = _db.produitsLocaux();
        const Json annulation = InstantaneAnnulation::multi(instantanesValidation(_db, detail, produits, plat));
        _contexte.operer(types_operation::preparation_valider, Json{{"uuid", uuid.toStdString()}}, annulation, [&] {
            // What is written is the new stock itself, not a change to it, hence one entry per
            // product: a second write from the same starting stock would erase the first.
            for (const Besoin &besoin : besoins)
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.stockMilli = borne(CalculMonnaie::difference(
                                                            besoin.produit.stockMilli(), besoin.milli, quoiStock))},
                                tableProduits.uuid().egal(besoin.produit.uuid()));
            for (const auto &[ligneUuid, champs] : validation.lignes)
                _db.mettreAJour(lignes, champs, lignes.uuid().egal(ligneUuid));
            if (plat) {
                // One portion counts as 1000, so 10 portions add 10,000. Only the prepared stock
                // is set here, which leaves alone the ordinary stock written just above when the
                // dish is also a component.
                const qint64 prepare = CalculMonnaie::somme(
                    plat->stockPrepareMilli(), CalculMonnaie::produit(portions, 1000, quoiStock), quoiStock);
                _db.mettreAJour(tableProduits, ProduitsLocauxCompanion{.stockPrepareMilli = prepare},
                                tableProduits.uuid().egal(plat->uuid()));
            }
            _db.mettreAJour(_db.preparationsLocales(), validation.preparation,
                            _db.preparationsLocales().uuid().egal(uuid));
        });
    });
}

void PreparationsResto::cloturer(const QString &uuid, std::optional<qint64> quantiteVendue)
{
    _contexte.exiger({droits::resto_preparation_cloturer});
    _db.transaction([&] {
        const PreparationLocale preparation = _exigee(uuid).preparation;
        // Closing needs a validated batch, so it cannot happen twice or after a cancellation.
        if (preparation.statut() != Etats::validee)
            throw refusResto(RefusResto::clotureImpossible);
        // A missing quantity gets its own refusal, apart from one that is out of range.
        if (!quantiteVendue)
            throw refusResto(RefusResto::quantiteVendueRequise);
        // Selling nothing and selling every portion are both accepted.
        if (*quantiteVendue < 0 || *quantiteVendue > preparation.quantiteAPreparer())
            throw refusResto(RefusResto::quantiteVendueDepassee);
        const PreparationsLocalesCompanion cloture = Etats::cloture(preparation, *quantiteVendue);
        // With 10 portions prepared and 7 sold, 3 are left over.
        const qint64 nonVendue = preparation.quantiteAPreparer() - *quantiteVendue;
        const auto &produits = _db.produitsLocaux();
        const std::optional<ProduitLocal> plat = produits.trouver(preparation.produitUuid());

        std::vector<Json> instantanes{InstantaneAnnulation::entree(_db.preparationsLocales(), uuid, std::optional(preparation))};
        if (plat)
            instantanes.push_back(InstantaneAnnulation::entree(produits, plat->uuid(), plat));
        Json payload{{"uuid", uuid.toStdString()}, {"quantite_vendue", *quantiteVendue}};
        const Json annulation = InstantaneAnnulation::multi(std::move(instantanes));
        _contexte.operer(types_operation::preparation_cloturer, std::move(payload), annulation, [&] {
            // The sold portions left the prepared stock with their sales;
            // what other batches of the dish put there stays.
            if (plat) {
                // The 3 unsold portions take 3000 off: a prepared stock of 5000 falls to 2000,
                // which belongs to other batches. A result below zero is stored as 0.
                const qint64 reste = CalculMonnaie::difference(
                    plat->stockPrepareMilli(), CalculMonnaie::produit(nonVendue, 1000, quoiStock), quoiStock);
                _db.mettreAJour(produits, ProduitsLocauxCompanion{.stockPrepareMilli = borne(reste)},
                                produits.uuid().egal(plat->uuid()));
            }
            _db.mettreAJour(_db.preparationsLocales(), cloture, _db.preparationsLocales().uuid().egal(uuid));
        });
    });
}

void PreparationsResto::annuler(const QString &uuid)
{
    _contexte.exiger({droits::resto_preparation_annuler});
    _db.transaction([&] {
        const DetailPreparation detail = _exigee(uuid);
        const PreparationLocale &preparation = detail.preparation;
        const bool cloturee = preparation.statut() == Etats::cloturee;
        // Only validated or closed batches have taken components from stock; any other state is
        // refused.
        if (preparation.statut() != Etats::validee && !cloturee)
            throw refusResto(RefusResto::annulationImpossible);
        // A closed batch needs this second right on top of the first. It can only be asked for
        // once the state has been read.
        if (cloturee)
            _contexte.exiger({droits::resto_preparation_annuler_cloturee});
        const PreparationsLocalesCompanion annulation = Etats::annulation(preparation);
        const auto produits = produitsParUuid(_db);
        const std::optional<ProduitLocal> plat = produitDans(produits, preparation.produitUuid());
        const qint64 portions = preparation.quantiteAPreparer();
        // The whole batch as prepared stock: 10 portions make 10,000.
        const qint64 lot = CalculMonnaie::produit(portions, 1000, quoiStock);
        // Not asked of a closed batch: its unsold portions left the prepared stock at closing, and
        // the sold ones are accepted as gone.
        if (!cloturee && plat)
            _exigerLotInvendu(*plat, lot);
        // A closed batch's sold portions were eaten: only the unsold ones
        // give their components back.
        const qint64 nonVendue =
            preparation.quantiteNonVendue().value_or(portions - preparation.quantiteVendue().value_or(0));
        // For 10 portions at 250, a validated batch returns the total noted on the line, or 10
        // times 250 = 2500 when none is noted. Once closed with 3 unsold, it returns 3 times 250 =
        // 750. The unsold count falls back on portions less sales when the batch does not hold it.
        const auto rendus = besoinsParProduit(detail.details, produits, [&](const PreparationDetailLocal &ligne) {
            if (cloturee)
                return CalculMonnaie::produit(nonVendue, ligne.quantiteUnitaireMilli(), quoiStock);
            return ligne.quantiteTotaleMilli().value_or(
                CalculMonnaie::produit(portions, ligne.quantiteUnitaireMilli(), quoiStock));
        });

        const auto &tableProduits = _db.produitsLocaux();
        const Json instantanes = InstantaneAnnulation::multi(instantanesAnnulation(_db, preparation, rendus, plat));
        _contexte.operer(types_operation::preparation_annuler, Json{{"uuid", uuid.toStdString()}}, instantanes, [&] {
            for (const Besoin &rendu : rendus)
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.stockMilli = CalculMonnaie::somme(rendu.produit.stockMilli(),
                                                                                           rendu.milli, quoiStock)},
                                tableProduits.uuid().egal(rendu.produit.uuid()));
            // Withdraws the portions that validation added. A closed batch skips this, or its
            // unsold portions would be taken off twice.
            if (!cloturee && plat)
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.stockPrepareMilli = borne(CalculMonnaie::difference(
                                                            plat->stockPrepareMilli(), lot, quoiStock))},
                                tableProduits.uuid().egal(plat->uuid()));
            _db.mettreAJour(_db.preparationsLocales(), annulation, _db.preparationsLocales().uuid().egal(uuid));
        });
    });
}

// Makes sure the whole lot is still there before a validated batch is cancelled. Movements of
// prepared stock not yet confirmed are first set against the dish's stock.
void PreparationsResto::_exigerLotInvendu(const ProduitLocal &plat, qint64 lot) const
{
    const auto &sorties = _db.mouvementsStockLocaux();
    qint64 vendu = 0;
    for (const MouvementStockLocal &sortie :
         _db.selectionner(sorties, {.condition = sorties.produitUuid().egal(plat.uuid()) && sorties.confirme().egal(false)
                                                 && sorties.prepare().egal(true)}))
        vendu = CalculMonnaie::somme(vendu, sortie.quantiteMilli(), quoiStock);
    // With 12,000 prepared, 3000 in unconfirmed movements and a lot of 10,000, only 9000 remain
    // and the cancellation is refused. Stock is not told apart by batch, so portions of another
    // batch of the same dish can cover the lot.
    if (CalculMonnaie::difference(plat.stockPrepareMilli(), vendu, quoiStock) < lot)
        throw refusResto(RefusResto::stockDejaConsomme);
}

void PreparationsResto::supprimer(const QString &uuid)
{
    // Deleting asks for the same right as creating.
    _contexte.exiger({droits::resto_preparation_create});
    _db.transaction([&] {
        const DetailPreparation detail = _exigee(uuid);
        // Such a batch has moved no stock yet, so its rows can go without giving anything back.
        if (detail.preparation.statut() != Etats::encours)
            throw refusResto(RefusResto::preparationNonSupprimable);
        const auto &preparations = _db.preparationsLocales();
        const auto &lignes = _db.preparationDetailsLocaux();
        // The batch and each of its lines are recorded as they stand, since all these rows
        // disappear.
        std::vector<Json> instantanes{InstantaneAnnulation::entree(preparations, uuid, std::optional(detail.preparation))};
        for (const PreparationDetailLocal &ligne : detail.details)
            instantanes.push_back(InstantaneAnnulation::entree(lignes, ligne.uuid(), std::optional(ligne)));
        const Json payload{{"uuid", uuid.toStdString()}};
        const Json annulation = InstantaneAnnulation::multi(std::move(instantanes));
        _contexte.operer(types_operation::preparation_supprimer, payload, annulation, [&] {
            // The lines go first, so that none is left naming a batch already deleted.
            _db.supprimer(lignes, lignes.preparationUuid().egal(uuid));
            _db.supprimer(preparations, preparations.uuid().egal(uuid));
        });
    });
}

std::optional<DetailPreparation> PreparationsResto::detail(const QString &uuid) const
{
    // An unknown batch gives nothing rather than a refusal; _exigee is the variant that throws.
    const auto preparation = _db.preparationsLocales().trouver(uuid);
    if (!preparation)
        return std::nullopt;
    const auto &lignes = _db.preparationDetailsLocaux();
    return DetailPreparation{*preparation, _db.selectionner(lignes, {.condition = lignes.preparationUuid().egal(uuid),
                                                                     .ordre = {ordreInsertion(lignes)}})};
}

// Used by the methods that act on an existing batch. Called inside their transaction, it reads the
// same data they go on to write.
DetailPreparation PreparationsResto::_exigee(const QString &uuid) const
{
    std::optional<DetailPreparation> trouve = detail(uuid);
    if (!trouve)
        throw refusResto(RefusResto::preparationIntrouvable);
    return std::move(*trouve);
}

std::unique_ptr<RequeteSurveillee>
PreparationsResto::observer(std::function<void(const std::vector<PreparationLocale> &)> ecouteur)
{
    const auto &preparations = _db.preparationsLocales();
    // Newest first. The creation time is text, but written from year to milliseconds at fixed
    // width, so sorting it as text follows time.
    return _db.surveiller(preparations, {.ordre = {preparations.creeLe().decroissant()}}, std::move(ecouteur));
}

// Turns the dish's saved composition into lines creer accepts, taking each quantity as that of one
// portion. A product without a composition gives an empty list, which creer would refuse.
std::vector<ComposantPreparation> PreparationsResto::compositionDe(const QString &produitUuid) const
{
    const auto &compositions = _db.compositionsLocales();
    std::vector<ComposantPreparation> composants;
    const Selection selection{.condition = compositions.parentUuid().egal(produitUuid),
                              .ordre = {ordreInsertion(compositions)}};
    for (const CompositionLocale &ligne : _db.selectionner(compositions, selection))
        composants.push_back({ligne.enfantUuid(), ligne.quantiteMilli()});
    return composants;
}
