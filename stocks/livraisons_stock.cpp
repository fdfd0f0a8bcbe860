/*
 * Carries delivery notes through validation, cancellation and deletion, keeping product stock,
 * average cost and the linked order in step. Each of these checks the right first, then the note's
 * status and what else could refuse it, and only then calls _contexte.operer with a payload
 * holding the note's uuid, a closure that gives the undo entries and a closure that writes. In
 * valider and annuler the first closure also fills the line list the second one walks, so the
 * snapshot has to run before the change. Saving a note is handed whole to EnregistrementBl.
 */
#include "stocks/livraisons_stock.h"

#include "data/achats/achats_commandes.h"
#include "data/achats/achats_livraisons.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "domain/quantite.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "stocks/chiffres_stock.h"
#include "stocks/cout_moyen.h"
#include "stocks/dates_stock.h"
#include "stocks/lectures_stock.h"
#include "stocks/refus_stock.h"
#include "data/tables/achats_commandes.h"

namespace {

using Json = nlohmann::ordered_json;

// The movement types of a sale, as the server writes them.
const QStringList typesVente{QStringLiteral("vente"),      QStringLiteral("vente_plat_prepare"),
                             QStringLiteral("vente_composant"), QStringLiteral("vente_menu"),
                             QStringLiteral("vente_plat"), QStringLiteral("vente_complement"),
                             QStringLiteral("Vente directe")};

// Builds the refusal without throwing it, so valider and annuler keep a visible throw. The label
// fills the %1 of the message.
GestionException horsLimites(const ProduitLocal &produit)
{
    return refusStock(RefusStock::cmupHorsLimites, {produit.libelle()});
}

} // namespace

// Only references are kept, so the context, both readers and the database must outlive this
// object.
LivraisonsStock::LivraisonsStock(const ContexteLocal &contexte, const LecturesStock &lectures,
                                 const ChiffresStock &chiffres)
    : _contexte(contexte)
    , _lectures(lectures)
    , _chiffres(chiffres)
    , _db(contexte.base())
{
}

QString LivraisonsStock::enregistrer(EnregistrementBl::Saisie saisie)
{
    return EnregistrementBl(_contexte, _lectures, std::move(saisie)).executer();
}

void LivraisonsStock::valider(const QString &uuid)
{
    _contexte.exiger({droits::livraisons_valider});
    const BonLivraisonLocal bon = _lectures.blExistant(uuid);
    // Validating a second time would add the same quantities to stock again.
    if (bon.statut() == AchatsLivraisons::valide)
        throw refusStock(RefusStock::blDejaValide);
    if (bon.statut() == AchatsLivraisons::annuler)
        throw refusStock(RefusStock::blAnnule);
    // Only a note with no line at all is refused. One whose lines all deliver 0 passes: no stock
    // moves, yet the note and its order still change status.
    if (_lectures.achats(uuid).empty())
        throw refusStock(RefusStock::blVide);
    // Stays empty when the note has no order or the order has no local row; the order steps below
    // are then skipped.
    const std::optional<CommandeLocale> commande = bon.commandeUuid() ? _lectures.commande(*bon.commandeUuid()) : std::nullopt;
    const QString maintenant = momentLocal(_contexte.maintenant());

    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &produits = _db.produitsLocaux();
    const auto &commandes = _db.commandesLocales();
    std::vector<AchatLocal> lignes;
    const auto instantanes = [&] {
        // Read inside the closure so that the lines written are the very ones in the undo entries.
        // If the change ran first, the list would be empty and nothing would enter stock.
        lignes = _lectures.achats(uuid);
        return _snapsBl(uuid, lignes, commande, [](const AchatLocal &) { return true; });
    };
    const auto changement = [&] {
        std::vector<AchatLocal> livrees;
        for (const AchatLocal &ligne : lignes) {
            // Read here: an earlier line of the note may have moved it.
            const auto produit = _lectures.produit(ligne.produitUuid());
            const qint64 quantite = ligne.quantiteLivreeMilli();
            // Each line is updated, but the flag is true only for a known product with a positive
            // quantity, the same lines that move stock below.
            _db.mettreAJour(achats, AchatsLivraisons::validationLigne(ligne, produit && quantite > 0),
                            achats.uuid().egal(ligne.uuid()));
            if (quantite <= 0)
                continue;
            // Added before the product test: a delivered line whose product is unknown still
            // counts in the note's validation, though it moves no stock.
            livrees.push_back(ligne);
            if (!produit)
                continue;
            // With 2000 in stock and 500 delivered this gives 2500; a second line of the same
            // product then starts from 2500.
            const qint64 stock =
                CalculMonnaie::somme(produit->stockMilli(), quantite, QStringLiteral("le stock de ") + produit->libelle());
            // The cost is weighed with the stock before the delivery, not the sum just computed.
            // As a plain average, 10 units at 100 joined by 10 at 200 give 150; passing 20 as the
            // old stock would count the delivery twice.
            const auto cout = CoutMoyen::apresEntree(produit->stockMilli(), produit->cmupDix(), quantite,
                                                     ligne.puAchatHtMineur());
            // Thrown in the middle of the writes: earlier lines may already be updated, and this
            // closure restores nothing itself.
            if (!cout)
                throw horsLimites(*produit);
            _db.mettreAJour(produits, ProduitsLocauxCompanion{.cmupDix = *cout, .stockMilli = stock},
                            produits.uuid().egal(produit->uuid()));
        }
        // Comes after the loop because it needs the complete list of delivered lines.
        _db.mettreAJour(bons, AchatsLivraisons::validation(livrees, maintenant), bons.uuid().egal(uuid));
        // The order becomes delivered outright, without comparing delivered quantities with
        // ordered ones.
        if (commande)
            _db.mettreAJour(commandes, CommandesLocalesCompanion{.statut = texteDe(CommandeLocaleStatut::livree)},
                            commandes.uuid().egal(commande->uuid()));
    };
    _contexte.operer(
        types_operation::bl_valider, Json{{"uuid", uuid.toStdString()}},
        instantanes,
        changement);
}

