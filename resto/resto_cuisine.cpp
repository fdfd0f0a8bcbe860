/*
 * Sends an order's new lines to the kitchen as a numbered batch, builds the ticket for a batch,
 * and advances the order through ready, served and to be paid. Both changes work out the table's
 * next status before writing, then pass the writes, snapshots and payload to _operer. The batch
 * number links the two halves: it is set while the lines are being sent, and bonCuisine later uses
 * it to pick the lines to print.
 */
#include "resto/resto_service.h"

#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <map>

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoCommandesEtats;
using TablesEtats = RestoTablesEtats;

// Step names as the caller passes them and as the payload repeats them. What is stored on the
// order is the matching Etats constant, not these words.
const QLatin1String etapePret{"pret"};
const QLatin1String etapeServi{"servi"};
const QLatin1String etapeAEncaisser{"a_encaisser"};

[[noreturn]] void refuserEtape(const QString &message)
{
    throw GestionException(QStringLiteral("statut_cuisine_invalide"), message);
}

// Sent and still in progress. Unsent lines and lines that have left that status are not the
// kitchen's concern.
bool enCuisine(const CommandeRestoLigneLocale &ligne)
{
    return ligne.statut() == Etats::encours && ligne.envoye();
}

} // namespace

// Returns the ticket to print, or nullopt when there is nothing new to send, in which case no
// batch is used and no operation is recorded. The order must be in progress, not waiting.
std::optional<BonCuisine> RestoService::envoyerEnCuisine(const QString &commandeUuid)
{
    _exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const CommandeRestoLocale commande = _commande(commandeUuid);
    _exigerCommandeModifiable(commande);
    // Lines sent earlier are skipped, so a second call after adding one dish concerns that dish
    // alone.
    std::vector<CommandeRestoLigneLocale> aEnvoyer;
    for (const CommandeRestoLigneLocale &ligne : lignes(commandeUuid)) {
        if (ligne.statut() == Etats::encours && !ligne.envoye())
            aEnvoyer.push_back(ligne);
    }
    if (aEnvoyer.empty())
        return std::nullopt;
    const auto table = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;
    // An empty result means the table's status stays as it is, whether there is no table or the
    // event does not change it.
    const auto statutTable =
        table ? TablesEtats::etatApres(TablesEtats::Evenement::envoiCuisine, table->statut()) : std::nullopt;

    // Declared outside because the write lambda fills it in. It has its real value only once
    // _operer has returned, hence the ticket is built last.
    qint64 lot = 0;
    _operer(
        [&] {
            lot = Etats::envoyerEnCuisine(_db.commandesRestoLocales(), _db.commandeRestoLignesLocales(), commandeUuid)
                      .value_or(0);
            if (statutTable)
                _statutTable(commande.tableUuid(), *statutTable);
        },
        [&] {
            std::vector<Json> entrees;
            for (const CommandeRestoLigneLocale &ligne : aEnvoyer)
                entrees.push_back(_snapLigne(ligne));
            entrees.push_back(_snapCommande(commandeUuid));
            if (table)
                entrees.push_back(_snapTable(*table));
            return entrees;
        },
        {{"commande_uuid", commandeUuid.toStdString()}}, types_operation::resto_cuisine_envoyer);
    return bonCuisine(commandeUuid, lot);
}

