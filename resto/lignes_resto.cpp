/*
 * Changes an order's lines, and with them the order and its table. Each use case first reads the
 * rows and refuses what their state forbids, then gives ContexteLocal::operer an operation type, a
 * payload, a callback for the undo entries and a callback for the writes. The callbacks hold
 * locals by reference, so they must run before operer returns. Adding a product and changing a
 * quantity also open a transaction, which keeps the stock check and the write together. Totals are
 * rewritten after the line, and the table's state changes with the order's opening, service or
 * end.
 */
#include "resto/lignes_resto.h"

#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "caisse/stocks_lus.h"
#include "data/instantane_annulation.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "domain/calcul_monnaie.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "resto/lectures_resto.h"
#include "resto/refus_resto.h"

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoCommandesEtats;
using TablesEtats = RestoTablesEtats;

const QString quoiQuantite = QStringLiteral("la quantité commandée");

} // namespace

LignesResto::LignesResto(const ContexteLocal &contexte, const LecturesResto &lectures, CaisseService &caisse)
    : _contexte(contexte)
    , _lectures(lectures)
    , _caisse(caisse)
    , _db(contexte.base())
{
}

std::unique_ptr<RequeteSurveillee>
LignesResto::observer(const QString &commandeUuid,
                      std::function<void(const std::vector<CommandeRestoLigneLocale> &)> ecouteur)
{
    // The uuid settles ties within a batch, so lines keep their places from one refresh to the
    // next.
    const auto &lignes = _db.commandeRestoLignesLocales();
    // SQL puts the lines without a batch first.
    return _db.surveiller(lignes,
                          {.condition = lignes.commandeUuid().egal(commandeUuid),
                           .ordre = {lignes.lotCuisine().croissant(), lignes.uuid().croissant()}},
                          std::move(ecouteur));
}

qint64 LignesResto::_prixDeVente(const ProduitLocal &produit) const
{
    // A composed product with a price of its own sells at that price. Its components are added up
    // only when that price is zero or less.
    if (!StocksLus::estCompose(produit) || produit.prixVenteMineur() > 0)
        return produit.prixVenteMineur();
    const QString quoi = QStringLiteral("le prix de la composition");
    const auto &compositions = _db.compositionsLocales();
    qint64 somme = 0;
    for (const CompositionLocale &composant :
         _db.selectionner(compositions, {.condition = compositions.parentUuid().egal(produit.uuid())})) {
        const auto enfant = _db.produitsLocaux().trouver(composant.enfantUuid());
        // A component whose product has no row adds nothing to the price; the sale still goes on.
        const qint64 prix = enfant ? enfant->prixVenteMineur() : 0;
        // Component quantities are in thousandths, and the sum stays so until the end to round
        // only once. Two components at price 3 and quantity 150 give 450 + 450 = 900, which rounds
        // to 1; rounding each one first would give 0.
        somme = CalculMonnaie::somme(somme, CalculMonnaie::produit(prix, composant.quantiteMilli(), quoi), quoi);
    }
    // Adding 500 before the whole division rounds halves up: 1499 gives 1 and 1500 gives 2.
    return CalculMonnaie::somme(somme, 500, quoi) / 1000;
}

void LignesResto::_verifierStock(const QString &produitUuid, qint64 quantiteMilli) const
{
    try {
        // Only the till's own exception is translated; anything else it throws goes through
        // unchanged.
        _caisse.verifierStockPour(produitUuid, quantiteMilli);
    } catch (const CaisseException &refus) {
        throw GestionException(refus.code(), refus.message());
    }
}

LignesResto::Jointure LignesResto::_jointure(const QString &commandeUuid, const QString &produitUuid) const
{
    Jointure jointure;
    // Sent lines count towards the portions but cannot be joined, since the kitchen already has
    // them. With 2 portions sent and 3 unsent, portions goes 1 + 2 + 3 = 6 and the unsent line is
    // the one returned. Lines no longer in progress count for nothing.
    for (const CommandeRestoLigneLocale &ligne : _lectures.lignes(commandeUuid)) {
        if (ligne.produitUuid() != produitUuid || ligne.statut() != Etats::encours)
            continue;
        jointure.portions = CalculMonnaie::somme(jointure.portions, ligne.quantite(), quoiQuantite);
        if (!ligne.envoye() && !jointure.ligne)
            jointure.ligne = ligne;
    }
    return jointure;
}