// Must run before the change, since it reads the note, the products and the order again as they
// stand. The lines are the caller's, who must have just read them.
std::vector<LivraisonsStock::Json> LivraisonsStock::_snapsBl(const QString &uuid, const std::vector<AchatLocal> &lignes,
                                                              const std::optional<CommandeLocale> &commande,
                                                              const std::function<bool(const AchatLocal &)> &stockBouge) const
{
    std::vector<Json> entrees{InstantaneAnnulation::entree(_db.bonsLivraisonLocaux(), uuid, _lectures.bl(uuid))};
    for (const AchatLocal &ligne : lignes)
        entrees.push_back(InstantaneAnnulation::entree(_db.achatsLocaux(), ligne.uuid(), ligne));
    for (const AchatLocal &ligne : lignes) {
        // Two lines of one product give two entries, both with the same state because nothing is
        // written between them.
        if (stockBouge(ligne))
            entrees.push_back(_lectures.snapProduit(ligne.produitUuid()));
    }
    if (commande)
        entrees.push_back(InstantaneAnnulation::entree(_db.commandesLocales(), commande->uuid(), _lectures.commande(commande->uuid())));
    return entrees;
}

// Looks at two sources for each line: local movements not yet confirmed, then sale movements known
// from the server. A line whose product has no local row is passed over.
QStringList LivraisonsStock::_vendusDepuis(const std::vector<AchatLocal> &lignes,
                                           const std::optional<QDateTime> &validation) const
{
    const auto &serveur = _db.mouvementsServeurLocaux();
    const auto &locaux = _db.mouvementsStockLocaux();
    std::vector<QString> types(typesVente.begin(), typesVente.end());
    QStringList vendus;
    for (const AchatLocal &ligne : lignes) {
        const auto produit = _lectures.produit(ligne.produitUuid());
        if (!produit)
            continue;
        // Tests neither type nor date: one unconfirmed local movement of the product is enough,
        // and the server search is then skipped.
        bool vendu = _db.premier(locaux, {.condition = locaux.produitUuid().egal(produit->uuid())
                                              && locaux.confirme().egal(false)})
                         .has_value();
        // Without a validation time there is nothing to compare server sales with, so only the
        // local movements decide.
        if (!vendu && validation) {
            // Both sides in UTC: a server time carries its zone, the
            // validation is local.
            const QDateTime depuis = validation->toUTC();
            // The non-null condition is what allows effectueLe to be dereferenced in the loop.
            for (const MouvementServeurLocal &mouvement :
                 _db.selectionner(serveur, {.condition = serveur.produitUuid().egal(produit->uuid())
                                                && serveur.type().dans(types) && serveur.effectueLe().nonNul()})) {
                const auto moment = momentIso(*mouvement.effectueLe());
                // A time that cannot be read is ignored, and the comparison is strict. For a note
                // validated at 10:00 in a UTC+1 zone, the limit is 09:00 UTC: a sale at 09:30 UTC
                // counts, one at 09:00 exactly does not.
                if (moment && moment->toUTC() > depuis) {
                    vendu = true;
                    break;
                }
            }
        }
        if (vendu)
            vendus.push_back(produit->libelle());
    }
    return vendus;
}

