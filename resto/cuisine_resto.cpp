/*
 * Sends an order's new lines to the kitchen, moves the order through the kitchen's steps and
 * builds the ticket. envoyer gathers the lines not sent yet, has them numbered as one batch inside
 * operer, then calls bon to describe that batch. changerStatut asks etapeSuivante for the order's
 * and the table's next states, which also refuses a step out of turn, and writes both together.
 * The kitchen state is kept on the order, while the table has a state of its own that may stay as
 * it is.
 */
#include "resto/cuisine_resto.h"

#include "data/app_database.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "resto/lectures_resto.h"
#include "resto/refus_resto.h"
#include "resto/tables_resto.h"

#include <map>

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoCommandesEtats;
using TablesEtats = RestoTablesEtats;

// These texts are what callers pass and what the payload carries as "statut", so changing one
// changes the operation sent.
const QLatin1String etapePret{"pret"};
const QLatin1String etapeServi{"servi"};
const QLatin1String etapeAEncaisser{"a_encaisser"};

// A line cancelled after it was sent is no longer in the kitchen, so it is not marked as served.
bool enCuisine(const CommandeRestoLigneLocale &ligne)
{
    return ligne.statut() == Etats::encours && ligne.envoye();
}

// What the step gives the order's kitchen state and its table, refused
// when the order is not at the state the step follows.
struct Etape
{
    QString cuisine;
    // Empty means the table is left as it is, either because the order has none or because the
    // step does not change it.
    std::optional<QString> table;
};

// An order never sent has no kitchen state; an empty optional equals none of the states compared
// below, so each step refuses it.
Etape etapeSuivante(const QString &etape, const std::optional<QString> &cuisine,
                    const std::optional<TableRestoLocale> &table)
{
    // The next state depends on the table's present one, so without a table there is nothing to
    // compute.
    const auto tableApres = [&](TablesEtats::Evenement evenement) {
        return table ? TablesEtats::etatApres(evenement, table->statut()) : std::nullopt;
    };
    if (etape == etapePret) {
        // Asking twice is refused: after the first time the order is ready, no longer in
        // preparation.
        if (cuisine != QString(Etats::enPreparation))
            throw refusResto(RefusResto::pasEnPreparation);
        return {Etats::prete, tableApres(TablesEtats::Evenement::commandePrete)};
    }
    if (etape == etapeServi) {
        // Marking the order ready is optional: it can go straight from in preparation to served.
        if (cuisine != QString(Etats::enPreparation) && cuisine != QString(Etats::prete))
            throw refusResto(RefusResto::pasPrete);
        return {Etats::servie, tableApres(TablesEtats::Evenement::toutServi)};
    }
    // Reached for any text other than the first two, so the caller must have checked the step. The
    // kitchen state stays served; only the table can change.
    if (cuisine != QString(Etats::servie))
        throw refusResto(RefusResto::pasServie);
    return {Etats::servie, table ? TablesEtats::demandeEncaissement(table->statut(), cuisine) : std::nullopt};
}

} // namespace

