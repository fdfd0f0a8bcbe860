/*
 * Saves, validates and deletes purchase orders in the local database. Each operation checks the
 * right and the business rules first, then hands _operer a change, a snapshot function, a JSON
 * payload and an operation type. In saving and validating, the snapshot function fills captured
 * variables that the change then reads, so it has to run before the change. Only a draft, status
 * encours, can be saved again or validated, and those two operations test it both beforehand and
 * inside the change.
 */
#include "stocks/stocks_service.h"

#include "data/achats/achats_commandes.h"
#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "domain/calcul_monnaie.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "stocks/dates_stock.h"

#include <QHash>
#include <QSet>

namespace {

using Json = nlohmann::ordered_json;

constexpr int longueurCommentaire = 1000;

GestionException nonModifiable()
{
    return GestionException(QStringLiteral("commande_non_modifiable"),
                            QStringLiteral("Cette commande est déjà validée : elle ne peut plus être modifiée."));
}

GestionException dejaValidee()
{
    return GestionException(QStringLiteral("commande_deja_validee"), QStringLiteral("Cette commande est déjà validée."));
}

GestionException vide()
{
    return GestionException(QStringLiteral("commande_vide"),
                            QStringLiteral("Impossible de valider une commande sans article."));
}

// Only the exact word encours counts as a draft, so an order with an unknown status is treated as
// locked.
bool estBrouillon(const CommandeLocale &commande)
{
    return commande.statut() == AchatsCommandes::encours;
}

} // namespace

std::optional<CommandeLocale> StocksService::_commande(const QString &uuid)
{
    return _db.commandesLocales().trouver(uuid);
}

std::vector<CommandeDetailLocal> StocksService::_detailsCommande(const QString &commandeUuid)
{
    const auto &details = _db.commandeDetailsLocaux();
    return _db.selectionner(details, {.condition = details.commandeUuid().egal(commandeUuid)});
}

CommandeLocale StocksService::_commandeExistante(const QString &uuid)
{
    auto commande = _commande(uuid);
    if (!commande)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Commande introuvable."));
    return std::move(*commande);
}