// Expects to run inside ajouterProduit's transaction, after its stock check, and so does not check
// the stock again. The operation has the same type as changerQuantite's and carries the resulting
// quantity, not a step of one.
void LignesResto::_ajouterUnePortion(const QString &commandeUuid, const CommandeRestoLigneLocale &ligne)
{
    // A full line refuses the extra portion; no second line is opened for the rest.
    if (ligne.quantite() >= Etats::quantiteMax)
        throw refusResto(RefusResto::quantiteInvalide);
    const qint64 quantite = ligne.quantite() + 1;
    const auto &lignes = _db.commandeRestoLignesLocales();
    _contexte.operer(
        types_operation::resto_ligne_quantite, {{"uuid", ligne.uuid().toStdString()}, {"quantite", quantite}},
        [&] { return std::vector<Json>{_lectures.snapLigne(ligne), _lectures.snapCommande(commandeUuid)}; },
        [&] {
            _db.mettreAJour(lignes, Etats::changementQuantite(ligne, quantite), lignes.uuid().egal(ligne.uuid()));
            _lectures.recalculerTotal(commandeUuid);
        });
}

// The state is checked first, then the active order, then bookings, so the first obstacle found
// decides the message. The row returned still has the state from before the opening, which the
// undo entry needs.
TableRestoLocale LignesResto::_tableAOuvrir(const QString &tableUuid) const
{
    TableRestoLocale table = _lectures.tableExistante(tableUuid);
    if (table.statut() == TablesEtats::inactive || table.statut() == TablesEtats::fusionnee)
        throw refusResto(RefusResto::tableIndisponible, {table.numeroTable()});
    if (_lectures.commandeActiveDeTable(table.uuid()))
        throw refusResto(RefusResto::tableAvecCommande, {table.numeroTable()});
    _lectures.refuserSiReservee(table.uuid());
    return table;
}

// ajouterProduit passes a table only with a new order, so a line added to an existing order has a
// null table_uuid in its payload and leaves the table out of the undo entries.
void LignesResto::_ouvrirLigne(const QString &commandeUuid, const QString &produitUuid, qint64 prix, bool nouvelle,
                               const std::optional<TableRestoLocale> &table)
{
    const std::optional<QString> tableOuverte = table ? std::optional(table->uuid()) : std::nullopt;
    const QString ligneUuid = _contexte.nouvelUuid();
    const Json payload = {{"uuid", ligneUuid.toStdString()},
                          {"commande_uuid", commandeUuid.toStdString()},
                          {"table_uuid", tableOuverte ? Json(tableOuverte->toStdString()) : Json()},
                          {"couverts", 2},
                          {"produit_uuid", produitUuid.toStdString()},
                          {"quantite", 1}};
    const auto &commandes = _db.commandesRestoLocales();
    const auto &lignes = _db.commandeRestoLignesLocales();
    _contexte.operer(
        types_operation::resto_ligne_ajouter, payload,
        [&] {
            // The line has no row yet, so its entry holds none; undoing the operation means the
            // line goes away. The order's entry is empty in the same way when the order is new.
            std::vector<Json> entrees{InstantaneAnnulation::entree(lignes, ligneUuid, std::nullopt),
                                      _lectures.snapCommande(commandeUuid)};
            if (table)
                entrees.push_back(_lectures.snapTable(*table));
            return entrees;
        },
        [&] {
            // The order goes in before the line that refers to it. The table becomes occupied only
            // here, so later products leave its state alone, whatever service has made of it
            // since.
            if (nouvelle) {
                _db.inserer(commandes,
                            CommandesRestoLocalesCompanion{
                                .uuid = commandeUuid,
                                .tableUuid = tableOuverte,
                                .typeVente = QString(tableOuverte ? Etats::surPlace : Etats::emporter),
                                .couverts = 2,
                                .serveurUuid = _db.lireEtat(QStringLiteral("utilisateur_uuid")),
                                .serveurNom = _db.lireEtat(QStringLiteral("utilisateur_nom")),
                                .creeLe = _contexte.maintenant()});
                _lectures.ecrireStatutTable(tableOuverte, TablesEtats::occupee);
            }
            _db.inserer(lignes,
                        CommandeRestoLignesLocalesCompanion::insert(ligneUuid, commandeUuid, produitUuid, 1, prix, prix));
            _lectures.recalculerTotal(commandeUuid);
        });
}

