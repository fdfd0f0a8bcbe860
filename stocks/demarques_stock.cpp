/*
 * Lowers the stock for goods given up, either one product by a typed quantity or a set of batches
 * by what they still hold, and lists the batches that have an expiry date. Both writing paths
 * check the right, settle uuids and quantities, then hand operer a payload, a function giving the
 * earlier state of the rows and a function making the change. The uuids are drawn before that call
 * because the payload, the snapshot and the inserted row must name the same markdown.
 */
#include "stocks/demarques_stock.h"

#include "data/achats/achats_livraisons.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "stocks/chiffres_stock.h"
#include "stocks/dates_stock.h"
#include "stocks/lectures_stock.h"
#include "stocks/refus_stock.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int longueurMotif = 100;

// A batch chosen for its markdown, with what it gives up.
struct Candidat
{
    AchatLocal achat;
    QString demarque;
    qint64 quantite = 0;
};

} // namespace

DemarquesStock::DemarquesStock(const ContexteLocal &contexte, const LecturesStock &lectures,
                               const ChiffresStock &chiffres)
    : _contexte(contexte)
    , _lectures(lectures)
    , _chiffres(chiffres)
    , _db(contexte.base())
{
}

QString DemarquesStock::creer(const QString &produitUuid, qint64 quantiteMilli, const QString &motif)
{
    _contexte.exiger({droits::demarque_create});
    if (!_lectures.produit(produitUuid))
        throw refusStock(RefusStock::produitInconnu);
    if (quantiteMilli <= 0)
        throw refusStock(RefusStock::quantiteDemarqueInvalide);
    if (motif.size() > longueurMotif)
        throw refusStock(RefusStock::motifTropLong);
    // A shortage refuses only while stock management is active. Without it, 3000 may be marked
    // down from a stock of 2000: the markdown keeps 3000 and the stock stops at 0.
    if (_chiffres.stockAffiche(produitUuid) < quantiteMilli && _chiffres.gestionStockActive())
        throw refusStock(RefusStock::stockInsuffisant);

    const QString uuid = _contexte.nouvelUuid();
    const auto motifNettoye = texteNettoye(std::optional(motif));
    // The payload carries the quantity in whole units, 1500 thousandths as 1.5, while the local
    // row keeps the integer.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"produit_uuid", produitUuid.toStdString()},
                          {"quantite", double(quantiteMilli) / 1000.0},
                          {"motif", jsonTexte(motifNettoye)}};
    const QString maintenant = momentLocal(_contexte.maintenant());
    const auto &demarques = _db.demarquesLocales();
    const auto &produits = _db.produitsLocaux();
    _contexte.operer(
        types_operation::demarque_creer, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(demarques, uuid, std::nullopt), _lectures.snapProduit(produitUuid)}; },
        [&] {
            _db.inserer(demarques, DemarquesLocalesCompanion::insert(uuid, produitUuid, quantiteMilli,
                                                                     {.motif = motifNettoye, .creeLe = maintenant}));
            // The stock as the transaction finds it, not as the checks read it.
            const auto produit = _lectures.produit(produitUuid);
            // Throwing inside the change refuses a product that went away after the first check.
            if (!produit)
                throw refusStock(RefusStock::produitInconnu);
            _db.mettreAJour(produits,
                            ProduitsLocauxCompanion{.stockMilli = std::max<qint64>(produit->stockMilli() - quantiteMilli, 0)},
                            produits.uuid().egal(produitUuid));
        });
    return uuid;
}

std::vector<EntreePeremption> DemarquesStock::lotsAPeremption() const
{
    const auto &achats = _db.achatsLocaux();
    // Calendar days: a day of 23 or 25 hours is still one day.
    const QDate aujourdhui = _contexte.maintenant().toLocalTime().date();
    std::vector<EntreePeremption> entrees;
    // Batches with the same date follow rowid, which keeps their order stable from one call to the
    // next.
    for (AchatLocal &achat :
         _db.selectionner(achats, {.condition = achats.statut().egal(QString(AchatsLivraisons::valide))
                                       && achats.quantiteResteMilli().superieur(0) && achats.datePeremption().nonNul(),
                                   .ordre = {achats.datePeremption().croissant(), {QStringLiteral("rowid")}}})) {
        const auto jour = jourIso(*achat.datePeremption());
        // A date that jourIso can't read leaves the batch out of the list without an error.
        if (!jour)
            continue;
        // Looked up before achat is moved into the entry; the batch is listed even when its
        // product isn't found.
        auto produit = _lectures.produit(achat.produitUuid());
        // The count goes below 0 once the date is past: a batch that expired two days ago gives
        // -2.
        entrees.push_back({.joursRestants = aujourdhui.daysTo(*jour), .achat = std::move(achat), .produit = std::move(produit)});
    }
    return entrees;
}