QString StocksService::enregistrerCommande(const QString &commentaire, const QString &fournisseurUuid,
                                           const LignesCommande &lignes, const std::optional<QString> &commandeUuid)
{
    _exiger({droits::commandes_create});
    if (commentaire.size() > longueurCommentaire)
        throw GestionException(QStringLiteral("commentaire_trop_long"), QStringLiteral("Le commentaire est trop long."));
    // An identifier with no stored order is not an error: the save then creates an order, under a
    // fresh uuid rather than the one given.
    const std::optional<CommandeLocale> existante = commandeUuid ? _commande(*commandeUuid) : std::nullopt;
    if (existante && !estBrouillon(*existante))
        throw nonModifiable();

    // An existing order keeps its supplier; the fournisseurUuid argument counts only on creation.
    const QString fournisseur = existante ? existante->fournisseurUuid() : fournisseurUuid;
    const auto trouve = _fournisseur(fournisseur);
    if (!trouve)
        throw GestionException(QStringLiteral("fournisseur_inconnu"),
                               QStringLiteral("Le fournisseur sélectionné est invalide."));
    // A supplier deactivated after the order was created does not block further edits of that
    // draft.
    if (!existante && trouve->statut() != FournisseursModifications::actif)
        throw GestionException(QStringLiteral("fournisseur_inactif"), QStringLiteral("Ce fournisseur est désactivé."));
    for (const auto &[produit, quantite] : lignes) {
        if (quantite < 1)
            throw GestionException(QStringLiteral("quantite_invalide"),
                                   QStringLiteral("La quantité commandée doit être d'au moins 1."));
        if (!_produit(produit))
            throw GestionException(QStringLiteral("produit_inconnu"), QStringLiteral("Produit inconnu dans la commande."));
    }

    const QString uuid = existante ? existante->uuid() : _uuid();
    // Lines are matched by product, so that a product already on the order keeps its row uuid and
    // the upsert updates that row instead of adding another.
    QHash<QString, QString> clesAvant;
    if (existante) {
        for (const CommandeDetailLocal &ligne : _detailsCommande(uuid))
            clesAvant.insert(ligne.produitUuid(), ligne.uuid());
    }
    std::vector<QString> cles;
    Json lignesPayload = Json::array();
    for (const auto &[produit, quantite] : lignes) {
        // A product without a stored line finds no key and gets a new uuid. cles stays parallel to
        // lignes: cles[i] is the row of lignes[i] both in the payload and in the change.
        cles.push_back(clesAvant.value(produit, QString()));
        if (cles.back().isEmpty())
            cles.back() = _uuid();
        lignesPayload.push_back(
            {{"uuid", cles.back().toStdString()}, {"produit_uuid", produit.toStdString()}, {"quantite", quantite}});
    }
    const auto commentaireNettoye = texteNettoye(commentaire);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"fournisseur_uuid", fournisseur.toStdString()},
                          {"commentaire", jsonTexte(commentaireNettoye)},
                          {"lignes", lignesPayload}};
    const QString maintenant = momentLocal(_horloge());

    const auto &commandes = _db.commandesLocales();
    const auto &details = _db.commandeDetailsLocaux();
    // What the transaction reads, the rows as they stand in it: a pull may
    // have landed since the checks.
    std::optional<CommandeLocale> avant;
    std::vector<CommandeDetailLocal> lignesAvant;
    // Snapshots cover the order, its stored lines and the uuids about to be inserted, the last
    // with nullopt as they have no row yet. Filling avant and lignesAvant here is what lets the
    // change see current rows.
    const auto instantanes = [&] {
        avant = _commande(uuid);
        lignesAvant = _detailsCommande(uuid);
        std::vector<Json> entrees{_snap(commandes, uuid, avant)};
        QSet<QString> connues;
        for (const CommandeDetailLocal &ligne : lignesAvant) {
            entrees.push_back(_snap(details, ligne.uuid(), ligne));
            connues.insert(ligne.uuid());
        }
        for (const QString &cle : cles) {
            if (!connues.contains(cle))
                entrees.push_back(_snap(details, cle, std::nullopt));
        }
        return entrees;
    };
    const auto changement = [&] {
        // Repeats the draft test on the row just read, because the order may have been validated
        // since the first test; throwing here comes before any write of this change.
        if (avant && !estBrouillon(*avant))
            throw nonModifiable();
        // A rewrite keeps the original order date and number; a new order takes the current time
        // and has no number.
        _db.insererOuMettreAJour(commandes,
                                 CommandesLocalesCompanion::insert(uuid, avant ? avant->dateCommande() : maintenant,
                                                                   fournisseur,
                                                                   {.noCommande = avant ? avant->noCommande() : std::nullopt,
                                                                    .commentaire = commentaireNettoye,
                                                                    .statut = QString(AchatsCommandes::encours)}));
        QHash<QString, const CommandeDetailLocal *> parProduit;
        for (const CommandeDetailLocal &ligne : lignesAvant)
            parProduit.insert(ligne.produitUuid(), &ligne);
        const QString quoi = QStringLiteral("une ligne de la commande");
        std::vector<CommandeDetailLocal> ecrites;
        for (size_t i = 0; i < lignes.size(); ++i) {
            const auto &[produit, quantite] = lignes[i];
            // A product already on the order keeps the prices stored on its line, even if the
            // product's own price has changed since; a new line copies the product's current
            // purchase prices.
            qint64 puHt = 0;
            qint64 puTtc = 0;
            if (const CommandeDetailLocal *stockee = parProduit.value(produit, nullptr)) {
                puHt = stockee->puAchatHtMineur();
                puTtc = stockee->puAchatTtcMineur();
            } else if (const auto actuel = _produit(produit)) {
                puHt = actuel->prixAchatHtMineur();
                puTtc = actuel->prixAchatMineur();
            } else {
                throw GestionException(QStringLiteral("produit_inconnu"),
                                       QStringLiteral("Produit inconnu dans la commande."));
            }
            // Quantities are whole units here and stored in thousandths, so 3 becomes 3000, while
            // totals multiply the price by the whole quantity: 250 minor units times 3 gives 750.
            const auto ligne = CommandeDetailsLocauxCompanion::insert(
                cles[i], uuid, produit, CalculMonnaie::produit(quantite, 1000, quoi),
                {.puAchatHtMineur = puHt,
                 .puAchatTtcMineur = puTtc,
                 .totalHtMineur = CalculMonnaie::produit(puHt, quantite, quoi),
                 .totalTtcMineur = CalculMonnaie::produit(puTtc, quantite, quoi)});
            _db.insererOuMettreAJour(details, ligne);
        }
        // Lines dropped from the form are deleted: a stored row goes when its uuid is not in cles.
        const QSet<QString> gardees(cles.begin(), cles.end());
        for (const CommandeDetailLocal &ligne : lignesAvant) {
            if (!gardees.contains(ligne.uuid()))
                _db.supprimer(details, details.uuid().egal(ligne.uuid()));
        }
        // Totals are computed from the rows as read back, so this must come after the upserts and
        // deletions.
        _db.mettreAJour(commandes, AchatsCommandes::totaux(_detailsCommande(uuid)), commandes.uuid().egal(uuid));
    };
    _operer(changement, instantanes, payload, types_operation::commande_enregistrer);
    return uuid;
}

