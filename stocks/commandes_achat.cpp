/*
 * Saves, validates and deletes purchase orders in the local database. Each change checks the
 * user's right and the current rows, then gives _contexte.operer a payload, a function that takes
 * snapshots of the rows about to change and a function that writes. When saving and validating,
 * the two functions share variables captured by reference: the first fills them and the second
 * relies on them, so the snapshots must come first. Both also repeat their status checks inside
 * the write, because the rows may have changed since the first check.
 */
#include "stocks/commandes_achat.h"

#include "data/achats/achats_commandes.h"
#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "stocks/dates_stock.h"
#include "stocks/lectures_stock.h"
#include "stocks/refus_stock.h"
#include "data/tables/achats_commandes.h"

#include <QHash>
#include <QSet>

namespace {

using Json = nlohmann::ordered_json;

constexpr int longueurCommentaire = 1000;

} // namespace

CommandesAchat::CommandesAchat(const ContexteLocal &contexte, const LecturesStock &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

// Saving and validating are open to this one status only.
bool CommandesAchat::estBrouillon(const CommandeLocale &commande)
{
    return lireCommandeLocaleStatut(commande.statut()) == CommandeLocaleStatut::encours;
}

// Creates an order or rewrites a draft. A commandeUuid that matches no stored order is not
// refused: the save goes on as a new order under a fresh uuid, so the caller must go by the uuid
// returned.
QString CommandesAchat::enregistrer(const QString &commentaire, const QString &fournisseurUuid, const Lignes &lignes,
                                    const std::optional<QString> &commandeUuid)
{
    _contexte.exiger({droits::commandes_create});
    // Measured on the text as typed, before it is cleaned: 1000 characters pass, 1001 are refused.
    if (commentaire.size() > longueurCommentaire)
        throw refusStock(RefusStock::commentaireTropLong);
    const std::optional<CommandeLocale> existante = commandeUuid ? _lectures.commande(*commandeUuid) : std::nullopt;
    if (existante && !estBrouillon(*existante))
        throw refusStock(RefusStock::commandeNonModifiable);
    // An existing order keeps its supplier, and the fournisseurUuid given is then ignored.
    const QString fournisseur = existante ? existante->fournisseurUuid() : fournisseurUuid;
    _verifier(fournisseur, !existante, lignes);

    const QString uuid = existante ? existante->uuid() : _contexte.nouvelUuid();
    // Maps each product already on the order to the uuid of its line, so that saving again updates
    // that line instead of replacing it.
    QHash<QString, QString> clesAvant;
    if (existante) {
        for (const CommandeDetailLocal &ligne : _lectures.detailsCommande(uuid))
            clesAvant.insert(ligne.produitUuid(), ligne.uuid());
    }
    std::vector<QString> cles;
    Json lignesPayload = Json::array();
    for (const auto &[produit, quantite] : lignes) {
        cles.push_back(clesAvant.value(produit, QString()));
        if (cles.back().isEmpty())
            cles.back() = _contexte.nouvelUuid();
        lignesPayload.push_back(
            {{"uuid", cles.back().toStdString()}, {"produit_uuid", produit.toStdString()}, {"quantite", quantite}});
    }
    // The cleaned comment goes into both the payload and the stored row, so the two agree.
    const auto commentaireNettoye = texteNettoye(commentaire);
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"fournisseur_uuid", fournisseur.toStdString()},
                          {"commentaire", jsonTexte(commentaireNettoye)},
                          {"lignes", lignesPayload}};
    const QString maintenant = momentLocal(_contexte.maintenant());

    const auto &commandes = _db.commandesLocales();
    const auto &details = _db.commandeDetailsLocaux();
    // What the transaction reads, the rows as they stand in it: a pull may
    // have landed since the checks.
    std::optional<CommandeLocale> avant;
    std::vector<CommandeDetailLocal> lignesAvant;
    // Fills avant and lignesAvant for changement as well as returning the entries. In the example
    // of A and B saved as A and C, it returns four: the order, its two stored lines and the line
    // to be created.
    const auto instantanes = [&] {
        avant = _lectures.commande(uuid);
        lignesAvant = _lectures.detailsCommande(uuid);
        std::vector<Json> entrees{InstantaneAnnulation::entree(commandes, uuid, avant)};
        QSet<QString> connues;
        for (const CommandeDetailLocal &ligne : lignesAvant) {
            entrees.push_back(InstantaneAnnulation::entree(details, ligne.uuid(), ligne));
            connues.insert(ligne.uuid());
        }
        // Lines that do not exist yet are entered with no previous row, as is the order itself
        // when it is new.
        for (const QString &cle : cles) {
            if (!connues.contains(cle))
                entrees.push_back(InstantaneAnnulation::entree(details, cle, std::nullopt));
        }
        return entrees;
    };
    const auto changement = [&] {
        // Repeats the check made above, this time on the row read with the snapshots.
        if (avant && !estBrouillon(*avant))
            throw refusStock(RefusStock::commandeNonModifiable);
        // An order already stored keeps its date and number; a new one takes the current moment
        // and has no number.
        _db.insererOuMettreAJour(commandes,
                                 CommandesLocalesCompanion::insert(uuid, avant ? avant->dateCommande() : maintenant,
                                                                   fournisseur,
                                                                   {.noCommande = avant ? avant->noCommande() : std::nullopt,
                                                                    .commentaire = commentaireNettoye,
                                                                    .statut = texteDe(CommandeLocaleStatut::encours)}));
        _ecrireLignes(uuid, lignes, cles, lignesAvant);
        // Must follow _ecrireLignes: the totals are worked out from the lines read back after they
        // are written and the dropped ones deleted.
        _db.mettreAJour(commandes, AchatsCommandes::totaux(_lectures.detailsCommande(uuid)), commandes.uuid().egal(uuid));
    };
    _contexte.operer(types_operation::commande_enregistrer, payload, instantanes, changement);
    return uuid;
}

