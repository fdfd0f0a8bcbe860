/*
 * Creates, edits, deletes, merges and separates the restaurant's tables, sets their state by hand,
 * and looks up a table's coming booking, active order and label. Each change follows one path:
 * _exiger checks the right, the input and the records it depends on are validated, then _operer
 * receives the local write, a snapshot builder, the JSON payload and the operation type. Rows read
 * during validation are kept and given to the snapshot builder, so that it describes the tables as
 * they stood before the write. An edit that would change nothing returns before _operer.
 */
#include "resto/resto_service.h"

#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_reservations_paiements.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/champs_modifiables.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <QSet>

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoTablesEtats;

// Counted by QString::size() in UTF-16 units, after trimming; a character outside the basic plane,
// such as an emoji, uses two of the 50.
constexpr int longueurNumero = 50;

// Shared by creation and editing so that a missing number carries the same code on both paths.
GestionException numeroRequis()
{
    return GestionException(QStringLiteral("numero_requis"), QStringLiteral("Le numéro de table est obligatoire."));
}

GestionException capaciteInvalide()
{
    return GestionException(QStringLiteral("capacite_invalide"), QStringLiteral("La capacité doit être au moins 1."));
}

GestionException ordreInvalide()
{
    return GestionException(QStringLiteral("ordre_invalide"), QStringLiteral("L'ordre ne peut pas être négatif."));
}

// The key goes through QLatin1String, so it must be a Latin-1 literal such as "nom" or "zone".
GestionException valeurInvalide(const char *cle)
{
    return GestionException(QStringLiteral("valeur_invalide"),
                            QStringLiteral("Valeur invalide pour le champ %1.").arg(QLatin1String(cle)));
}

// None becomes an explicit JSON null, so a cleared name or zone still appears in the payload
// instead of looking like a field left alone.
Json texteJson(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

// Same convention as texteJson: a rank taken away travels as null, while a rank of 0 stays the
// number 0.
Json entierJson(const std::optional<qint64> &valeur)
{
    return valeur ? Json(*valeur) : Json();
}

} // namespace

// Gives the earliest pending or confirmed booking of the table from today on. Only the day is
// compared with the clock, so a booking for 12:00 today still counts at 22:00.
std::optional<ReservationLocale> RestoService::_reservationAVenir(const QString &tableUuid)
{
    const auto &reservations = _db.reservationsLocales();
    // The dates are YYYY-MM-DD texts, so text order is calendar order.
    const QString aujourdhui = _horloge().toLocalTime().date().toString(Qt::ISODate);
    return _db.premier(reservations,
                       {.condition = reservations.tableUuid().egal(tableUuid)
                            && reservations.statut().dans(std::vector<QString>{RestoReservationsPaiements::enAttente,
                                                                              RestoReservationsPaiements::confirmee})
                            && reservations.dateReservation().superieurOuEgal(aujourdhui),
                        .ordre = {reservations.dateReservation().croissant(),
                                  reservations.heureReservation().croissant()}});
}

bool RestoService::_serviceExiste()
{
    const auto &tables = _db.tablesRestoLocales();
    return _db.premier(tables, {.condition = tables.type().egal(QString(Etats::service))}).has_value();
}

// Refuses a number held by another table. sauf is the uuid of the table being edited; with none,
// the comparison differs for every row, so any match is refused, which is what creation needs.
void RestoService::_numeroLibre(const QString &numero, const std::optional<QString> &sauf)
{
    const auto &tables = _db.tablesRestoLocales();
    for (const TableRestoLocale &table : _db.selectionner(tables, {.condition = tables.numeroTable().egal(numero)})) {
        if (table.uuid() != sauf)
            throw GestionException(QStringLiteral("numero_table_utilise"),
                                   QStringLiteral("Ce numéro de table est déjà utilisé."));
    }
}

