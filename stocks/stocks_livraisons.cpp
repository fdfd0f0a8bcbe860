/*
 * Carries a delivery note from draft to validation, cancellation or deletion, and moves product
 * stock and average cost with it. Saving builds the note's lines from the form, the stored lines
 * and, for a new note, a validated order; it leaves stock untouched. Validation adds the delivered
 * quantities to stock, and cancellation takes them out again. Each write goes through _operer with
 * a snapshot function and a change; where the change reads captured rows, the snapshot function
 * must have filled them first. A linked order follows the note's progress through its status.
 */
#include "stocks/stocks_service.h"

#include "data/achats/achats_commandes.h"
#include "data/achats/achats_livraisons.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "domain/quantite.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "stocks/cout_moyen.h"
#include "stocks/dates_stock.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

constexpr int longueurNumero = 100;

// The movement types of a sale, as the server writes them.
const QStringList typesVente{QStringLiteral("vente"),      QStringLiteral("vente_plat_prepare"),
                             QStringLiteral("vente_composant"), QStringLiteral("vente_menu"),
                             QStringLiteral("vente_plat"), QStringLiteral("vente_complement"),
                             QStringLiteral("Vente directe")};

GestionException blIntrouvable()
{
    return GestionException(QStringLiteral("introuvable"), QStringLiteral("Bon de livraison introuvable."));
}

GestionException nonModifiable()
{
    return GestionException(QStringLiteral("bl_non_modifiable"),
                            QStringLiteral("Ce bon de livraison est validé ou annulé : il ne peut plus être modifié."));
}

GestionException horsLimites(const ProduitLocal &produit)
{
    return GestionException(QStringLiteral("cmup_hors_limites"),
                            QStringLiteral("Le coût moyen de « %1 » dépasse les limites de calcul.").arg(produit.libelle()));
}

bool estBrouillon(const BonLivraisonLocal &bon)
{
    return bon.statut() == AchatsLivraisons::encours;
}

// Thousandths times a price per unit, rounded half up to a minor unit; a
// negative result counts as nothing.
qint64 totalLigne(qint64 prix, qint64 quantiteMilli, const QString &quoi)
{
    // Adding 500 before dividing by 1000 does the rounding: 333 times 1500 is 499500, plus 500 is
    // 500000, which gives 500 where the exact value is 499.5.
    const qint64 total = CalculMonnaie::somme(CalculMonnaie::produit(prix, quantiteMilli, quoi), 500, quoi) / 1000;
    return std::max<qint64>(total, 0);
}

Json jsonOptionnel(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

} // namespace

std::optional<BonLivraisonLocal> StocksService::_bl(const QString &uuid)
{
    return _db.bonsLivraisonLocaux().trouver(uuid);
}

BonLivraisonLocal StocksService::_blExistant(const QString &uuid)
{
    auto bon = _bl(uuid);
    if (!bon)
        throw blIntrouvable();
    return std::move(*bon);
}

std::vector<AchatLocal> StocksService::_achats(const QString &blUuid)
{
    const auto &achats = _db.achatsLocaux();
    // Ordering by rowid gives a stable line order, which matters at validation: lines are handled
    // one after another, and each cost calculation starts from the previous result.
    return _db.selectionner(achats,
                            {.condition = achats.bonlivraisonUuid().egal(blUuid), .ordre = {{QStringLiteral("rowid")}}});
}

// Returns the VAT rate on a scale where 10000 is the whole price, as _construireAchat needs; a
// product without a VAT code, or with a code that is not found, counts as 0.
qint64 StocksService::_tvaBp(const ProduitLocal &produit)
{
    if (!produit.tvaCode())
        return 0;
    const auto tva = _db.tvasLocales().trouver(*produit.tvaCode());
    return tva ? CalculMonnaie::tauxCentiemes(tva->taux(), QStringLiteral("le taux de TVA")) : 0;
}