// Refuses the first fault found, before anything is written. An empty list of lines passes: a
// draft may be saved empty, and valider is what refuses it.
void CommandesAchat::_verifier(const QString &fournisseurUuid, bool nouvelle, const Lignes &lignes) const
{
    const auto fournisseur = _lectures.fournisseur(fournisseurUuid);
    if (!fournisseur)
        throw refusStock(RefusStock::fournisseurInconnu);
    // Asked of new orders only, so a draft can still be saved after its supplier has become
    // inactive.
    if (nouvelle && fournisseur->statut() != FournisseursModifications::actif)
        throw refusStock(RefusStock::fournisseurInactif);
    for (const auto &[produit, quantite] : lignes) {
        if (quantite < 1)
            throw refusStock(RefusStock::quantiteCommandeeInvalide);
        if (!_lectures.produit(produit))
            throw refusStock(RefusStock::produitInconnuCommande);
    }
}

// Writes one row per entry of lignes, then deletes the stored lines whose uuid was not taken up
// again. cles must be as long as lignes and in the same order.
void CommandesAchat::_ecrireLignes(const QString &uuid, const Lignes &lignes, const std::vector<QString> &cles,
                                   const std::vector<CommandeDetailLocal> &lignesAvant)
{
    const auto &details = _db.commandeDetailsLocaux();
    // Points into lignesAvant, which must stay unchanged while the map is in use.
    QHash<QString, const CommandeDetailLocal *> parProduit;
    for (const CommandeDetailLocal &ligne : lignesAvant)
        parProduit.insert(ligne.produitUuid(), &ligne);
    const QString quoi = QStringLiteral("une ligne de la commande");
    for (size_t i = 0; i < lignes.size(); ++i) {
        const auto &[produit, quantite] = lignes[i];
        qint64 puHt = 0;
        qint64 puTtc = 0;
        // A product already on the order keeps the unit prices stored with its line, even if its
        // purchase price has changed since; only a product new to the order takes the current
        // ones.
        if (const CommandeDetailLocal *stockee = parProduit.value(produit, nullptr)) {
            puHt = stockee->puAchatHtMineur();
            puTtc = stockee->puAchatTtcMineur();
        } else if (const auto actuel = _lectures.produit(produit)) {
            puHt = actuel->prixAchatHtMineur();
            puTtc = actuel->prixAchatMineur();
        } else {
            // The product passed _verifier but can no longer be found at the time of writing.
            throw refusStock(RefusStock::produitInconnuCommande);
        }
        // The quantity comes in whole units and is stored in thousandths, while the totals use the
        // whole units: 3 pieces at 250 minor units are stored as 3000 with a total of 750.
        const auto ligne = CommandeDetailsLocauxCompanion::insert(
            cles[i], uuid, produit, CalculMonnaie::produit(quantite, 1000, quoi),
            {.puAchatHtMineur = puHt,
             .puAchatTtcMineur = puTtc,
             .totalHtMineur = CalculMonnaie::produit(puHt, quantite, quoi),
             .totalTtcMineur = CalculMonnaie::produit(puTtc, quantite, quoi)});
        _db.insererOuMettreAJour(details, ligne);
    }
    // With no lines given this set is empty, and every stored line is deleted.
    const QSet<QString> gardees(cles.begin(), cles.end());
    for (const CommandeDetailLocal &ligne : lignesAvant) {
        if (!gardees.contains(ligne.uuid()))
            _db.supprimer(details, details.uuid().egal(ligne.uuid()));
    }
}

