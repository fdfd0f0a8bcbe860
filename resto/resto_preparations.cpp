/*
 * Carries a batch of a dish from creation to validation, closing, cancelling or deletion, and
 * moves stock along with it. Validating takes the components out of stock and adds the portions to
 * the dish's prepared stock; closing removes the unsold portions; cancelling gives components
 * back. The status sets the order of calls: a batch still open can be validated or deleted, a
 * validated one closed or cancelled, a closed one cancelled. Stock is counted in thousandths and
 * portions in whole units, hence the factor of 1000 between them. New values are computed from
 * rows read beforehand, then handed to _operer with the payload and the snapshots.
 */
#include "resto/resto_suite_service.h"

#include "caisse/stocks_lus.h"
#include "data/resto/resto_preparations_etats.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "domain/calcul_monnaie.h"
#include "domain/quantite.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Etats = RestoPreparationsEtats;

constexpr qint64 portionsMax = 99'999;
// The largest stock a server number carries exactly.
constexpr qint64 stockMax = qint64(1) << 52;

// Names the quantity concerned in the CalculMonnaie calls of the stock arithmetic below.
const QString quoiStock = QStringLiteral("le stock de la préparation");

[[noreturn]] void refuser(const char *code, const QString &message)
{
    throw GestionException(QString::fromLatin1(code), message);
}

// Reads the whole product table at once. Callers then take stock, costs and snapshots from this
// one map, so their figures agree with each other.
QHash<QString, ProduitLocal> produitsParUuid(AppDatabase &db)
{
    QHash<QString, ProduitLocal> produits;
    for (ProduitLocal &produit : db.selectionner(db.produitsLocaux()))
        produits.insert(produit.uuid(), std::move(produit));
    return produits;
}

// A product that has no row gives nullopt, which callers take as nothing to update rather than as
// an error.
std::optional<ProduitLocal> produitDans(const QHash<QString, ProduitLocal> &produits, const QString &uuid)
{
    const auto trouve = produits.constFind(uuid);
    return trouve == produits.cend() ? std::nullopt : std::optional(*trouve);
}

// Keeps a computed stock between 0 and stockMax. With 300 in stock and 500 taken, the difference
// of -200 is written as 0.
qint64 borne(qint64 stock)
{
    return std::clamp<qint64>(stock, 0, stockMax);
}

// What the lines take from or give back to each known product, added up
// over the lines that name the same one, in the order of its first line:
// each line written from one stock read alone would let only the last stand.
struct Besoin
{
    // The product as it was read, so the new stock starts from the same figure as the snapshot.
    ProduitLocal produit;
    // In thousandths: 1500 stands for 1.5 units.
    qint64 milli = 0;
};

// The quantite callback decides what a line amounts to, which lets validation and cancelling share
// the adding up. For lines of 200 flour, 100 egg and 50 flour the result is flour 250, then egg
// 100.
std::vector<Besoin> besoinsParProduit(const std::vector<PreparationDetailLocal> &lignes,
                                      const QHash<QString, ProduitLocal> &produits,
                                      const std::function<qint64(const PreparationDetailLocal &)> &quantite)
{
    std::vector<Besoin> besoins;
    // Maps a product uuid to its index in besoins. An index stays valid when push_back reallocates
    // the vector; a pointer to the element would not.
    QHash<QString, std::size_t> rang;
    for (const PreparationDetailLocal &ligne : lignes) {
        const auto produit = produits.constFind(ligne.produitUuid());
        // A component whose product has no row is passed over: there is no stock to read or write
        // for it.
        if (produit == produits.cend())
            continue;
        const qint64 milli = quantite(ligne);
        if (const auto deja = rang.constFind(ligne.produitUuid()); deja != rang.cend()) {
            Besoin &besoin = besoins[*deja];
            besoin.milli = CalculMonnaie::somme(besoin.milli, milli, quoiStock);
        } else {
            rang.insert(ligne.produitUuid(), besoins.size());
            besoins.push_back({*produit, milli});
        }
    }
    return besoins;
}