// Builds one draft line without writing it. The uuid comes from precedente, then proposee, then a
// new one; precedente also supplies the ordered and remaining quantities, so a line without one
// has 0 ordered. Delivered quantity, price and expiry date come from the form.
AchatLocal StocksService::_construireAchat(const QString &blUuid, const ProduitLocal &produit,
                                           const LigneBlSaisie &saisie, const std::optional<AchatLocal> &precedente,
                                           const std::optional<QString> &proposee)
{
    const QString quoi = QStringLiteral("le total d'une ligne du bon de livraison");
    const qint64 taux = _tvaBp(produit);
    const qint64 prix = saisie.puAchatHtMineur;
    // Adds VAT with half-up rounding: a price of 333 at a rate of 2000 gives 333 times 12000, or
    // 3996000, plus 5000 is 4001000, and the division yields 400.
    const qint64 prixTtc =
        CalculMonnaie::somme(CalculMonnaie::produit(prix, 10000 + taux, quoi), 5000, quoi) / 10000;
    return AchatLocal({.uuid = precedente ? precedente->uuid() : (proposee ? *proposee : _uuid()),
                       .bonlivraisonUuid = blUuid,
                       .produitUuid = produit.uuid(),
                       .quantiteCommandeeMilli = precedente ? precedente->quantiteCommandeeMilli() : 0,
                       .quantiteLivreeMilli = saisie.quantiteLivreeMilli,
                       .quantiteResteMilli = precedente ? precedente->quantiteResteMilli() : std::nullopt,
                       .puAchatHtMineur = prix,
                       .puAchatTtcMineur = prixTtc,
                       .totalHtMineur = totalLigne(prix, saisie.quantiteLivreeMilli, quoi),
                       .totalTtcMineur = totalLigne(prixTtc, saisie.quantiteLivreeMilli, quoi),
                       .datePeremption = saisie.datePeremption,
                       .statut = QString(AchatsLivraisons::encours)});
}