CuisineResto::CuisineResto(const ContexteLocal &contexte, const LecturesResto &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

std::optional<BonCuisine> CuisineResto::envoyer(const QString &commandeUuid)
{
    _contexte.exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    // Comes before the lines are gathered, so an order that can no longer be modified is refused
    // even with nothing to send.
    LecturesResto::exigerModifiable(commande);
    std::vector<CommandeRestoLigneLocale> aEnvoyer;
    for (const CommandeRestoLigneLocale &ligne : _lectures.lignes(commandeUuid)) {
        if (ligne.statut() == Etats::encours && !ligne.envoye())
            aEnvoyer.push_back(ligne);
    }
    // Returning before operer means that a repeated press with no new line creates no operation
    // and no batch.
    if (aEnvoyer.empty())
        return std::nullopt;
    const auto table = _lectures.tableDe(commande);
    // Worked out from the table as read before the write; empty leaves its state alone.
    const auto statutTable =
        table ? TablesEtats::etatApres(TablesEtats::Evenement::envoiCuisine, table->statut()) : std::nullopt;

    // Filled by the write function through its reference capture, so it has the batch number only
    // once operer has returned.
    qint64 lot = 0;
    _contexte.operer(
        types_operation::resto_cuisine_envoyer, {{"commande_uuid", commandeUuid.toStdString()}},
        [&] {
            std::vector<Json> entrees;
            // Numbering the batch changes the lines and the order, so both are captured along with
            // the table.
            for (const CommandeRestoLigneLocale &ligne : aEnvoyer)
                entrees.push_back(_lectures.snapLigne(ligne));
            entrees.push_back(_lectures.snapCommande(commandeUuid));
            if (table)
                entrees.push_back(_lectures.snapTable(*table));
            return entrees;
        },
        [&] {
            lot = Etats::envoyerEnCuisine(_db.commandesRestoLocales(), _db.commandeRestoLignesLocales(), commandeUuid)
                      .value_or(0);
            if (statutTable)
                _lectures.ecrireStatutTable(commande.tableUuid(), *statutTable);
        });
    // Built after the write because bon picks lines by batch number, which these lines receive
    // only during it.
    return bon(commandeUuid, lot);
}

void CuisineResto::changerStatut(const QString &commandeUuid, const QString &etape)
{
    _contexte.exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    // etapeSuivante takes any other text as "a_encaisser", so an unknown step has to be stopped
    // here.
    if (etape != etapePret && etape != etapeServi && etape != etapeAEncaisser)
        throw refusResto(RefusResto::statutInvalide);
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    // A stale screen must not move a table that another order now uses.
    if (commande.statut() == Etats::payee || commande.statut() == Etats::annulee)
        throw refusResto(RefusResto::commandeTerminee);
    const auto table = _lectures.tableDe(commande);
    // Run before operer, so a step out of turn is refused with nothing written.
    const Etape suivante = etapeSuivante(etape, commande.statutCuisine(), table);

    std::vector<CommandeRestoLigneLocale> aServir;
    // Only serving touches the lines. For the other steps the list stays empty and the loops over
    // it below do nothing.
    if (etape == etapeServi) {
        for (const CommandeRestoLigneLocale &ligne : _lectures.lignes(commandeUuid)) {
            if (enCuisine(ligne))
                aServir.push_back(ligne);
        }
    }
    const auto &commandes = _db.commandesRestoLocales();
    const auto &lignes = _db.commandeRestoLignesLocales();
    _contexte.operer(
        types_operation::resto_cuisine_statut,
        {{"commande_uuid", commandeUuid.toStdString()}, {"statut", etape.toStdString()}},
        [&] {
            std::vector<Json> entrees{_lectures.snapCommande(commandeUuid)};
            if (table)
                entrees.push_back(_lectures.snapTable(*table));
            for (const CommandeRestoLigneLocale &ligne : aServir)
                entrees.push_back(_lectures.snapLigne(ligne));
            return entrees;
        },
        [&] {
            // For "a_encaisser" this writes the served state again, the value already there.
            _db.mettreAJour(commandes, Etats::etatCuisine(suivante.cuisine), commandes.uuid().egal(commandeUuid));
            for (const CommandeRestoLigneLocale &ligne : aServir)
                _db.mettreAJour(lignes, Etats::service(), lignes.uuid().egal(ligne.uuid()));
            if (suivante.table)
                _lectures.ecrireStatutTable(commande.tableUuid(), *suivante.table);
        });
}

// Can be called again for an earlier batch: the ticket is rebuilt from the rows as they are now
// and dated now. A batch number that no line has gives a ticket without lines.
BonCuisine CuisineResto::bon(const QString &commandeUuid, qint64 numeroLot) const
{
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    const auto table = _lectures.tableDe(commande);
    std::map<QString, QString> libelles;
    // The labels are loaded once into a map, so the loop over the lines needs no query for each
    // product.
    for (const ProduitLocal &produit : _db.selectionner(_db.produitsLocaux()))
        libelles.emplace(produit.uuid(), produit.libelle());

    // An order without a table is labelled as takeaway. Batch 1 opens the order, so ajout is
    // false; for batch 2 it is true.
    BonCuisine bon{
        .numero = texteNettoye(commande.numero()),
        .tableLibelle = table ? TablesResto::libelle(*table) : QStringLiteral("À emporter"),
        .numeroLot = numeroLot,
        .serveurNom = texteNettoye(commande.serveurNom()),
        .emisLe = _contexte.maintenant(),
        .ajout = numeroLot > 1,
    };
    for (const CommandeRestoLigneLocale &ligne : _lectures.lignes(commandeUuid)) {
        // Only the batch number is tested, not the line's state, so lines of other batches and
        // lines not in this one are left out.
        if (ligne.lotCuisine() != numeroLot)
            continue;
        // A product no longer in the table gets a general label, so the kitchen still sees the
        // line and its quantity.
        const auto libelle = libelles.find(ligne.produitUuid());
        bon.lignes.push_back({.libelle = libelle == libelles.end() ? QStringLiteral("Produit") : libelle->second,
                              .quantite = ligne.quantite()});
    }
    return bon;
}