void StocksService::validerCommande(const QString &uuid)
{
    _exiger({droits::commandes_valider});
    const CommandeLocale commande = _commandeExistante(uuid);
    if (!estBrouillon(commande))
        throw dejaValidee();
    if (_detailsCommande(uuid).empty())
        throw vide();
    const QString maintenant = momentLocal(_horloge());

    const auto &commandes = _db.commandesLocales();
    std::optional<CommandeLocale> avant;
    _operer(
        [&] {
            // avant was filled by the snapshot function; an order deleted since the first check is
            // refused here.
            if (!avant)
                throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Commande introuvable."));
            if (!estBrouillon(*avant))
                throw dejaValidee();
            // Reads the lines again instead of relying on the earlier check, since validation is
            // computed from them and an order emptied meanwhile must be refused.
            const std::vector<CommandeDetailLocal> lignes = _detailsCommande(uuid);
            if (lignes.empty())
                throw vide();
            _db.mettreAJour(commandes, AchatsCommandes::validation(maintenant, lignes), commandes.uuid().egal(uuid));
        },
        [&] {
            avant = _commande(uuid);
            return std::vector{_snap(commandes, uuid, avant)};
        },
        Json{{"uuid", uuid.toStdString()}}, types_operation::commande_valider);
}

void StocksService::supprimerCommande(const QString &uuid)
{
    _exiger({droits::commandes_delete});
    // Called for its exception alone: a missing order is refused before the delivery notes are
    // counted.
    _commandeExistante(uuid);
    const auto &bons = _db.bonsLivraisonLocaux();
    // Delivery notes of any status block the deletion, cancelled ones included, since the query
    // filters on the order alone.
    const size_t nbBons = _db.selectionner(bons, {.condition = bons.commandeUuid().egal(uuid)}).size();
    if (nbBons > 0)
        throw GestionException(QStringLiteral("commande_avec_bl"),
                               QStringLiteral("Suppression impossible : cette commande est liée à %1 bon(s) de livraison.")
                                   .arg(nbBons));

    const auto &commandes = _db.commandesLocales();
    const auto &details = _db.commandeDetailsLocaux();
    _operer(
        [&] {
            _db.supprimer(details, details.commandeUuid().egal(uuid));
            _db.supprimer(commandes, commandes.uuid().egal(uuid));
        },
        [&] {
            // The lines are snapshotted along with the order, as the change removes both.
            std::vector<Json> entrees{_snap(commandes, uuid, _commande(uuid))};
            for (const CommandeDetailLocal &ligne : _detailsCommande(uuid))
                entrees.push_back(_snap(details, ligne.uuid(), ligne));
            return entrees;
        },
        Json{{"uuid", uuid.toStdString()}}, types_operation::commande_supprimer);
}