void LivraisonsStock::annuler(const QString &uuid)
{
    _contexte.exiger({droits::livraisons_annuler});
    const BonLivraisonLocal bon = _lectures.blExistant(uuid);
    if (bon.statut() == AchatsLivraisons::annuler)
        throw refusStock(RefusStock::blDejaAnnule);
    // A draft ends here: its quantities never entered stock, so there is nothing to take out.
    if (bon.statut() != AchatsLivraisons::valide)
        throw refusStock(RefusStock::blNonValide);
    // Only what validation entered into stock comes out again.
    std::vector<AchatLocal> entrees;
    for (AchatLocal &ligne : _lectures.achats(uuid)) {
        // Moving out of the line is fine, as the vector being walked is a temporary owned by this
        // loop.
        if (ligne.statut() != AchatsLivraisons::annuler && ligne.quantiteLivreeMilli() > 0)
            entrees.push_back(std::move(ligne));
    }
    const QStringList vendus = _vendusDepuis(entrees, bon.dateValidation() ? momentIso(*bon.dateValidation()) : std::nullopt);
    if (!vendus.isEmpty())
        throw refusStock(RefusStock::produitsVendus, {bon.numbl(), vendus.join(QStringLiteral(", "))});
    // Gathers the shortages of all lines so that one refusal lists them together. Each piece
    // starts with a space because the message places %1 right after its colon.
    QString manque;
    for (const AchatLocal &ligne : entrees) {
        const auto produit = _lectures.produit(ligne.produitUuid());
        if (!produit)
            continue;
        // The check uses the displayed stock, whereas the change below works on the stock stored
        // in the product's row.
        const qint64 stock = _chiffres.stockAffiche(produit->uuid());
        if (stock < ligne.quantiteLivreeMilli())
            manque += QStringLiteral(" %1 (stock %2, à retirer %3);")
                          .arg(produit->libelle(), Quantite::formater(stock),
                               Quantite::formater(ligne.quantiteLivreeMilli()));
    }
    if (!manque.isEmpty())
        throw refusStock(RefusStock::stockInsuffisantAnnulation, {manque});
    const std::optional<CommandeLocale> commande = bon.commandeUuid() ? _lectures.commande(*bon.commandeUuid()) : std::nullopt;

    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &produits = _db.produitsLocaux();
    const auto &commandes = _db.commandesLocales();
    std::vector<AchatLocal> lignes;
    const auto instantanes = [&] {
        // Starts from an empty list so that a repeated call cannot add the lines twice. Lines
        // already cancelled are left out of both the undo entries and the writes.
        lignes.clear();
        for (AchatLocal &ligne : _lectures.achats(uuid)) {
            if (ligne.statut() != AchatsLivraisons::annuler)
                lignes.push_back(std::move(ligne));
        }
        return _snapsBl(uuid, lignes, commande, [](const AchatLocal &ligne) { return ligne.quantiteLivreeMilli() > 0; });
    };
    const auto changement = [&] {
        for (const AchatLocal &ligne : lignes) {
            _db.mettreAJour(achats, AchatsLivraisons::annulationLigne(), achats.uuid().egal(ligne.uuid()));
            const qint64 quantite = ligne.quantiteLivreeMilli();
            // The stock as it stands now: a pull may have moved it since the checks.
            const auto produit = quantite > 0 ? _lectures.produit(ligne.produitUuid()) : std::nullopt;
            if (!produit)
                continue;
            // The reverse of the entry, again with the stock before the movement: as a plain
            // average, 20 units at 150 less 10 at 200 leave 10 at 100.
            const auto cout =
                CoutMoyen::apresRetrait(produit->stockMilli(), produit->cmupDix(), quantite, ligne.puAchatHtMineur());
            if (!cout)
                throw horsLimites(*produit);
            // Floors the stock at zero: if it fell to 3000 since the check and 5000 must come out,
            // the difference of -2000 is stored as 0.
            const qint64 stock = std::max<qint64>(
                CalculMonnaie::difference(produit->stockMilli(), quantite, QStringLiteral("le stock de ") + produit->libelle()),
                0);
            _db.mettreAJour(produits, ProduitsLocauxCompanion{.cmupDix = *cout, .stockMilli = stock},
                            produits.uuid().egal(produit->uuid()));
        }
        // Written before the order's status is recomputed, because that step is given the notes
        // table and must find this note cancelled.
        _db.mettreAJour(bons, AchatsLivraisons::annulation(), bons.uuid().egal(uuid));
        if (commande)
            AchatsCommandes::recalculerStatut(commandes, bons, commande->uuid());
    };
    _contexte.operer(
        types_operation::bl_annuler, Json{{"uuid", uuid.toStdString()}},
        instantanes,
        changement);
}

void LivraisonsStock::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::livraisons_delete});
    const BonLivraisonLocal bon = _lectures.blExistant(uuid);
    // Deletion moves no stock, so a validated note has to go through annuler first to have its
    // quantities taken out.
    if (bon.statut() == AchatsLivraisons::valide)
        throw refusStock(RefusStock::suppressionBlValide);
    const std::optional<CommandeLocale> commande = bon.commandeUuid() ? _lectures.commande(*bon.commandeUuid()) : std::nullopt;

    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &commandes = _db.commandesLocales();
    // The false predicate keeps product rows out of the undo entries, since no stock changes here.
    _contexte.operer(
        types_operation::bl_supprimer, Json{{"uuid", uuid.toStdString()}},
        [&] { return _snapsBl(uuid, _lectures.achats(uuid), commande, [](const AchatLocal &) { return false; }); },
        [&] {
            // The lines are found by the note's uuid and go first, then the note; the order is
            // recomputed last, once the note no longer counts.
            _db.supprimer(achats, achats.bonlivraisonUuid().egal(uuid));
            _db.supprimer(bons, bons.uuid().egal(uuid));
            if (commande)
                AchatsCommandes::recalculerStatut(commandes, bons, commande->uuid());
        });
}