// Gives for example "Couscous - 05/03/2025 14:30". The caller passes the time in, so the label
// shows the same instant as the creation date.
QString designation(const QString &libelle, const QDateTime &maintenant)
{
    return libelle + QStringLiteral(" - ") + maintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

// Records the batch and its lines without touching stock, which moves at validation. The checks
// come before the first uuid is drawn, so a refusal on the last component leaves nothing half
// built.
QString RestoSuiteService::creerPreparation(const QString &produitUuid, qint64 portions,
                                            std::optional<qint64> tempsMinutes, const QString &commentaire,
                                            const std::vector<ComposantPreparation> &composants)
{
    _exiger({droits::resto_preparation_create});
    const auto plat = _db.produitsLocaux().trouver(produitUuid);
    if (!plat || !StocksLus::estCompose(*plat))
        refuser("produit_non_compose", QStringLiteral("Ce produit n'est ni un plat ni un menu."));
    if (portions < 1 || portions > portionsMax)
        refuser("payload_invalide", QStringLiteral("La quantité à préparer doit être d'au moins 1."));
    if (composants.empty())
        refuser("payload_invalide", QStringLiteral("Ajoutez au moins un composant."));
    if (tempsMinutes && *tempsMinutes < 1)
        refuser("payload_invalide", QStringLiteral("Le temps de préparation doit être d'au moins 1 minute."));
    const auto produits = produitsParUuid(_db);
    // The same product may appear on several lines; besoinsParProduit adds them up later.
    for (const ComposantPreparation &composant : composants) {
        if (composant.quantiteUnitaireMilli < 1)
            refuser("payload_invalide", QStringLiteral("La quantité unitaire doit être d'au moins 0,001."));
        if (!produits.contains(composant.produitUuid))
            refuser("produit_inconnu", QStringLiteral("Composant inconnu."));
    }

    const QString uuid = _uuid();
    // Line uuids are drawn up front because the payload, the snapshots and the inserted rows must
    // carry the same ones. Index i ties each uuid to its component in the loops below.
    std::vector<QString> lignesUuid;
    for (std::size_t i = 0; i < composants.size(); ++i)
        lignesUuid.push_back(_uuid());
    // One reading of the clock serves both the label and creeLe, which could otherwise fall on
    // either side of a minute.
    const QDateTime maintenant = _horloge();
    const std::optional<QString> note = texteNettoye(commentaire);
    const auto &preparations = _db.preparationsLocales();
    const auto &details = _db.preparationDetailsLocaux();

    // Nothing exists yet for the batch or its lines, hence nullopt in each of these snapshots.
    std::vector<Json> instantanes{_snap(preparations, uuid, std::nullopt)};
    Json lignesPayload = Json::array();
    for (std::size_t i = 0; i < composants.size(); ++i) {
        instantanes.push_back(_snap(details, lignesUuid[i], std::nullopt));
        // The payload carries the unit quantity as a decimal, 1500 becoming 1.5, while the local
        // row keeps whole thousandths.
        lignesPayload.push_back({{"uuid", lignesUuid[i].toStdString()},
                                 {"produit_uuid", composants[i].produitUuid.toStdString()},
                                 {"quantite_unitaire", double(composants[i].quantiteUnitaireMilli) / 1000.0}});
    }
    // Json() is a null value: a missing duration or comment is sent as null instead of being left
    // out.
    Json payload{{"uuid", uuid.toStdString()},
                 {"produit_uuid", produitUuid.toStdString()},
                 {"quantite_a_preparer", portions},
                 {"temps_preparation_minutes", tempsMinutes ? Json(*tempsMinutes) : Json()},
                 {"commentaire", note ? Json(note->toStdString()) : Json()},
                 {"composants", std::move(lignesPayload)}};
    _operer(types_operation::preparation_creer, std::move(payload), std::move(instantanes), [&] {
        // The batch goes in before the lines that refer to its uuid.
        _db.inserer(preparations,
                    PreparationsLocalesCompanion::insert(
                        uuid, produitUuid, designation(plat->libelle(), maintenant), portions,
                        {.tempsMinutes = tempsMinutes,
                         .commentaire = note,
                         .createurNom = _db.lireEtat(QStringLiteral("utilisateur_nom")),
                         .creeLe = maintenant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))}));
        for (std::size_t i = 0; i < composants.size(); ++i)
            _db.inserer(details,
                        PreparationDetailsLocauxCompanion::insert(lignesUuid[i], uuid, composants[i].produitUuid,
                                                                  composants[i].quantiteUnitaireMilli));
    });
    return uuid;
}