// Works in two passes: the first picks the batches and fixes each quantity, the second writes them
// all in one operation. A batch that is unknown, not validated, empty or without stock is passed
// over, so the count given can be lower than the number asked for; only an empty choice refuses.
int DemarquesStock::demarquerPerimes(const std::vector<QString> &achatUuids)
{
    _contexte.exiger({droits::demarque_create});
    const auto &achats = _db.achatsLocaux();
    std::vector<Candidat> candidats;
    for (const QString &achatUuid : achatUuids) {
        auto achat = achats.trouver(achatUuid);
        if (!achat || achat->statut() != AchatsLivraisons::valide)
            continue;
        const qint64 reste = achat->quantiteResteMilli().value_or(0);
        // The product is read only for a batch that holds something, so the one test below covers
        // both an empty batch and an unknown product.
        const auto produit = reste > 0 ? _lectures.produit(achat->produitUuid()) : std::nullopt;
        if (!produit)
            continue;
        // A batch holding 4000 of a product whose stock is 2500 is marked down by 2500.
        const qint64 quantite = std::min(reste, produit->stockMilli());
        if (quantite <= 0)
            continue;
        candidats.push_back({.achat = std::move(*achat), .demarque = _contexte.nouvelUuid(), .quantite = quantite});
    }
    if (candidats.empty())
        throw refusStock(RefusStock::rienADemarquer);

    // The quantities stay out of the payload, which pairs each batch with its markdown.
    Json lots = Json::array();
    for (const Candidat &candidat : candidats)
        lots.push_back({{"achat_uuid", candidat.achat.uuid().toStdString()},
                        {"demarque_uuid", candidat.demarque.toStdString()}});
    const QString maintenant = momentLocal(_contexte.maintenant());
    const QString motif = QStringLiteral("Périmé");
    const auto &demarques = _db.demarquesLocales();
    const auto &produits = _db.produitsLocaux();
    _contexte.operer(
        types_operation::demarque_perimes, Json{{"lots", lots}},
        [&] {
            std::vector<Json> entrees;
            for (const Candidat &candidat : candidats) {
                entrees.push_back(InstantaneAnnulation::entree(demarques, candidat.demarque, std::nullopt));
                entrees.push_back(InstantaneAnnulation::actuelle(achats, candidat.achat.uuid()));
                entrees.push_back(_lectures.snapProduit(candidat.achat.produitUuid()));
            }
            return entrees;
        },
        [&] {
            // Two batches of 4000 and 3000 of one product with a stock of 5000 both keep their
            // full quantity in the first pass; here the stock goes to 1000, then to 0 rather than
            // -2000.
            for (const Candidat &candidat : candidats) {
                const QString &produitUuid = candidat.achat.produitUuid();
                _db.inserer(demarques, DemarquesLocalesCompanion::insert(candidat.demarque, produitUuid, candidat.quantite,
                                                                         {.motif = motif, .creeLe = maintenant}));
                // Stock and remainder as the transaction finds them: a pull
                // or an earlier batch of the same product may have moved them.
                if (const auto produit = _lectures.produit(produitUuid))
                    _db.mettreAJour(produits,
                                    ProduitsLocauxCompanion{
                                        .stockMilli = std::max<qint64>(produit->stockMilli() - candidat.quantite, 0)},
                                    produits.uuid().egal(produitUuid));
                // The batch is read again so that the withdrawal starts from its current row, not
                // from the copy in candidat.
                if (const auto achat = achats.trouver(candidat.achat.uuid()))
                    _db.mettreAJour(achats, AchatsLivraisons::retraitPerime(*achat, candidat.quantite),
                                    achats.uuid().egal(achat->uuid()));
            }
        });
    return int(candidats.size());
}