// Checks run from the cheapest to those that query the database, and all of them come before
// _operer, so a refused creation leaves no row behind. The number is compared and stored in its
// trimmed form: " 12 " collides with an existing "12".
QString RestoService::creerTable(const QString &numero, const std::optional<QString> &nom, qint64 capacite,
                                 const std::optional<QString> &zone, bool tableService)
{
    _exiger({droits::tables_create});
    const QString numeroNettoye = numero.trimmed();
    if (numeroNettoye.isEmpty())
        throw numeroRequis();
    if (numeroNettoye.size() > longueurNumero)
        throw GestionException(QStringLiteral("numero_trop_long"),
                               QStringLiteral("Le numéro est trop long (50 caractères)."));
    if (capacite < 1)
        throw capaciteInvalide();
    _numeroLibre(numeroNettoye, std::nullopt);
    // A second service table stays standard, without a word to the user.
    const bool service = tableService && !_serviceExiste();
    // Cleaned once here so that the payload and the local row carry the same name and zone.
    const auto nomNettoye = _nul(nom);
    const auto zoneNettoyee = _nul(zone);

    // Drawn before the write because the payload, the inserted row, the snapshot and the returned
    // value must all name the same table.
    const QString uuid = _uuid();
    // The flag as stored: the server must not make a second service table.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"numero_table", numeroNettoye.toStdString()},
                          {"nom", texteJson(nomNettoye)},
                          {"capacite_table", capacite},
                          {"zone", texteJson(zoneNettoyee)},
                          {"ordre", nullptr},
                          {"est_table_service", service}};
    const auto &tables = _db.tablesRestoLocales();
    _operer(
        [&] {
            // The type and the protection flag are set from the same value and must stay in step:
            // refusSuppression reads the flag, while _serviceExiste reads the type. The table
            // starts without a rank, so observerTables lists it ahead of the ranked ones.
            _db.inserer(tables, TablesRestoLocalesCompanion::insert(
                                    uuid, numeroNettoye,
                                    {.nom = nomNettoye,
                                     .capacite = capacite,
                                     .zone = zoneNettoyee,
                                     .ordre = std::optional<qint64>(),
                                     .type = QString(service ? Etats::service : Etats::standard),
                                     .estProtegee = service}));
        },
        [&] { return std::vector<Json>{_snap(tables, uuid, std::nullopt)}; }, payload, types_operation::table_creer);
    return uuid;
}

// Works in three stages: each field is resolved to its final value, taken from champs or else from
// the stored row; the final values are compared with the row to build the payload; then the row is
// written. Validation therefore applies to the final values, whether or not the caller sent them.
void RestoService::modifierTable(const QString &uuid, const Json &champs)
{
    _exiger({droits::tables_edit});
    const TableRestoLocale table = _tableExigee(uuid);
    if (!champs.is_object())
        throw GestionException(QStringLiteral("payload_invalide"), QStringLiteral("Modification illisible."));
    exigerChampsModifiables(champs, {QStringLiteral("numero_table"), QStringLiteral("nom"),
                                     QStringLiteral("capacite_table"), QStringLiteral("zone"), QStringLiteral("ordre"),
                                     QStringLiteral("est_table_service")});

    // An absent key gives none and keeps the stored number; a text of spaces only passes this step
    // and is caught by the empty check after trimming.
    const auto numeroDonne = texteChange(champs, "numero_table", numeroRequis());
    const QString numero = numeroDonne ? numeroDonne->trimmed() : table.numeroTable();
    if (numero.isEmpty())
        throw numeroRequis();
    // The table's own uuid is left out of the search, otherwise sending its current number back
    // would be refused as already used.
    _numeroLibre(numero, uuid);
    const qint64 capacite = entierChange(champs, "capacite_table", capaciteInvalide()).value_or(table.capacite());
    if (capacite < 1)
        throw capaciteInvalide();
    // None is a valid rank here, meaning unranked, so value_or cannot be used as for the capacity:
    // it would bring the old rank back when the caller clears it. The presence of the key decides
    // instead.
    const std::optional<qint64> ordre =
        champs.contains("ordre") ? entierChange(champs, "ordre", ordreInvalide()) : table.ordre();
    if (ordre && *ordre < 0)
        throw ordreInvalide();
    // The result has two levels: an outer none means the key was not sent and the current text
    // stays, while an inner none means the text is to be cleared.
    const auto texteFinal = [&](const char *cle, const std::optional<QString> &actuel) {
        const auto donne = texteOuNulChange(champs, cle, valeurInvalide(cle));
        return donne ? _nul(*donne) : actuel;
    };
    const std::optional<QString> nom = texteFinal("nom", table.nom());
    const std::optional<QString> zone = texteFinal("zone", table.zone());

    const bool estService = table.type() == Etats::service;
    bool service = estService;
    // Asking for the flag while another table holds it leaves this one standard without an error;
    // a table that already has it keeps it. Any value other than true removes the flag.
    if (champs.contains("est_table_service")) {
        if (champs.at("est_table_service") == true) {
            if (!estService && !_serviceExiste())
                service = true;
        } else {
            service = false;
        }
    }

    // Filled by comparison with the row and not by copying champs. With a stored capacity of 4,
    // sending capacity 4 and a new name gives a payload with the name alone.
    Json modifies = Json::object();
    if (numero != table.numeroTable())
        modifies["numero_table"] = numero.toStdString();
    if (nom != table.nom())
        modifies["nom"] = texteJson(nom);
    if (capacite != table.capacite())
        modifies["capacite_table"] = capacite;
    if (zone != table.zone())
        modifies["zone"] = texteJson(zone);
    if (ordre != table.ordre())
        modifies["ordre"] = entierJson(ordre);
    if (service != estService)
        modifies["est_table_service"] = service;
    // Reached when the values sent equal the stored ones, and also when the only request was a
    // service flag that could not be granted.
    if (modifies.empty())
        return;

    const auto &tables = _db.tablesRestoLocales();
    _operer(
        [&] {
            // The local row receives every final value, unchanged ones included, while the payload
            // carries only the differences. Type and protection flag again move together.
            _db.mettreAJour(tables,
                            TablesRestoLocalesCompanion{.numeroTable = numero,
                                                        .nom = nom,
                                                        .capacite = capacite,
                                                        .zone = zone,
                                                        .ordre = ordre,
                                                        .type = QString(service ? Etats::service : Etats::standard),
                                                        .estProtegee = service},
                            tables.uuid().egal(uuid));
        },
        [&] { return std::vector<Json>{_snapTable(table)}; },
        {{"uuid", uuid.toStdString()}, {"champs", modifies}}, types_operation::table_modifier);
}