QString LignesResto::ajouterProduit(const std::optional<QString> &commandeUuid, const QString &produitUuid,
                                    const std::optional<QString> &tableUuid)
{
    _contexte.exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const auto produit = _db.produitsLocaux().trouver(produitUuid);
    if (!produit || produit->statut() != texteDe(ProduitLocalStatut::ac))
        throw refusResto(RefusResto::produitInactif);
    const QString uuid = commandeUuid ? *commandeUuid : _contexte.nouvelUuid();
    const auto existante = _lectures.commande(uuid);
    // A uuid with no order behind it is not an error: the order is created under that uuid.
    if (existante)
        LecturesResto::exigerModifiable(*existante);

    // The stock is counted on the lines this transaction writes beside.
    _db.transaction([&] {
        const Jointure jointure = _jointure(uuid, produitUuid);
        _verifierStock(produitUuid, CalculMonnaie::produit(jointure.portions, 1000, quoiQuantite));
        // This price serves a new line only; a portion joining an existing line does not pass it
        // on.
        const qint64 prix = _prixDeVente(*produit);
        if (jointure.ligne) {
            _ajouterUnePortion(uuid, *jointure.ligne);
            return;
        }
        // The table given is ignored once the order exists, so adding a product can neither move
        // the order nor be refused over a booking.
        const auto table = !existante && tableUuid ? std::optional(_tableAOuvrir(*tableUuid)) : std::nullopt;
        _ouvrirLigne(uuid, produitUuid, prix, !existante, table);
    });
    return uuid;
}

void LignesResto::changerQuantite(const QString &ligneUuid, qint64 quantite)
{
    _contexte.exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    if (quantite < 1 || quantite > Etats::quantiteMax)
        throw refusResto(RefusResto::quantiteInvalide);
    const CommandeRestoLigneLocale ligne = _lectures.ligneExistante(ligneUuid);
    LecturesResto::exigerModifiable(_lectures.commandeExistante(ligne.commandeUuid()));
    // A sent line is fixed because the kitchen works from it; more of the same dish goes through
    // ajouterProduit, which opens another line.
    if (ligne.statut() != Etats::encours || ligne.envoye())
        throw refusResto(RefusResto::ligneEnvoyee);
    // An unchanged quantity records no operation, so there is nothing to undo.
    if (quantite == ligne.quantite())
        return;
    const auto &lignes = _db.commandeRestoLignesLocales();
    _db.transaction([&] {
        // A cut skips the check, so portions can be given up even when the stock has run short.
        if (quantite > ligne.quantite())
            _verifierStock(ligne.produitUuid(), CalculMonnaie::produit(quantite, 1000, quoiQuantite));
        _contexte.operer(
            types_operation::resto_ligne_quantite, {{"uuid", ligneUuid.toStdString()}, {"quantite", quantite}},
            [&] { return std::vector<Json>{_lectures.snapLigne(ligne), _lectures.snapCommande(ligne.commandeUuid())}; },
            [&] {
                _db.mettreAJour(lignes, Etats::changementQuantite(ligne, quantite), lignes.uuid().egal(ligneUuid));
                _lectures.recalculerTotal(ligne.commandeUuid());
            });
    });
}