// Creates or rewrites a draft note and returns its uuid. The input checks and the building of
// lines happen before _operer; the change then only tests the draft status again and writes. An
// order is taken up only when the note is new; for an existing note, the supplier, order link and
// code stay as stored.
QString StocksService::enregistrerBl(const std::optional<QString> &uuidDonne, const QString &fournisseurUuid,
                                     const std::optional<QString> &commandeUuid, const QString &numbl,
                                     const QString &dateBl, const std::optional<QString> &commentaire,
                                     const std::vector<LigneBlSaisie> &lignes)
{
    _exiger({droits::livraisons_create});
    const QString numero = numbl.trimmed();
    if (numero.isEmpty())
        throw GestionException(QStringLiteral("numbl_requis"),
                               QStringLiteral("Le numéro du bon de livraison est obligatoire."));
    if (numero.size() > longueurNumero)
        throw GestionException(QStringLiteral("numbl_trop_long"),
                               QStringLiteral("Le numéro est trop long (100 caractères)."));
    const auto jour = jourIso(dateBl);
    if (!jour)
        throw GestionException(QStringLiteral("date_invalide"), QStringLiteral("Date de livraison invalide."));

    QHash<QString, ProduitLocal> produits;
    for (const LigneBlSaisie &ligne : lignes) {
        if (ligne.quantiteLivreeMilli < 0)
            throw GestionException(QStringLiteral("quantite_negative"),
                                   QStringLiteral("Une quantité livrée ne peut pas être négative."));
        if (ligne.puAchatHtMineur < 0)
            throw GestionException(QStringLiteral("prix_negatif"), QStringLiteral("Un prix ne peut pas être négatif."));
        auto produit = _produit(ligne.produitUuid);
        // An expiry date is required only for a line with a delivered quantity; a line at 0 may
        // leave it out. The product is looked up first so that the message can name it, and an
        // unknown product is refused only after this test.
        if (ligne.quantiteLivreeMilli > 0 && (!ligne.datePeremption || !jourIso(*ligne.datePeremption)))
            throw GestionException(QStringLiteral("date_peremption_requise"),
                                   QStringLiteral("Date de péremption obligatoire pour %1.")
                                       .arg(produit ? produit->libelle() : QStringLiteral("un article livré")));
        if (!produit)
            throw GestionException(QStringLiteral("produit_inconnu"), QStringLiteral("Produit non trouvé."));
        produits.insert(ligne.produitUuid, std::move(*produit));
    }

    // A given uuid that matches no note leads to a new note with a fresh uuid, not to a refusal.
    const std::optional<BonLivraisonLocal> existant = uuidDonne ? _bl(*uuidDonne) : std::nullopt;
    if (existant && !estBrouillon(*existant))
        throw nonModifiable();
    const QString uuid = existant ? existant->uuid() : _uuid();
    const QString fournisseur = existant ? existant->fournisseurUuid() : fournisseurUuid;
    if (!_fournisseur(fournisseur))
        throw GestionException(QStringLiteral("fournisseur_inconnu"),
                               QStringLiteral("Le fournisseur sélectionné est invalide."));

    // The note's own year: a note dated last year entered today does not
    // meet this year's numbers.
    const auto &bons = _db.bonsLivraisonLocaux();
    const QString annee = QStringLiteral("%1").arg(jour->year(), 4, 10, QLatin1Char('0'));
    // Cancelled notes free their number, and the note being saved is excluded so that it does not
    // collide with itself. The stored number is trimmed as well before comparing, so surrounding
    // spaces do not hide a duplicate.
    for (const BonLivraisonLocal &autre :
         _db.selectionner(bons, {.condition = bons.fournisseurUuid().egal(fournisseur) && bons.uuid().different(uuid)
                                     && bons.statut().different(QString(AchatsLivraisons::annuler))})) {
        if (autre.numbl().trimmed() == numero && autre.dateBl().startsWith(annee))
            throw GestionException(QStringLiteral("numero_bl_existe"),
                                   QStringLiteral("Ce numéro de bon de livraison existe déjà pour ce fournisseur."));
    }

    std::optional<CommandeLocale> reprise;
    std::vector<CommandeDetailLocal> lignesCommande;
    // Order lines are loaded only for a new note. The order must be validated, which also blocks
    // taking up one already moved to encoursbl by another note.
    if (!existant && commandeUuid) {
        reprise = _commande(*commandeUuid);
        if (!reprise)
            throw GestionException(QStringLiteral("commande_introuvable"), QStringLiteral("Commande introuvable."));
        if (reprise->statut() != AchatsCommandes::valide)
            throw GestionException(QStringLiteral("commande_non_livrable"),
                                   QStringLiteral("Seule une commande validée peut être reprise dans un bon de livraison."));
        lignesCommande = _detailsCommande(*commandeUuid);
    }

    // The last line entered for a product wins, at its first line's place.
    std::vector<LigneBlSaisie> saisies;
    // Maps a product to its index in saisies: entering A, B, then A again leaves two entries, the
    // second A at index 0 and B at index 1.
    QHash<QString, size_t> placeSaisie;
    for (const LigneBlSaisie &ligne : lignes) {
        if (const auto place = placeSaisie.constFind(ligne.produitUuid); place != placeSaisie.cend()) {
            saisies[*place] = ligne;
            continue;
        }
        placeSaisie.insert(ligne.produitUuid, saisies.size());
        saisies.push_back(ligne);
    }

    const std::vector<AchatLocal> lignesAvant = existant ? _achats(uuid) : std::vector<AchatLocal>{};
    QHash<QString, const AchatLocal *> stockeeParProduit;
    for (const AchatLocal &ligne : lignesAvant)
        stockeeParProduit.insert(ligne.produitUuid(), &ligne);
    QHash<QString, QString> cles;
    // Gives one uuid per product for the whole save: the stored line's if there is one, otherwise
    // a new one remembered in cles. Asking twice for a product therefore returns the same key,
    // which keeps the order line, the entered line and the payload on one row.
    const auto cle = [&](const QString &produit) {
        auto trouvee = cles.find(produit);
        if (trouvee == cles.end()) {
            const AchatLocal *stockee = stockeeParProduit.value(produit, nullptr);
            trouvee = cles.insert(produit, stockee ? stockee->uuid() : _uuid());
        }
        return *trouvee;
    };

    std::vector<AchatLocal> construites;
    QSet<QString> produitsCommande;
    // Every order line gets a note line, whether or not it was entered. An entered line takes its
    // quantity, price and date from the form and keeps the uuid and ordered quantity through
    // deLaCommande; one not entered stays at 0 delivered with the order's prices.
    for (const CommandeDetailLocal &detail : lignesCommande) {
        produitsCommande.insert(detail.produitUuid());
        // Nothing delivered is nothing owed: the totals wait for a quantity.
        AchatLocal deLaCommande({.uuid = cle(detail.produitUuid()),
                                 .bonlivraisonUuid = uuid,
                                 .produitUuid = detail.produitUuid(),
                                 .quantiteCommandeeMilli = detail.quantiteMilli(),
                                 .quantiteLivreeMilli = 0,
                                 .puAchatHtMineur = detail.puAchatHtMineur(),
                                 .puAchatTtcMineur = detail.puAchatTtcMineur(),
                                 .totalHtMineur = 0,
                                 .totalTtcMineur = 0,
                                 .statut = QString(AchatsLivraisons::encours)});
        if (const auto place = placeSaisie.constFind(detail.produitUuid()); place != placeSaisie.cend()) {
            const LigneBlSaisie &saisie = saisies[*place];
            construites.push_back(
                _construireAchat(uuid, *produits.constFind(saisie.produitUuid), saisie, deLaCommande, std::nullopt));
        } else {
            construites.push_back(std::move(deLaCommande));
        }
    }
    // Only entered lines go into the payload; order lines left out of the form are built locally
    // but not listed.
    Json lignesPayload = Json::array();
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    // Converts minor units to a decimal amount for the payload: with 2 decimals unite is 100, and
    // 1250 becomes 12.5. Quantities likewise leave in units, 1500 as 1.5.
    const double unite = std::pow(10.0, double(monnaie.decimales()));
    for (const LigneBlSaisie &saisie : saisies) {
        const QString cleLigne = cle(saisie.produitUuid);
        // Products of the order were already built in the loop above; building them again would
        // put two lines with the same uuid in construites.
        if (!produitsCommande.contains(saisie.produitUuid)) {
            const AchatLocal *stockee = stockeeParProduit.value(saisie.produitUuid, nullptr);
            construites.push_back(_construireAchat(uuid, *produits.constFind(saisie.produitUuid), saisie,
                                                   stockee ? std::optional(*stockee) : std::nullopt, cleLigne));
        }
        lignesPayload.push_back({{"uuid", cleLigne.toStdString()},
                                 {"produit_uuid", saisie.produitUuid.toStdString()},
                                 {"quantite_livree", double(saisie.quantiteLivreeMilli) / 1000.0},
                                 {"date_peremption", jsonOptionnel(saisie.datePeremption)},
                                 {"pu_achat_ht", double(saisie.puAchatHtMineur) / unite}});
    }

    const auto commentaireNettoye = texteNettoye(commentaire);
    Json payload = {{"uuid", uuid.toStdString()},
                    {"numbl", numero.toStdString()},
                    {"fournisseur_uuid", fournisseur.toStdString()}};
    if (reprise)
        payload["commande_uuid"] = reprise->uuid().toStdString();
    payload["date_bl"] = dateBl.toStdString();
    payload["commentaire"] = jsonTexte(commentaireNettoye);
    payload["lignes"] = lignesPayload;

    const auto &achats = _db.achatsLocaux();
    const auto &commandes = _db.commandesLocales();
    std::optional<BonLivraisonLocal> avant;
    std::vector<AchatLocal> stockees;
    // Reads the note and its lines as they stand now, for the change as well as for the snapshots.
    // New lines are recorded with nullopt, and the order is included only if this save takes one
    // up.
    const auto instantanes = [&] {
        avant = _bl(uuid);
        stockees = _achats(uuid);
        std::vector<Json> entrees{_snap(bons, uuid, avant)};
        if (reprise)
            entrees.push_back(_snap(commandes, reprise->uuid(), _commande(reprise->uuid())));
        QSet<QString> connues;
        for (const AchatLocal &ligne : stockees) {
            entrees.push_back(_snap(achats, ligne.uuid(), ligne));
            connues.insert(ligne.uuid());
        }
        for (const AchatLocal &ligne : construites) {
            if (!connues.contains(ligne.uuid()))
                entrees.push_back(_snap(achats, ligne.uuid(), std::nullopt));
        }
        return entrees;
    };
    const auto changement = [&] {
        // A pull may have validated the draft since the checks.
        if (avant && !estBrouillon(*avant))
            throw nonModifiable();
        // A rewrite keeps the stored code and order link; only a new note takes its link from the
        // order.
        _db.insererOuMettreAJour(
            bons, BonsLivraisonLocauxCompanion::insert(
                      uuid, numero, fournisseur, dateBl,
                      {.codeBl = avant ? avant->codeBl() : std::nullopt,
                       .commandeUuid = avant ? avant->commandeUuid() : (reprise ? std::optional(reprise->uuid()) : std::nullopt),
                       .statut = QString(AchatsLivraisons::encours),
                       .commentaire = commentaireNettoye}));
        QSet<QString> gardees;
        for (const AchatLocal &ligne : construites) {
            _db.insererOuMettreAJour(achats, ligne);
            gardees.insert(ligne.uuid());
        }
        if (reprise) {
            // Moves the order out of the validated status, so another note can no longer take it
            // up. A note that takes up an order is new and has no earlier lines, so the removal of
            // dropped lines below does not concern it.
            _db.mettreAJour(commandes, CommandesLocalesCompanion{.statut = QString(AchatsCommandes::encoursbl)},
                            commandes.uuid().egal(reprise->uuid()));
            return;
        }
        // A rewrite deletes stored lines whose product is no longer entered, including those that
        // came from an order.
        for (const AchatLocal &ligne : stockees) {
            if (!gardees.contains(ligne.uuid()))
                _db.supprimer(achats, achats.uuid().egal(ligne.uuid()));
        }
    };
    _operer(changement, instantanes, payload, types_operation::bl_enregistrer);
    return uuid;
}