// Gives the message of the first obstacle met, so the order decides what the user reads: an
// occupied table with an active order is reported as occupied. The tests on the row itself come
// first, and the two that query the database run only when those pass.
std::optional<QString> RestoService::refusSuppression(const TableRestoLocale &table)
{
    if (table.estProtegee())
        return QStringLiteral("« ") + libelleTable(table)
            + QStringLiteral(" » est désignée comme table service : elle ne peut pas être supprimée tant que cette "
                             "désignation est active.");
    if (table.statut() == Etats::occupee)
        return QStringLiteral(
            "Impossible de supprimer une table actuellement occupée. Veuillez d'abord libérer la table.");
    if (table.fusionneeAvecUuid())
        return QStringLiteral("Cette table est actuellement fusionnée avec une autre. Séparez-la d'abord.");
    if (Etats::estPrincipale(_db.tablesRestoLocales(), table.uuid()))
        return QStringLiteral(
            "Cette table est la table principale d'une fusion en cours. Séparez les tables fusionnées d'abord.");
    if (commandeActiveDeTable(table.uuid()))
        return QStringLiteral("Une commande est en cours sur cette table. Veuillez d'abord la clôturer.");
    return std::nullopt;
}

// Asks refusSuppression again on a freshly read row, since the table may have changed after a page
// last showed it as deletable.
void RestoService::supprimerTable(const QString &uuid)
{
    _exiger({droits::tables_delete});
    const TableRestoLocale table = _tableExigee(uuid);
    if (const auto refus = refusSuppression(table))
        throw GestionException(QStringLiteral("suppression_impossible"), *refus);
    const auto &tables = _db.tablesRestoLocales();
    _operer([&] { _db.supprimer(tables, tables.uuid().egal(uuid)); },
            [&] { return std::vector<Json>{_snapTable(table)}; },
            {{"uuid", uuid.toStdString()}}, types_operation::table_supprimer);
}

void RestoService::changerStatutTable(const QString &uuid, const QString &statut)
{
    _exiger({droits::tables_edit, droits::resto_caisse_operation});
    if (!Etats::reglableALaMain(statut))
        throw GestionException(QStringLiteral("statut_invalide"), QStringLiteral("Statut invalide."));
    const TableRestoLocale table = _tableExigee(uuid);
    // Tested before the bookings, so asking for the state the table already has succeeds quietly
    // even when a booking is coming.
    if (table.statut() == statut)
        return;
    if (_reservationAVenir(uuid))
        throw GestionException(QStringLiteral("reservation_active"),
                               QStringLiteral("Cette table a une réservation active : gérez-la depuis les réservations."));
    const auto &tables = _db.tablesRestoLocales();
    _operer([&] { _db.mettreAJour(tables, Etats::changementManuel(statut), tables.uuid().egal(uuid)); },
            [&] { return std::vector<Json>{_snapTable(table)}; },
            {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}}, types_operation::table_statut);
}