void LignesResto::supprimer(const QString &ligneUuid, const MotifChoisi &motif)
{
    const CommandeRestoLigneLocale ligne = _lectures.ligneExistante(ligneUuid);
    const CommandeRestoLocale commande = _lectures.commandeExistante(ligne.commandeUuid());
    LecturesResto::exigerModifiable(commande);
    // The right needed depends on whether the line was sent, so the line must be read first.
    // Refusals for a missing line or an order that cannot change therefore come before the one for
    // rights.
    _contexte.exiger(
        {ligne.envoye() ? droits::resto_ventes_annuler_apres_preparation : droits::resto_ventes_supprimer_ligne});
    Json payload = {{"uuid", ligneUuid.toStdString()}};
    QString texte;
    // A reason is demanded only when the kitchen has the dish; for an unsent line the one passed
    // in is not looked at. The keys go into the payload, while the text is kept for the cancelled
    // row.
    if (ligne.envoye()) {
        const LecturesResto::Motif raison = _lectures.motif(motif);
        if (raison.texte.isEmpty())
            throw refusResto(RefusResto::motifArticleRequis);
        payload.update(raison.cles);
        texte = raison.texte;
    }
    // Every other row counts, cancelled ones included, since a sent line keeps its row after
    // cancellation. An order with one cancelled dish and one unsent dish therefore stays when the
    // unsent one is removed.
    bool seule = true;
    for (const CommandeRestoLigneLocale &autre : _lectures.lignes(commande.uuid())) {
        if (autre.uuid() != ligneUuid)
            seule = false;
    }
    // The table is read only when the order ends with this line, as nothing else here changes it.
    const auto table = seule ? _lectures.tableDe(commande) : std::nullopt;

    const auto &lignes = _db.commandeRestoLignesLocales();
    const auto &commandes = _db.commandesRestoLocales();
    _contexte.operer(
        types_operation::resto_ligne_supprimer, payload,
        [&] { return _lectures.snapsLigne(ligne, table); },
        [&] {
            if (ligne.envoye())
                _db.mettreAJour(lignes, Etats::annulationLigne(texte), lignes.uuid().egal(ligneUuid));
            else
                _db.supprimer(lignes, lignes.uuid().egal(ligneUuid));
            if (!seule) {
                _lectures.recalculerTotal(commande.uuid());
                return;
            }
            // The kitchen has the order: it stays, cancelled, beside its
            // cancelled line, as the server's copy does.
            if (ligne.envoye())
                _db.mettreAJour(commandes, Etats::annulation(), commandes.uuid().egal(commande.uuid()));
            else
                _db.supprimer(commandes, commandes.uuid().egal(commande.uuid()));
            // Whether the order was cancelled or deleted, its table is freed; a take-away order
            // has none and nothing is written.
            _lectures.ecrireStatutTable(commande.tableUuid(), TablesEtats::libre);
        });
}

void LignesResto::marquerServie(const QString &ligneUuid)
{
    _contexte.exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const CommandeRestoLigneLocale ligne = _lectures.ligneExistante(ligneUuid);
    if (!ligne.envoye())
        throw refusResto(RefusResto::ligneNonEnvoyee);
    // Marking a dish served twice does nothing, and this comes before the order's state is
    // checked, so a repeat on a paid order is not refused.
    if (ligne.servie())
        return;
    // exigerModifiable is not used here because it would also refuse an order in "attente", whose
    // sent dishes can still be served.
    const CommandeRestoLocale commande = _lectures.commandeExistante(ligne.commandeUuid());
    // A stale screen must not move a table that another order now uses.
    if (commande.statut() == Etats::payee || commande.statut() == Etats::annulee)
        throw refusResto(RefusResto::commandeTerminee);
    const auto table = _lectures.tableDe(commande);

    // The line being served is left out, as its stored row still says unserved. Unsent and
    // cancelled lines do not hold the result back: with this line, one served and one unsent,
    // toutServi stays true.
    bool toutServi = true;
    for (const CommandeRestoLigneLocale &autre : _lectures.lignes(commande.uuid())) {
        if (autre.uuid() != ligneUuid && autre.statut() == Etats::encours && autre.envoye() && !autre.servie())
            toutServi = false;
    }
    // Stays empty for an order without a table, or when etatApres gives no new state. A value here
    // thus implies a table, which the write below relies on when it reads the table's uuid.
    const auto statutTable =
        table ? TablesEtats::etatApres(toutServi ? TablesEtats::Evenement::toutServi : TablesEtats::Evenement::articleServi,
                                       table->statut())
              : std::nullopt;

    const auto &lignes = _db.commandeRestoLignesLocales();
    const auto &commandes = _db.commandesRestoLocales();
    _contexte.operer(
        types_operation::resto_ligne_servie, {{"uuid", ligneUuid.toStdString()}},
        [&] { return _lectures.snapsLigne(ligne, table); },
        [&] {
            _db.mettreAJour(lignes, Etats::service(), lignes.uuid().egal(ligneUuid));
            // The order's kitchen state moves only with the last sent dish; until then just the
            // line changes, and perhaps the table.
            if (toutServi)
                _db.mettreAJour(commandes, Etats::etatCuisine(Etats::servie), commandes.uuid().egal(commande.uuid()));
            if (statutTable)
                _lectures.ecrireStatutTable(table->uuid(), *statutTable);
        });
}
