/*
 * Changes an order as a whole: on hold, resumed, handed over, moved or cancelled. Each method
 * checks the right, reads the order through LecturesResto and refuses a state it cannot start
 * from, before it calls operer. That call takes the payload, a function that builds the snapshots
 * and a function that writes. Rows changed by the second function have to be covered by the first,
 * or the undo snapshot would be incomplete. Where a table is involved, its state is written in the
 * same operation as the order, so the two stay in step.
 */
#include "resto/commandes_resto.h"

#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "resto/lectures_resto.h"
#include "resto/refus_resto.h"

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoCommandesEtats;
using TablesEtats = RestoTablesEtats;

// An order on hold counts as open, so it can be handed over, moved or cancelled without being
// resumed first.
bool estOuverte(const CommandeRestoLocale &commande)
{
    return commande.statut() == Etats::encours || commande.statut() == Etats::attente;
}

// The payload each operation here starts from; some add their own keys to it.
Json clefCommande(const QString &commandeUuid)
{
    return {{"commande_uuid", commandeUuid.toStdString()}};
}

} // namespace

CommandesResto::CommandesResto(const ContexteLocal &contexte, const LecturesResto &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

std::unique_ptr<RequeteSurveillee>
CommandesResto::observer(const QString &commandeUuid,
                         std::function<void(const std::optional<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    // The watch delivers a list, turned here into one optional order. The listener gets nullopt
    // when the order is unknown or its row goes, as happens when an order without lines in
    // progress is put on hold.
    return _db.surveiller(commandes, {.condition = commandes.uuid().egal(commandeUuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<CommandeRestoLocale> &trouvees) {
                              ecouteur(trouvees.empty() ? std::nullopt : std::optional(trouvees.front()));
                          });
}

std::unique_ptr<RequeteSurveillee>
CommandesResto::observerActives(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    // The number settles the order of rows created at the same moment, so the list does not
    // shuffle between refreshes.
    return _db.surveiller(commandes,
                          {.condition = commandes.statut().dans(std::vector<QString>{Etats::encours, Etats::attente}),
                           .ordre = {commandes.creeLe().croissant(), commandes.numero().croissant()}},
                          std::move(ecouteur));
}

void CommandesResto::mettreEnAttente(const QString &commandeUuid)
{
    _contexte.exiger({droits::resto_ventes_attente});
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    // An order already on hold is refused too, not silently accepted.
    if (commande.statut() != Etats::encours)
        throw refusResto(RefusResto::attenteImpossible);
    const auto &commandes = _db.commandesRestoLocales();
    // One line in progress is enough to keep the order, whether or not it was sent to the kitchen.
    bool enCours = false;
    for (const CommandeRestoLigneLocale &ligne : _lectures.lignes(commandeUuid))
        enCours = enCours || ligne.statut() == Etats::encours;
    if (enCours) {
        // Only the order row changes here: its table keeps its state while the order waits, so no
        // table snapshot is needed.
        _contexte.operer(
            types_operation::resto_commande_attente, clefCommande(commandeUuid),
            [&] { return std::vector<Json>{_lectures.snapCommande(commandeUuid)}; },
            [&] { _db.mettreAJour(commandes, Etats::miseEnAttente(), commandes.uuid().egal(commandeUuid)); });
        return;
    }
    // Nothing left to serve: the order goes rather than wait empty.
    const auto table = _lectures.tableDe(commande);
    // The operation type and payload are the same as for a plain hold; only the local effect and
    // the snapshots differ.
    const auto &lignesTable = _db.commandeRestoLignesLocales();
    _contexte.operer(
        types_operation::resto_commande_attente, clefCommande(commandeUuid),
        [&] {
            // Everything the write removes or changes is captured: the order, its table if there
            // is one, and the lines left, none of which is in progress.
            std::vector<Json> entrees{_lectures.snapCommande(commandeUuid)};
            if (table)
                entrees.push_back(_lectures.snapTable(*table));
            for (const CommandeRestoLigneLocale &ligne : _lectures.lignes(commandeUuid))
                entrees.push_back(_lectures.snapLigne(ligne));
            return entrees;
        },
        [&] {
            // Lines go before their order, so that none points at a missing order between the two
            // steps.
            _db.supprimer(lignesTable, lignesTable.commandeUuid().egal(commandeUuid));
            _db.supprimer(commandes, commandes.uuid().egal(commandeUuid));
            _lectures.ecrireStatutTable(commande.tableUuid(), TablesEtats::libre);
        });
}

void CommandesResto::reprendre(const QString &commandeUuid)
{
    _contexte.exiger({droits::resto_ventes_reprendre});
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    // Only an order on hold can be resumed; one already in progress is refused.
    if (commande.statut() != Etats::attente)
        throw refusResto(RefusResto::commandePasEnAttente);
    const auto &commandes = _db.commandesRestoLocales();
    _contexte.operer(
        types_operation::resto_commande_reprendre, clefCommande(commandeUuid),
        [&] { return std::vector<Json>{_lectures.snapCommande(commandeUuid)}; },
        [&] { _db.mettreAJour(commandes, Etats::reprise(), commandes.uuid().egal(commandeUuid)); });
}

void CommandesResto::transfererServeur(const QString &commandeUuid, const QString &utilisateurUuid)
{
    _contexte.exiger({droits::resto_ventes_transferer_serveur});
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    if (!estOuverte(commande))
        throw refusResto(RefusResto::transfertImpossible);
    // The user must exist locally, because the order takes the name along with the uuid. The
    // payload sends the uuid alone.
    const auto serveur = _db.utilisateursLocaux().trouver(utilisateurUuid);
    if (!serveur)
        throw refusResto(RefusResto::serveurIntrouvable);
    const auto &commandes = _db.commandesRestoLocales();
    Json payload = clefCommande(commandeUuid);
    payload["serveur_uuid"] = utilisateurUuid.toStdString();
    _contexte.operer(
        types_operation::resto_commande_serveur, payload,
        [&] { return std::vector<Json>{_lectures.snapCommande(commandeUuid)}; },
        [&] {
            _db.mettreAJour(commandes, Etats::passation(utilisateurUuid, serveur->name()),
                            commandes.uuid().egal(commandeUuid));
        });
}

void CommandesResto::changerTable(const QString &commandeUuid, const QString &tableUuid)
{
    _contexte.exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    if (!estOuverte(commande))
        throw refusResto(RefusResto::commandeTerminee);
    // Must stay ahead of the checks on the destination: the order's own table has an active order,
    // this one, and would be refused as occupied.
    if (commande.tableUuid() == tableUuid)
        return;
    const TableRestoLocale cible = _lectures.tableExistante(tableUuid);
    // Both tests are needed, since the table's state and the orders are stored apart: a table
    // marked free that still has an active order is refused.
    if (cible.statut() != TablesEtats::libre || _lectures.commandeActiveDeTable(tableUuid))
        throw refusResto(RefusResto::tableOccupee, {cible.numeroTable()});
    // Checked before anything is written, as the other refusals are.
    _lectures.refuserSiReservee(tableUuid);
    // Read before the write, since its state decides that of the destination and is then replaced
    // by free. It is empty for an order without a table, and the destination's state is then
    // worked out from nullopt.
    const auto ancienne = _lectures.tableDe(commande);
    // The kitchen's progress moves with the order.
    const QString statut =
        TablesEtats::etatDestination(ancienne ? std::optional(ancienne->statut()) : std::nullopt);

    const auto &commandes = _db.commandesRestoLocales();
    Json payload = clefCommande(commandeUuid);
    payload["table_uuid"] = tableUuid.toStdString();
    _contexte.operer(
        types_operation::resto_commande_table, payload,
        [&] {
            // Both tables change, so both are captured, the old one only if it exists.
            std::vector<Json> entrees{_lectures.snapCommande(commandeUuid), _lectures.snapTable(cible)};
            if (ancienne)
                entrees.push_back(_lectures.snapTable(*ancienne));
            return entrees;
        },
        [&] {
            // The destination's state was computed beforehand, so freeing the old table first does
            // not lose the kitchen's progress.
            if (ancienne)
                _lectures.ecrireStatutTable(ancienne->uuid(), TablesEtats::libre);
            _lectures.ecrireStatutTable(tableUuid, statut);
            _db.mettreAJour(commandes, Etats::transfert(tableUuid), commandes.uuid().egal(commandeUuid));
        });
}

void CommandesResto::annuler(const QString &commandeUuid, const MotifChoisi &motif)
{
    _contexte.exiger({droits::resto_ventes_annuler, droits::resto_ventes_supprimer});
    const CommandeRestoLocale commande = _lectures.commandeExistante(commandeUuid);
    if (!estOuverte(commande))
        throw refusResto(RefusResto::commandeTerminee);
    // Read once, so the test for sent lines, the snapshots and the writes all deal with the same
    // set of lines.
    const std::vector<CommandeRestoLigneLocale> lues = _lectures.lignes(commandeUuid);
    bool envoyees = false;
    // A sent line that was already cancelled does not count: it asks for neither the extra right
    // nor a reason.
    for (const CommandeRestoLigneLocale &ligne : lues)
        envoyees = envoyees || (ligne.statut() == Etats::encours && ligne.envoye());
    Json payload = clefCommande(commandeUuid);
    // Left empty when no sent line is in progress. The write uses it only for lines meeting that
    // same condition, so an empty reason is never stored on a line.
    QString texte;
    if (envoyees) {
        // This right comes on top of the one checked at the start, and only when the kitchen
        // already has work in progress.
        _contexte.exiger({droits::resto_ventes_annuler_apres_preparation});
        const LecturesResto::Motif raison = _lectures.motif(motif);
        if (raison.texte.isEmpty())
            throw refusResto(RefusResto::motifCommandeRequis);
        // Adds the reason's keys beside commande_uuid; without sent lines in progress the payload
        // holds the order's uuid alone.
        payload.update(raison.cles);
        texte = raison.texte;
    }
    const auto table = _lectures.tableDe(commande);

    const auto &commandes = _db.commandesRestoLocales();
    const auto &lignesTable = _db.commandeRestoLignesLocales();
    _contexte.operer(
        types_operation::resto_commande_annuler, payload,
        [&] {
            // All lines are captured, including those the write leaves alone, so the snapshot
            // holds the complete order.
            std::vector<Json> entrees{_lectures.snapCommande(commandeUuid)};
            for (const CommandeRestoLigneLocale &ligne : lues)
                entrees.push_back(_lectures.snapLigne(ligne));
            if (table)
                entrees.push_back(_lectures.snapTable(*table));
            return entrees;
        },
        [&] {
            // With line A not sent, B sent and in progress, and C sent but cancelled earlier, A is
            // deleted, B is cancelled with the reason, and C matches neither branch and keeps the
            // reason it had.
            for (const CommandeRestoLigneLocale &ligne : lues) {
                if (!ligne.envoye())
                    _db.supprimer(lignesTable, lignesTable.uuid().egal(ligne.uuid()));
                else if (ligne.statut() == Etats::encours)
                    _db.mettreAJour(lignesTable, Etats::annulationLigne(texte), lignesTable.uuid().egal(ligne.uuid()));
            }
            _lectures.ecrireStatutTable(commande.tableUuid(), TablesEtats::libre);
            // The order's row stays, marked as cancelled, unlike an order put on hold with nothing
            // in progress, which is deleted.
            _db.mettreAJour(commandes, Etats::annulation(), commandes.uuid().egal(commandeUuid));
        });
}