// Turns a draft into stock. Each delivered line raises its product's stock and recomputes the
// average cost, then the note and its order, if any, change status. The note needs at least one
// line, though its delivered quantities may all be 0.
void StocksService::validerBl(const QString &uuid)
{
    _exiger({droits::livraisons_valider});
    const BonLivraisonLocal bon = _blExistant(uuid);
    if (bon.statut() == AchatsLivraisons::valide)
        throw GestionException(QStringLiteral("bl_deja_valide"), QStringLiteral("Ce bon de livraison est déjà validé."));
    if (bon.statut() == AchatsLivraisons::annuler)
        throw GestionException(QStringLiteral("bl_annule"), QStringLiteral("Ce bon de livraison est annulé."));
    if (_achats(uuid).empty())
        throw GestionException(QStringLiteral("bl_vide"), QStringLiteral("Aucun article dans ce bon de livraison."));
    const std::optional<CommandeLocale> commande = bon.commandeUuid() ? _commande(*bon.commandeUuid()) : std::nullopt;
    const QString maintenant = momentLocal(_horloge());

    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &produits = _db.produitsLocaux();
    const auto &commandes = _db.commandesLocales();
    std::vector<AchatLocal> lignes;
    const auto instantanes = [&] {
        lignes = _achats(uuid);
        return _snapsBl(uuid, lignes, commande, [](const AchatLocal &) { return true; });
    };
    const auto changement = [&] {
        std::vector<AchatLocal> livrees;
        for (const AchatLocal &ligne : lignes) {
            // Read here: an earlier line of the note may have moved it.
            const auto produit = _produit(ligne.produitUuid());
            const qint64 quantite = ligne.quantiteLivreeMilli();
            // Each line is updated, even an undelivered one; the flag says whether its goods enter
            // stock, which needs both a known product and a positive quantity.
            _db.mettreAJour(achats, AchatsLivraisons::validationLigne(ligne, produit && quantite > 0),
                            achats.uuid().egal(ligne.uuid()));
            if (quantite <= 0)
                continue;
            // A delivered line whose product is gone still goes to the note's validation, so it
            // joins livrees before the product test.
            livrees.push_back(ligne);
            if (!produit)
                continue;
            const qint64 stock =
                CalculMonnaie::somme(produit->stockMilli(), quantite, QStringLiteral("le stock de ") + produit->libelle());
            // The cost is worked out from the stock and average before this entry, so it takes
            // produit->stockMilli() and not the new stock.
            const auto cout = CoutMoyen::apresEntree(produit->stockMilli(), produit->cmupDix(), quantite,
                                                     ligne.puAchatHtMineur());
            if (!cout)
                throw horsLimites(*produit);
            _db.mettreAJour(produits, ProduitsLocauxCompanion{.cmupDix = *cout, .stockMilli = stock},
                            produits.uuid().egal(produit->uuid()));
        }
        _db.mettreAJour(bons, AchatsLivraisons::validation(livrees, maintenant), bons.uuid().egal(uuid));
        // The order moves to livree with this single note, whatever quantities were delivered.
        if (commande)
            _db.mettreAJour(commandes, CommandesLocalesCompanion{.statut = QString(AchatsCommandes::livree)},
                            commandes.uuid().egal(commande->uuid()));
    };
    _operer(changement, instantanes, Json{{"uuid", uuid.toStdString()}}, types_operation::bl_valider);
}