// Takes a draft with at least one line out of the draft status. The checks before operer refuse
// early; the same ones inside it decide on the rows as they then stand.
void CommandesAchat::valider(const QString &uuid)
{
    _contexte.exiger({droits::commandes_valider});
    const CommandeLocale commande = _lectures.commandeExistante(uuid);
    if (!estBrouillon(commande))
        throw refusStock(RefusStock::commandeDejaValidee);
    if (_lectures.detailsCommande(uuid).empty())
        throw refusStock(RefusStock::commandeVide);
    const QString maintenant = momentLocal(_contexte.maintenant());

    const auto &commandes = _db.commandesLocales();
    std::optional<CommandeLocale> avant;
    _contexte.operer(
        types_operation::commande_valider, Json{{"uuid", uuid.toStdString()}},
        [&] {
            // The order's row is the only one entered, as validation leaves the lines untouched.
            avant = _lectures.commande(uuid);
            return std::vector{InstantaneAnnulation::entree(commandes, uuid, avant)};
        },
        [&] {
            // Covers an order that was deleted after the first check.
            if (!avant)
                throw refusStock(RefusStock::commandeIntrouvable);
            if (!estBrouillon(*avant))
                throw refusStock(RefusStock::commandeDejaValidee);
            const std::vector<CommandeDetailLocal> lignes = _lectures.detailsCommande(uuid);
            if (lignes.empty())
                throw refusStock(RefusStock::commandeVide);
            // The update is built from the lines just read in this function, not from those of the
            // earlier check.
            _db.mettreAJour(commandes, AchatsCommandes::validation(maintenant, lignes), commandes.uuid().egal(uuid));
        });
}

// Deletes an order with its lines. The status is not tested here: what holds a deletion back is a
// delivery note that refers to the order.
void CommandesAchat::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::commandes_delete});
    _lectures.commandeExistante(uuid);
    const auto &bons = _db.bonsLivraisonLocaux();
    const size_t nbBons = _db.selectionner(bons, {.condition = bons.commandeUuid().egal(uuid)}).size();
    // The refusal carries the number of notes, in words that agree with it in the singular or
    // plural.
    if (nbBons > 0)
        throw refusStock(RefusStock::commandeAvecBl, {FormatFr::nombre(qint64(nbBons), QStringLiteral("bon de livraison"),
                                                                         QStringLiteral("bons de livraison"))});

    const auto &commandes = _db.commandesLocales();
    const auto &details = _db.commandeDetailsLocaux();
    _contexte.operer(
        types_operation::commande_supprimer, Json{{"uuid", uuid.toStdString()}},
        [&] {
            // The lines are entered along with the order, since the write below removes them too.
            std::vector<Json> entrees{InstantaneAnnulation::entree(commandes, uuid, _lectures.commande(uuid))};
            for (const CommandeDetailLocal &ligne : _lectures.detailsCommande(uuid))
                entrees.push_back(InstantaneAnnulation::entree(details, ligne.uuid(), ligne));
            return entrees;
        },
        [&] {
            // The lines go first, so that none is left pointing to an order already deleted.
            _db.supprimer(details, details.commandeUuid().egal(uuid));
            _db.supprimer(commandes, commandes.uuid().egal(uuid));
        });
}

// Lists the orders in the valide status, latest order date first; a draft appears here only after
// valider.
std::vector<CommandeLocale> CommandesAchat::livrables() const
{
    const auto &commandes = _db.commandesLocales();
    return _db.selectionner(commandes, {.condition = commandes.statut().egal(texteDe(CommandeLocaleStatut::valide)),
                                        .ordre = {commandes.dateCommande().decroissant()}});
}