// Works out the needs, shortages, costs and new stocks first, then writes them together in the
// _operer lambda. Nothing is written before the last refusal has been ruled out.
void RestoSuiteService::validerPreparation(const QString &uuid)
{
    _exiger({droits::resto_preparation_valider});
    _db.transaction([&] {
        const DetailPreparation detail = _preparationExigee(uuid);
        const PreparationLocale &preparation = detail.preparation;
        // The status is read inside the transaction, so a second validation of the same batch
        // finds it changed and is refused instead of taking the components twice.
        if (preparation.statut() != Etats::encours)
            refuser("deja_validee", QStringLiteral("Cette préparation est déjà validée ou terminée."));
        const auto produits = produitsParUuid(_db);
        const qint64 portions = preparation.quantiteAPreparer();
        // 20 portions at 150 thousandths each need 3000, that is 3 units.
        const auto besoins =
            besoinsParProduit(detail.details, produits, [portions](const PreparationDetailLocal &ligne) {
                return CalculMonnaie::produit(portions, ligne.quantiteUnitaireMilli(), quoiStock);
            });
        // Needs are already added up per product, so two lines of 600 against a stock of 1000
        // count as 1200 and are caught. Shortages are gathered before refusing, to name them in
        // one message. With stock management off this test is skipped and the write relies on
        // borne to stop at 0.
        if (_db.gestionStockActive()) {
            QStringList manques;
            for (const Besoin &besoin : besoins) {
                if (besoin.produit.stockMilli() < besoin.milli)
                    manques << besoin.produit.libelle() + QStringLiteral(" (disponible : ")
                                   + Quantite::formater(besoin.produit.stockMilli()) + QStringLiteral(", requis : ")
                                   + Quantite::formater(besoin.milli) + QLatin1Char(')');
            }
            if (!manques.isEmpty())
                refuser("stock_insuffisant",
                        QStringLiteral("Stock insuffisant : ") + manques.join(QStringLiteral(" ; ")));
        }
        // The costs come from the same read as the stocks, so the validation figures and the
        // quantities taken describe one state of the products.
        QHash<QString, qint64> cmup;
        for (const ProduitLocal &produit : produits)
            cmup.insert(produit.uuid(), produit.cmupDix());
        const Etats::Validation validation = Etats::validation(preparation, detail.details, cmup);
        // When the dish has no row, the components still leave stock and the batch is still
        // validated; the prepared stock alone is skipped.
        const std::optional<ProduitLocal> plat = produitDans(produits, preparation.produitUuid());

        const auto &lignes = _db.preparationDetailsLocaux();
        const auto &tableProduits = _db.produitsLocaux();
        std::vector<Json> instantanes{_snap(_db.preparationsLocales(), uuid, std::optional(preparation))};
        // Uuids of the products already in the snapshots. Without it, a product named by two
        // lines, or a dish that is also one of its own components, would be listed twice.
        QSet<QString> notes;
        for (const PreparationDetailLocal &ligne : detail.details) {
            instantanes.push_back(_snap(lignes, ligne.uuid(), std::optional(ligne)));
            const auto produit = produitDans(produits, ligne.produitUuid());
            if (produit && !notes.contains(produit->uuid())) {
                notes.insert(produit->uuid());
                instantanes.push_back(_snap(tableProduits, produit->uuid(), produit));
            }
        }
        if (plat && !notes.contains(plat->uuid()))
            instantanes.push_back(_snap(tableProduits, plat->uuid(), plat));

        _operer(types_operation::preparation_valider, Json{{"uuid", uuid.toStdString()}}, std::move(instantanes), [&] {
            // One write per product, from the stock read above: 5000 less 3000 leaves 2000.
            for (const Besoin &besoin : besoins)
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.stockMilli = borne(CalculMonnaie::difference(
                                                            besoin.produit.stockMilli(), besoin.milli, quoiStock))},
                                tableProduits.uuid().egal(besoin.produit.uuid()));
            for (const auto &[ligneUuid, champs] : validation.lignes)
                _db.mettreAJour(lignes, champs, lignes.uuid().egal(ligneUuid));
            if (plat) {
                // 20 portions add 20 x 1000 = 20000 to the prepared stock. This is a different
                // column from the stockMilli written above, so a dish that is also a component
                // gets both changes.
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

// Ends a validated batch by recording how much was sold and taking the rest out of the dish's
// prepared stock. The components are not given back here.
void RestoSuiteService::cloturerPreparation(const QString &uuid, std::optional<qint64> quantiteVendue)
{
    _exiger({droits::resto_preparation_cloturer});
    _db.transaction([&] {
        // Copied out by value, since the DetailPreparation it belongs to is a temporary that ends
        // with this statement.
        const PreparationLocale preparation = _preparationExigee(uuid).preparation;
        if (preparation.statut() != Etats::validee)
            refuser("cloture_impossible", QStringLiteral("Seule une préparation validée peut être clôturée."));
        // Tested after the status, so a batch that cannot be closed is reported as such even when
        // no quantity was entered.
        if (!quantiteVendue)
            refuser("payload_invalide", QStringLiteral("Saisissez la quantité vendue ou la quantité non vendue."));
        // These bounds keep nonVendue between 0 and the prepared quantity. Selling none and
        // selling the whole batch are both accepted.
        if (*quantiteVendue < 0 || *quantiteVendue > preparation.quantiteAPreparer())
            refuser("payload_invalide", QStringLiteral("Une quantité dépasse celle qui a été préparée."));
        const PreparationsLocalesCompanion cloture = Etats::cloture(preparation, *quantiteVendue);
        const qint64 nonVendue = preparation.quantiteAPreparer() - *quantiteVendue;
        const auto &produits = _db.produitsLocaux();
        const std::optional<ProduitLocal> plat = produits.trouver(preparation.produitUuid());

        std::vector<Json> instantanes{_snap(_db.preparationsLocales(), uuid, std::optional(preparation))};
        // Snapshotted under the same condition as the write below, so the two stay matched when
        // the dish has no row.
        if (plat)
            instantanes.push_back(_snap(produits, plat->uuid(), plat));
        Json payload{{"uuid", uuid.toStdString()}, {"quantite_vendue", *quantiteVendue}};
        _operer(types_operation::preparation_cloturer, std::move(payload), std::move(instantanes), [&] {
            // The sold portions left the prepared stock with their sales;
            // what other batches of the dish put there stays.
            if (plat) {
                // With 20 portions prepared and 14 sold, the 6 unsold ones take 6000 off the
                // prepared stock.
                const qint64 reste = CalculMonnaie::difference(
                    plat->stockPrepareMilli(), CalculMonnaie::produit(nonVendue, 1000, quoiStock), quoiStock);
                _db.mettreAJour(produits, ProduitsLocauxCompanion{.stockPrepareMilli = borne(reste)},
                                produits.uuid().egal(plat->uuid()));
            }
            _db.mettreAJour(_db.preparationsLocales(), cloture, _db.preparationsLocales().uuid().egal(uuid));
        });
    });
}

// Undoes a validated or a closed batch, which differ in how much comes back. A validated one
// returns the components of the whole batch and takes its portions out of prepared stock; a closed
// one returns just the components of its unsold portions.
void RestoSuiteService::annulerPreparation(const QString &uuid)
{
    _exiger({droits::resto_preparation_annuler});
    _db.transaction([&] {
        const DetailPreparation detail = _preparationExigee(uuid);
        const PreparationLocale &preparation = detail.preparation;
        // Decides three things below: whether a second right is needed, whether the prepared stock
        // is tested and reduced, and what quantity each line gives back.
        const bool cloturee = preparation.statut() == Etats::cloturee;
        if (preparation.statut() != Etats::validee && !cloturee)
            refuser("annulation_impossible",
                    QStringLiteral("Seule une préparation validée ou clôturée peut être annulée."));
        // This right can be asked for only once the status is known, hence a check inside the
        // transaction on top of the one at the start.
        if (cloturee)
            _exiger({droits::resto_preparation_annuler_cloturee});
        const PreparationsLocalesCompanion annulation = Etats::annulation(preparation);
        const auto produits = produitsParUuid(_db);
        const std::optional<ProduitLocal> plat = produitDans(produits, preparation.produitUuid());
        const qint64 portions = preparation.quantiteAPreparer();
        const qint64 lot = CalculMonnaie::produit(portions, 1000, quoiStock);
        // Closing has already taken the unsold portions out of prepared stock, so a closed batch
        // skips both this test and the matching write.
        if (!cloturee && plat) {
            const auto &sorties = _db.mouvementsStockLocaux();
            qint64 vendu = 0;
            // Unconfirmed movements of prepared stock are added up here because the test below
            // treats them as still to come off stockPrepareMilli.
            for (const MouvementStockLocal &sortie : _db.selectionner(
                     sorties, {.condition = sorties.produitUuid().egal(plat->uuid()) && sorties.confirme().egal(false)
                                            && sorties.prepare().egal(true)}))
                vendu = CalculMonnaie::somme(vendu, sortie.quantiteMilli(), quoiStock);
            // With a batch of 20000 and 3000 in unconfirmed movements, a prepared stock of 20000
            // leaves 17000 and is refused; 25000 leaves 22000 and passes.
            if (CalculMonnaie::difference(plat->stockPrepareMilli(), vendu, quoiStock) < lot)
                refuser("stock_deja_consomme", QStringLiteral("Une partie du stock préparé a déjà été vendue : "
                                                              "impossible d'annuler cette préparation."));
        }
        // A closed batch's sold portions were eaten: only the unsold ones
        // give their components back.
        const qint64 nonVendue =
            preparation.quantiteNonVendue().value_or(portions - preparation.quantiteVendue().value_or(0));
        // For a closed batch with 6 unsold portions at 150 each, a line gives back 900. If no
        // unsold quantity was recorded, it is derived from the prepared and sold ones, 20 - 14 =
        // 6.
        const auto rendus = besoinsParProduit(detail.details, produits, [&](const PreparationDetailLocal &ligne) {
            if (cloturee)
                return CalculMonnaie::produit(nonVendue, ligne.quantiteUnitaireMilli(), quoiStock);
            // A total recorded on the line takes precedence; portions times unit quantity is the
            // fallback.
            return ligne.quantiteTotaleMilli().value_or(
                CalculMonnaie::produit(portions, ligne.quantiteUnitaireMilli(), quoiStock));
        });

        const auto &tableProduits = _db.produitsLocaux();
        std::vector<Json> instantanes{_snap(_db.preparationsLocales(), uuid, std::optional(preparation))};
        // rendus holds one entry per product, so no set of seen uuids is needed here. The batch
        // lines are not snapshotted because cancelling does not write to them.
        for (const Besoin &rendu : rendus)
            instantanes.push_back(_snap(tableProduits, rendu.produit.uuid(), std::optional(rendu.produit)));
        // Guards against a second snapshot of a dish that is also among its own components.
        const bool platDejaNote = plat && std::any_of(rendus.begin(), rendus.end(), [&](const Besoin &rendu) {
                                      return rendu.produit.uuid() == plat->uuid();
                                  });
        if (plat && !platDejaNote)
            instantanes.push_back(_snap(tableProduits, plat->uuid(), plat));

        _operer(types_operation::preparation_annuler, Json{{"uuid", uuid.toStdString()}}, std::move(instantanes), [&] {
            for (const Besoin &rendu : rendus)
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.stockMilli = CalculMonnaie::somme(rendu.produit.stockMilli(),
                                                                                           rendu.milli, quoiStock)},
                                tableProduits.uuid().egal(rendu.produit.uuid()));
            // The test above made sure that what remains still covers the unconfirmed movements:
            // 25000 - 20000 = 5000, against 3000.
            if (!cloturee && plat)
                _db.mettreAJour(tableProduits,
                                ProduitsLocauxCompanion{.stockPrepareMilli = borne(CalculMonnaie::difference(
                                                            plat->stockPrepareMilli(), lot, quoiStock))},
                                tableProduits.uuid().egal(plat->uuid()));
            _db.mettreAJour(_db.preparationsLocales(), annulation, _db.preparationsLocales().uuid().egal(uuid));
        });
    });
}

// Asks for the same right as creation. Validation has not moved any stock for an open batch, so
// deleting it leaves nothing to give back.
void RestoSuiteService::supprimerPreparation(const QString &uuid)
{
    _exiger({droits::resto_preparation_create});
    _db.transaction([&] {
        const DetailPreparation detail = _preparationExigee(uuid);
        if (detail.preparation.statut() != Etats::encours)
            refuser("suppression_impossible", QStringLiteral("Seule une préparation en cours peut être supprimée."));
        const auto &preparations = _db.preparationsLocales();
        const auto &lignes = _db.preparationDetailsLocaux();
        // The batch and its lines are snapshotted from the rows read above, before the lambda
        // removes them.
        std::vector<Json> instantanes{_snap(preparations, uuid, std::optional(detail.preparation))};
        for (const PreparationDetailLocal &ligne : detail.details)
            instantanes.push_back(_snap(lignes, ligne.uuid(), std::optional(ligne)));
        const Json payload{{"uuid", uuid.toStdString()}};
        _operer(types_operation::preparation_supprimer, payload, std::move(instantanes), [&] {
            // Lines go before the batch, so that no line is left pointing to a batch already
            // removed.
            _db.supprimer(lignes, lignes.preparationUuid().egal(uuid));
            _db.supprimer(preparations, preparations.uuid().egal(uuid));
        });
    });
}

// Returns nullopt for an unknown uuid. A batch without lines is still returned, with an empty
// list.
std::optional<DetailPreparation> RestoSuiteService::detailPreparation(const QString &uuid)
{
    const auto preparation = _db.preparationsLocales().trouver(uuid);
    if (!preparation)
        return std::nullopt;
    const auto &lignes = _db.preparationDetailsLocaux();
    return DetailPreparation{*preparation, _db.selectionner(lignes, {.condition = lignes.preparationUuid().egal(uuid),
                                                                     .ordre = {ordreInsertion(lignes)}})};
}

// Callers run this inside their transaction, so the status they test and the rows they snapshot
// belong to the state they then change.
DetailPreparation RestoSuiteService::_preparationExigee(const QString &uuid)
{
    std::optional<DetailPreparation> detail = detailPreparation(uuid);
    if (!detail)
        refuser("introuvable", QStringLiteral("Préparation introuvable."));
    return std::move(*detail);
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerPreparations(std::function<void(const std::vector<PreparationLocale> &)> ecouteur)
{
    const auto &preparations = _db.preparationsLocales();
    // Newest first. creerPreparation writes creeLe as year, month, day, then time, all of fixed
    // width, so text order matches time order.
    return _db.surveiller(preparations, {.ordre = {preparations.creeLe().decroissant()}}, std::move(ecouteur));
}

// Returns the recorded composition in the form creerPreparation takes, with the quantity of each
// child as the unit quantity. A product without a composition gives an empty list, which
// creerPreparation would refuse.
std::vector<ComposantPreparation> RestoSuiteService::compositionDe(const QString &produitUuid)
{
    const auto &compositions = _db.compositionsLocales();
    std::vector<ComposantPreparation> composants;
    const Selection selection{.condition = compositions.parentUuid().egal(produitUuid),
                              .ordre = {ordreInsertion(compositions)}};
    for (const CompositionLocale &ligne : _db.selectionner(compositions, selection))
        composants.push_back({ligne.enfantUuid(), ligne.quantiteMilli()});
    return composants;
}