// Builds the snapshots for validating, cancelling and deleting a note: the note, the given lines,
// the products of the lines that stockBouge accepts, then the order. The order is read again by
// uuid, so the snapshot shows its current row and not the copy passed in.
std::vector<Json> StocksService::_snapsBl(const QString &uuid, const std::vector<AchatLocal> &lignes,
                                          const std::optional<CommandeLocale> &commande,
                                          const std::function<bool(const AchatLocal &)> &stockBouge)
{
    std::vector<Json> entrees{_snap(_db.bonsLivraisonLocaux(), uuid, _bl(uuid))};
    for (const AchatLocal &ligne : lignes)
        entrees.push_back(_snap(_db.achatsLocaux(), ligne.uuid(), ligne));
    for (const AchatLocal &ligne : lignes) {
        if (stockBouge(ligne))
            entrees.push_back(_snapProduit(ligne.produitUuid()));
    }
    if (commande)
        entrees.push_back(_snap(_db.commandesLocales(), commande->uuid(), _commande(commande->uuid())));
    return entrees;
}

// Returns the names of products that block a cancellation. A product counts as sold if it has a
// local movement not yet confirmed, of any type, or a server sale dated after the validation.
// Deleted products are skipped, and without a validation time only the local movements are
// checked.
QStringList StocksService::_vendusDepuis(const std::vector<AchatLocal> &lignes,
                                         const std::optional<QDateTime> &validation)
{
    const auto &serveur = _db.mouvementsServeurLocaux();
    const auto &locaux = _db.mouvementsStockLocaux();
    std::vector<QString> types(typesVente.begin(), typesVente.end());
    QStringList vendus;
    for (const AchatLocal &ligne : lignes) {
        const auto produit = _produit(ligne.produitUuid());
        if (!produit)
            continue;
        bool vendu = _db.premier(locaux, {.condition = locaux.produitUuid().egal(produit->uuid())
                                              && locaux.confirme().egal(false)})
                         .has_value();
        if (!vendu && validation) {
            // Both sides in UTC: a server time carries its zone, the
            // validation is local.
            const QDateTime depuis = validation->toUTC();
            for (const MouvementServeurLocal &mouvement :
                 _db.selectionner(serveur, {.condition = serveur.produitUuid().egal(produit->uuid())
                                                && serveur.type().dans(types) && serveur.effectueLe().nonNul()})) {
                const auto moment = momentIso(*mouvement.effectueLe());
                // The comparison is strict, so a sale at the very moment of validation does not
                // block, and a time that cannot be read is ignored. For example, validation at
                // 10:00 in a UTC+1 zone is 09:00 UTC, and a sale stamped 09:30 UTC counts as
                // later.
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

// Reverses a validated note. It is refused if _vendusDepuis names a delivered product or if the
// stock no longer covers a line's quantity; otherwise the change takes the goods out and marks the
// lines and the note cancelled.
void StocksService::annulerBl(const QString &uuid)
{
    _exiger({droits::livraisons_annuler});
    const BonLivraisonLocal bon = _blExistant(uuid);
    if (bon.statut() == AchatsLivraisons::annuler)
        throw GestionException(QStringLiteral("bl_deja_annule"), QStringLiteral("Ce bon de livraison est déjà annulé."));
    if (bon.statut() != AchatsLivraisons::valide)
        throw GestionException(QStringLiteral("bl_non_valide"),
                               QStringLiteral("Seul un bon de livraison validé peut être annulé ; supprimez un brouillon."));
    // Only what validation entered into stock comes out again.
    std::vector<AchatLocal> entrees;
    for (AchatLocal &ligne : _achats(uuid)) {
        if (ligne.statut() != AchatsLivraisons::annuler && ligne.quantiteLivreeMilli() > 0)
            entrees.push_back(std::move(ligne));
    }
    const QStringList vendus = _vendusDepuis(entrees, bon.dateValidation() ? momentIso(*bon.dateValidation()) : std::nullopt);
    if (!vendus.isEmpty())
        throw GestionException(QStringLiteral("produits_vendus"),
                               QStringLiteral("Annulation impossible du BL %1 : des produits ont déjà été vendus depuis "
                                              "sa validation (%2).")
                                   .arg(bon.numbl(), vendus.join(QStringLiteral(", "))));
    // Shortages are gathered over all lines before refusing, so the message names each line that
    // falls short, such as stock 2 with 5 to remove.
    QString manque;
    for (const AchatLocal &ligne : entrees) {
        const auto produit = _produit(ligne.produitUuid());
        if (!produit)
            continue;
        const qint64 stock = stockAffiche(produit->uuid());
        if (stock < ligne.quantiteLivreeMilli())
            manque += QStringLiteral(" %1 (stock %2, à retirer %3);")
                          .arg(produit->libelle(), Quantite::formater(stock),
                               Quantite::formater(ligne.quantiteLivreeMilli()));
    }
    if (!manque.isEmpty())
        throw GestionException(QStringLiteral("stock_insuffisant_annulation"),
                               QStringLiteral("Annulation impossible : stock insuffisant pour retirer la livraison :")
                                   + manque);
    const std::optional<CommandeLocale> commande = bon.commandeUuid() ? _commande(*bon.commandeUuid()) : std::nullopt;

    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &produits = _db.produitsLocaux();
    const auto &commandes = _db.commandesLocales();
    std::vector<AchatLocal> lignes;
    const auto instantanes = [&] {
        lignes.clear();
        // Unlike entrees, this keeps lines with nothing delivered: they must be marked cancelled
        // too, though their products are neither snapshotted nor changed.
        for (AchatLocal &ligne : _achats(uuid)) {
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
            const auto produit = quantite > 0 ? _produit(ligne.produitUuid()) : std::nullopt;
            if (!produit)
                continue;
            // Takes the line back out at the price it came in at, starting from the stock before
            // removal.
            const auto cout =
                CoutMoyen::apresRetrait(produit->stockMilli(), produit->cmupDix(), quantite, ligne.puAchatHtMineur());
            if (!cout)
                throw horsLimites(*produit);
            // Stock stops at 0: removing 5000 from a stock of 3000 stores 0, not -2000, which can
            // happen when the stock has fallen since the check.
            const qint64 stock = std::max<qint64>(
                CalculMonnaie::difference(produit->stockMilli(), quantite, QStringLiteral("le stock de ") + produit->libelle()),
                0);
            _db.mettreAJour(produits, ProduitsLocauxCompanion{.cmupDix = *cout, .stockMilli = stock},
                            produits.uuid().egal(produit->uuid()));
        }
        _db.mettreAJour(bons, AchatsLivraisons::annulation(), bons.uuid().egal(uuid));
        // The order's status is recomputed after the note is updated, since the calculation
        // receives the notes table and must see this one cancelled.
        if (commande)
            AchatsCommandes::recalculerStatut(commandes, bons, commande->uuid());
    };
    _operer(changement, instantanes, Json{{"uuid", uuid.toStdString()}}, types_operation::bl_annuler);
}

// Deletes a draft or a cancelled note; a validated one has put goods into stock and must be
// cancelled first. No stock moves here, hence the predicate that returns false and leaves products
// out of the snapshots.
void StocksService::supprimerBl(const QString &uuid)
{
    _exiger({droits::livraisons_delete});
    const BonLivraisonLocal bon = _blExistant(uuid);
    if (bon.statut() == AchatsLivraisons::valide)
        throw GestionException(QStringLiteral("suppression_bl_valide"),
                               QStringLiteral("Suppression impossible : ce bon de livraison est validé (annulez-le)."));
    const std::optional<CommandeLocale> commande = bon.commandeUuid() ? _commande(*bon.commandeUuid()) : std::nullopt;

    const auto &bons = _db.bonsLivraisonLocaux();
    const auto &achats = _db.achatsLocaux();
    const auto &commandes = _db.commandesLocales();
    _operer(
        [&] {
            _db.supprimer(achats, achats.bonlivraisonUuid().egal(uuid));
            _db.supprimer(bons, bons.uuid().egal(uuid));
            // Runs after the deletion so that the recalculated status no longer takes the removed
            // note into account.
            if (commande)
                AchatsCommandes::recalculerStatut(commandes, bons, commande->uuid());
        },
        [&] { return _snapsBl(uuid, _achats(uuid), commande, [](const AchatLocal &) { return false; }); },
        Json{{"uuid", uuid.toStdString()}}, types_operation::bl_supprimer);
}

// Lists, newest first, the orders a new note may take up. The filter matches the status test in
// enregistrerBl, so the two must change together.
std::vector<CommandeLocale> StocksService::commandesLivrables()
{
    const auto &commandes = _db.commandesLocales();
    return _db.selectionner(commandes, {.condition = commandes.statut().egal(QString(AchatsCommandes::valide)),
                                        .ordre = {commandes.dateCommande().decroissant()}});
}