// Moves the whole order one kitchen step. Ready needs an order in preparation; served accepts in
// preparation or ready, so the ready step may be skipped; to be paid needs served. An order never
// sent has no kitchen state and fails all three tests.
void RestoService::changerStatutCuisine(const QString &commandeUuid, const QString &etape)
{
    _exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    if (etape != etapePret && etape != etapeServi && etape != etapeAEncaisser)
        throw GestionException(QStringLiteral("statut_invalide"), QStringLiteral("Statut invalide."));
    const CommandeRestoLocale commande = _commande(commandeUuid);
    // A stale screen must not move a table that another order now uses.
    if (commande.statut() == Etats::payee || commande.statut() == Etats::annulee)
        throw GestionException(QStringLiteral("commande_non_modifiable"), QStringLiteral("Cette commande est terminée."));
    const auto table = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;
    const std::optional<QString> &cuisine = commande.statutCuisine();

    QString nouvelleCuisine;
    std::optional<QString> statutTable;
    if (etape == etapePret) {
        if (cuisine != QString(Etats::enPreparation))
            refuserEtape(QStringLiteral("Cette commande n'est pas en préparation."));
        nouvelleCuisine = Etats::prete;
        if (table)
            statutTable = TablesEtats::etatApres(TablesEtats::Evenement::commandePrete, table->statut());
    } else if (etape == etapeServi) {
        if (cuisine != QString(Etats::enPreparation) && cuisine != QString(Etats::prete))
            refuserEtape(QStringLiteral("Cette commande n'est pas prête à être marquée servie."));
        nouvelleCuisine = Etats::servie;
        if (table)
            statutTable = TablesEtats::etatApres(TablesEtats::Evenement::toutServi, table->statut());
    } else {
        if (cuisine != QString(Etats::servie))
            refuserEtape(QStringLiteral("Cette commande n'est pas encore servie."));
        // Asking for payment does not change the kitchen state: it is written back as served, and
        // only the table moves on.
        nouvelleCuisine = Etats::servie;
        if (table)
            statutTable = TablesEtats::demandeEncaissement(table->statut(), cuisine);
    }

    // Filled for the served step alone. The other two steps leave the lines untouched.
    std::vector<CommandeRestoLigneLocale> aServir;
    if (etape == etapeServi) {
        for (const CommandeRestoLigneLocale &ligne : lignes(commandeUuid)) {
            if (enCuisine(ligne))
                aServir.push_back(ligne);
        }
    }
    const auto &commandes = _db.commandesRestoLocales();
    const auto &lignesTable = _db.commandeRestoLignesLocales();
    _operer(
        [&] {
            _db.mettreAJour(commandes, Etats::etatCuisine(nouvelleCuisine), commandes.uuid().egal(commandeUuid));
            // The lines follow the order, so that none stays unserved under an order marked
            // served.
            for (const CommandeRestoLigneLocale &ligne : aServir)
                _db.mettreAJour(lignesTable, Etats::service(), lignesTable.uuid().egal(ligne.uuid()));
            if (statutTable)
                _statutTable(commande.tableUuid(), *statutTable);
        },
        [&] {
            std::vector<Json> entrees{_snapCommande(commandeUuid)};
            if (table)
                entrees.push_back(_snapTable(*table));
            for (const CommandeRestoLigneLocale &ligne : aServir)
                entrees.push_back(_snapLigne(ligne));
            return entrees;
        },
        {{"commande_uuid", commandeUuid.toStdString()}, {"statut", etape.toStdString()}},
        types_operation::resto_cuisine_statut);
}

// Builds the ticket of one batch from stored rows, so it can also be called again for an earlier
// batch. The issue time is that of the call, not of the sending.
BonCuisine RestoService::bonCuisine(const QString &commandeUuid, qint64 numeroLot)
{
    const CommandeRestoLocale commande = _commande(commandeUuid);
    const auto table = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;
    // All products are read once into a map, which spares a query for each line of the ticket.
    std::map<QString, QString> libelles;
    for (const ProduitLocal &produit : _db.selectionner(_db.produitsLocaux()))
        libelles.emplace(produit.uuid(), produit.libelle());

    // Batch 1 is the first ticket of the order; from batch 2 on, the ticket is flagged as an
    // addition. A table that is not found gives the takeaway label too.
    BonCuisine bon{
        .numero = _nul(commande.numero()),
        .tableLibelle = table ? libelleTable(*table) : QStringLiteral("À emporter"),
        .numeroLot = numeroLot,
        .serveurNom = _nul(commande.serveurNom()),
        .emisLe = _horloge(),
        .ajout = numeroLot > 1,
    };
    for (const CommandeRestoLigneLocale &ligne : lignes(commandeUuid)) {
        if (ligne.lotCuisine() != numeroLot)
            continue;
        // A product no longer in the local table still gets its line, under a generic name, so the
        // quantity reaches the kitchen.
        const auto libelle = libelles.find(ligne.produitUuid());
        bon.lignes.push_back({.libelle = libelle == libelles.end() ? QStringLiteral("Produit") : libelle->second,
                              .quantite = ligne.quantite()});
    }
    return bon;
}