// Every secondary is checked before _operer is called, so one table that is missing or not free
// refuses the whole merge and none is linked.
void RestoService::fusionner(const QString &principaleUuid, const QStringList &uuids)
{
    _exiger({droits::resto_tables_fusionner});
    _tableExigee(principaleUuid);
    std::vector<QString> secondaires;
    // Seeding the set with the principal drops it like any repeat. For principal A and the list B,
    // A, B, C, the secondaries are B then C.
    QSet<QString> vues{principaleUuid};
    for (const QString &uuid : uuids) {
        if (!vues.contains(uuid)) {
            vues.insert(uuid);
            secondaires.push_back(uuid);
        }
    }
    // Tested after the filtering, so a list naming only the principal is refused like an empty
    // one.
    if (secondaires.empty())
        throw GestionException(QStringLiteral("payload_invalide"),
                               QStringLiteral("Sélectionnez au moins une autre table à fusionner."));
    std::vector<TableRestoLocale> avant;
    Json liste = Json::array();
    for (const QString &uuid : secondaires) {
        auto table = _table(uuid);
        if (!table)
            throw GestionException(QStringLiteral("introuvable"),
                                   QStringLiteral("Une des tables sélectionnées est introuvable."));
        if (table->statut() != Etats::libre)
            throw GestionException(QStringLiteral("table_non_libre"),
                                   QStringLiteral("La table ") + table->numeroTable()
                                       + QStringLiteral(" n'est pas libre et ne peut pas être fusionnée."));
        // The row is moved out last, once its state and number have been read. It is kept as it
        // was before the merge, for the snapshot.
        avant.push_back(std::move(*table));
        liste.push_back(uuid.toStdString());
    }
    const auto &tables = _db.tablesRestoLocales();
    _operer([&] { Etats::fusionner(tables, principaleUuid, secondaires); },
            [&] {
                std::vector<Json> entrees;
                for (const TableRestoLocale &table : avant)
                    entrees.push_back(_snapTable(table));
                return entrees;
            },
            {{"principale_uuid", principaleUuid.toStdString()}, {"secondaires", liste}},
            types_operation::tables_fusionner);
}

void RestoService::separer(const QString &principaleUuid)
{
    _exiger({droits::resto_tables_fusionner});
    _tableExigee(principaleUuid);
    const auto &tables = _db.tablesRestoLocales();
    // Read before the write because these rows serve twice: an empty result refuses the call, and
    // the others give the snapshot their state while still linked.
    const auto liees = _db.selectionner(tables, {.condition = tables.fusionneeAvecUuid().egal(principaleUuid)});
    if (liees.empty())
        throw GestionException(QStringLiteral("aucune_fusion"), QStringLiteral("Cette table n'a aucune table fusionnée."));
    _operer([&] { Etats::separer(tables, principaleUuid); },
            [&] {
                std::vector<Json> entrees;
                for (const TableRestoLocale &table : liees)
                    entrees.push_back(_snapTable(table));
                return entrees;
            },
            {{"principale_uuid", principaleUuid.toStdString()}}, types_operation::tables_separer);
}

// With text comparison, two unranked tables "2" and "10" come out as "10" then "2". The caller
// owns the returned request.
std::unique_ptr<RequeteSurveillee>
RestoService::observerTables(std::function<void(const std::vector<TableRestoLocale> &)> ecouteur)
{
    const auto &tables = _db.tablesRestoLocales();
    // SQL puts the unranked first and compares the numbers as text.
    return _db.surveiller(tables, {.ordre = {tables.ordre().croissant(), tables.numeroTable().croissant()}},
                          std::move(ecouteur));
}

QString RestoService::libelleTable(const TableRestoLocale &table)
{
    QString libelle = QStringLiteral("Table ") + table.numeroTable();
    // An empty name counts as none; otherwise the label would end with a dangling dash.
    if (table.nom() && !table.nom()->isEmpty())
        libelle += QStringLiteral(" - ") + *table.nom();
    return libelle;
}

// No order is requested, so if several orders matched, which one comes back is not fixed.
// refusSuppression relies only on whether there is one.
std::optional<CommandeRestoLocale> RestoService::commandeActiveDeTable(const QString &tableUuid)
{
    const auto &commandes = _db.commandesRestoLocales();
    return _db.premier(commandes, {.condition = commandes.tableUuid().egal(tableUuid)
                                       && commandes.statut().dans(std::vector<QString>{
                                           RestoCommandesEtats::encours, RestoCommandesEtats::attente})});
}
