/*
 * Checks and applies changes to the dining room's tables, and builds their labels and the sorted
 * live list. The writing methods take the same path: exiger tests the rights, the input and the
 * stored rows are checked, then operer receives an operation type, a JSON payload, a function
 * giving row snapshots and a function doing the local write. Refusals raised here come before
 * operer, so a refused call hands it nothing. Creation and modification share the tests on the
 * number and on the service table, while deletion and its advance message share one list of
 * reasons. No row is kept between calls.
 */
#include "resto/tables_resto.h"

#include "data/instantane_annulation.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/champs_modifiables.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "resto/lectures_resto.h"
#include "resto/refus_resto.h"

#include <QSet>

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoTablesEtats;

constexpr int longueurNumero = 50;

// An absent value becomes a JSON null, so a rank that was cleared is still sent under its key and
// can be told from a rank left unchanged.
Json entierJson(const std::optional<qint64> &valeur)
{
    return valeur ? Json(*valeur) : Json();
}

} // namespace

// Both arguments are held by reference, and the database is the one the context gives, so the
// context and the readings must outlive this object.
TablesResto::TablesResto(const ContexteLocal &contexte, const LecturesResto &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

// Looks at the stored type and not at the protection flag. Any service table counts, including the
// one being edited, so a caller that edits must first test whether its own table is the service
// one.
bool TablesResto::_serviceExiste() const
{
    const auto &tables = _db.tablesRestoLocales();
    return _db.premier(tables, {.condition = tables.type().egal(QString(Etats::service))}).has_value();
}

void TablesResto::_numeroLibre(const QString &numero, const std::optional<QString> &sauf) const
{
    const auto &tables = _db.tablesRestoLocales();
    // With sauf empty, as on creation, the comparison is true for every row found, so any table
    // with this number refuses it. With sauf set, the table being edited may keep its own number.
    for (const TableRestoLocale &table : _db.selectionner(tables, {.condition = tables.numeroTable().egal(numero)})) {
        if (table.uuid() != sauf)
            throw refusResto(RefusResto::numeroTableUtilise);
    }
}

QString TablesResto::creer(const QString &numero, const std::optional<QString> &nom, qint64 capacite,
                           const std::optional<QString> &zone, bool tableService)
{
    _contexte.exiger({droits::tables_create});
    // Trimming comes before the tests, so that a number made of spaces counts as empty and " 12 "
    // collides with a stored "12".
    const QString numeroNettoye = numero.trimmed();
    if (numeroNettoye.isEmpty())
        throw refusResto(RefusResto::numeroRequis);
    // The length is counted in QString units after trimming: 50 pass, 51 are refused.
    if (numeroNettoye.size() > longueurNumero)
        throw refusResto(RefusResto::numeroTropLong);
    if (capacite < 1)
        throw refusResto(RefusResto::capaciteInvalide);
    _numeroLibre(numeroNettoye, std::nullopt);
    // A second service table stays standard, without a word to the user.
    const bool service = tableService && !_serviceExiste();
    const auto nomNettoye = texteNettoye(nom);
    const auto zoneNettoyee = texteNettoye(zone);

    // The identifier is drawn before the operation because the payload, the snapshot and the
    // inserted row must all carry the same one.
    const QString uuid = _contexte.nouvelUuid();
    // The flag as stored: the server must not make a second service table.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"numero_table", numeroNettoye.toStdString()},
                          {"nom", jsonTexte(nomNettoye)},
                          {"capacite_table", capacite},
                          {"zone", jsonTexte(zoneNettoyee)},
                          {"ordre", nullptr},
                          {"est_table_service", service}};
    const auto &tables = _db.tablesRestoLocales();
    _contexte.operer(
        types_operation::table_creer, payload,
        [&] { return std::vector<Json>{InstantaneAnnulation::entree(tables, uuid, std::nullopt)}; },
        [&] {
            // Type and protection come from the same flag. They must stay in step, since
            // _serviceExiste reads the type while _raisonSuppression reads the protection.
            _db.inserer(tables, TablesRestoLocalesCompanion::insert(
                                    uuid, numeroNettoye,
                                    {.nom = nomNettoye,
                                     .capacite = capacite,
                                     .zone = zoneNettoyee,
                                     .ordre = std::optional<qint64>(),
                                     .type = QString(service ? Etats::service : Etats::standard),
                                     .estProtegee = service}));
        });
    return uuid;
}

// Builds the whole final state from the stored row and the partial change: a key that is missing
// keeps the stored value. Nothing is written here, so a refusal midway leaves the row as it was.
TablesResto::Champs TablesResto::_champsApres(const TableRestoLocale &table, const Json &champs) const
{
    Champs apres;
    const auto numeroDonne = texteChange(champs, "numero_table", refusResto(RefusResto::numeroRequis));
    apres.numero = numeroDonne ? numeroDonne->trimmed() : table.numeroTable();
    if (apres.numero.isEmpty())
        throw refusResto(RefusResto::numeroRequis);
    // This runs even when the number is not part of the change, hence the table's own uuid as the
    // exception.
    _numeroLibre(apres.numero, table.uuid());
    apres.capacite =
        entierChange(champs, "capacite_table", refusResto(RefusResto::capaciteInvalide)).value_or(table.capacite());
    if (apres.capacite < 1)
        throw refusResto(RefusResto::capaciteInvalide);
    // The key's presence is tested first because an empty result has a meaning here: a missing key
    // keeps the stored rank, while a key that is present may leave the table without one.
    apres.ordre =
        champs.contains("ordre") ? entierChange(champs, "ordre", refusResto(RefusResto::ordreInvalide)) : table.ordre();
    if (apres.ordre && *apres.ordre < 0)
        throw refusResto(RefusResto::ordreInvalide);
    // There are two levels of absence: an empty donne means the key was not given and the current
    // text stays, while a given value is cleaned and may end as no text at all.
    const auto texteFinal = [&](const char *cle, const std::optional<QString> &actuel) {
        const auto donne = texteOuNulChange(champs, cle, refusResto(RefusResto::valeurInvalide, {QLatin1String(cle)}));
        return donne ? texteNettoye(*donne) : actuel;
    };
    apres.nom = texteFinal("nom", table.nom());
    apres.zone = texteFinal("zone", table.zone());

    const bool estService = table.type() == Etats::service;
    apres.service = estService;
    if (champs.contains("est_table_service")) {
        // Asking for the flag takes effect only if no service table exists; a table that already
        // has it keeps it. Any value other than true removes it, null included.
        if (champs.at("est_table_service") == true) {
            if (!estService && !_serviceExiste())
                apres.service = true;
        } else {
            apres.service = false;
        }
    }
    return apres;
}

// Compares the final state with the stored row, not with the request, so a field sent with its
// current value drops out. With a capacity of 4 stored, {"capacite_table": 4, "nom": "Bar"} on an
// unnamed table gives only "nom".
TablesResto::Json TablesResto::_modifies(const TableRestoLocale &table, const Champs &apres)
{
    Json modifies = Json::object();
    if (apres.numero != table.numeroTable())
        modifies["numero_table"] = apres.numero.toStdString();
    if (apres.nom != table.nom())
        modifies["nom"] = jsonTexte(apres.nom);
    if (apres.capacite != table.capacite())
        modifies["capacite_table"] = apres.capacite;
    if (apres.zone != table.zone())
        modifies["zone"] = jsonTexte(apres.zone);
    if (apres.ordre != table.ordre())
        modifies["ordre"] = entierJson(apres.ordre);
    if (apres.service != (table.type() == Etats::service))
        modifies["est_table_service"] = apres.service;
    return modifies;
}

void TablesResto::modifier(const QString &uuid, const Json &champs)
{
    _contexte.exiger({droits::tables_edit});
    const TableRestoLocale table = _lectures.tableExistante(uuid);
    if (!champs.is_object())
        throw refusResto(RefusResto::modificationIllisible);
    exigerChampsModifiables(champs, {QStringLiteral("numero_table"), QStringLiteral("nom"),
                                     QStringLiteral("capacite_table"), QStringLiteral("zone"), QStringLiteral("ordre"),
                                     QStringLiteral("est_table_service")});
    const Champs apres = _champsApres(table, champs);
    const Json modifies = _modifies(table, apres);
    // Also reached when the only request was to become the service table while another one holds
    // that role: _champsApres leaves the flag false, nothing differs and the call ends without an
    // error.
    if (modifies.empty())
        return;

    const auto &tables = _db.tablesRestoLocales();
    _contexte.operer(
        types_operation::table_modifier, {{"uuid", uuid.toStdString()}, {"champs", modifies}},
        [&] { return std::vector<Json>{_lectures.snapTable(table)}; },
        [&] {
            // The local write sets all the fields, unlike the payload. Those that did not change
            // carry the value read from the row, so writing them again alters nothing.
            _db.mettreAJour(tables,
                            TablesRestoLocalesCompanion{.numeroTable = apres.numero,
                                                        .nom = apres.nom,
                                                        .capacite = apres.capacite,
                                                        .zone = apres.zone,
                                                        .ordre = apres.ordre,
                                                        .type = QString(apres.service ? Etats::service : Etats::standard),
                                                        .estProtegee = apres.service},
                            tables.uuid().egal(uuid));
        });
}

// The first reason that applies wins, so a protected table that is also occupied is reported as
// the service table. The tests that need only the row come before those that query other data.
std::optional<RefusResto> TablesResto::_raisonSuppression(const TableRestoLocale &table) const
{
    if (table.estProtegee())
        return RefusResto::suppressionTableService;
    if (table.statut() == Etats::occupee)
        return RefusResto::suppressionTableOccupee;
    if (table.fusionneeAvecUuid())
        return RefusResto::suppressionTableFusionnee;
    if (Etats::estPrincipale(_db.tablesRestoLocales(), table.uuid()))
        return RefusResto::suppressionTablePrincipale;
    if (_lectures.commandeActiveDeTable(table.uuid()))
        return RefusResto::suppressionCommandeEnCours;
    return std::nullopt;
}

// Gives in advance the message supprimer would throw for the same state. It reads the database
// afresh, so supprimer still does its own check.
std::optional<QString> TablesResto::refusSuppression(const TableRestoLocale &table) const
{
    const auto raison = _raisonSuppression(table);
    if (!raison)
        return std::nullopt;
    return refusResto(*raison, {libelle(table)}).message();
}

void TablesResto::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::tables_delete});
    const TableRestoLocale table = _lectures.tableExistante(uuid);
    if (const auto raison = _raisonSuppression(table))
        throw refusResto(*raison, {libelle(table)});
    const auto &tables = _db.tablesRestoLocales();
    _contexte.operer(
        types_operation::table_supprimer, {{"uuid", uuid.toStdString()}},
        [&] { return std::vector<Json>{_lectures.snapTable(table)}; },
        [&] { _db.supprimer(tables, tables.uuid().egal(uuid)); });
}

void TablesResto::changerStatut(const QString &uuid, const QString &statut)
{
    _contexte.exiger({droits::tables_edit, droits::resto_caisse_operation});
    if (!Etats::reglableALaMain(statut))
        throw refusResto(RefusResto::statutInvalide);
    const TableRestoLocale table = _lectures.tableExistante(uuid);
    // Placed before the reservation test, so asking for the status the table already has does
    // nothing, even when a reservation is coming.
    if (table.statut() == statut)
        return;
    if (_lectures.reservationAVenir(uuid))
        throw refusResto(RefusResto::reservationActive);
    const auto &tables = _db.tablesRestoLocales();
    _contexte.operer(
        types_operation::table_statut, {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}},
        [&] { return std::vector<Json>{_lectures.snapTable(table)}; },
        [&] { _db.mettreAJour(tables, Etats::changementManuel(statut), tables.uuid().egal(uuid)); });
}

void TablesResto::fusionner(const QString &principaleUuid, const QStringList &uuids)
{
    _contexte.exiger({droits::resto_tables_fusionner});
    _lectures.tableExistante(principaleUuid);
    std::vector<QString> secondaires;
    // Starting the set with the main table drops it from the list along with the duplicates: for
    // main A and the list B, A, B, C, the secondaries are B and C, in the order given.
    QSet<QString> vues{principaleUuid};
    for (const QString &uuid : uuids) {
        if (!vues.contains(uuid)) {
            vues.insert(uuid);
            secondaires.push_back(uuid);
        }
    }
    if (secondaires.empty())
        throw refusResto(RefusResto::fusionSansTable);
    std::vector<TableRestoLocale> avant;
    Json liste = Json::array();
    // One missing or non-free table refuses the whole merge. The rows read here are kept in avant,
    // so that the snapshots show the state before the merge.
    for (const QString &uuid : secondaires) {
        auto table = _lectures.table(uuid);
        if (!table)
            throw refusResto(RefusResto::tableFusionIntrouvable);
        if (table->statut() != Etats::libre)
            throw refusResto(RefusResto::tableNonLibre, {table->numeroTable()});
        avant.push_back(std::move(*table));
        liste.push_back(uuid.toStdString());
    }
    const auto &tables = _db.tablesRestoLocales();
    _contexte.operer(
        types_operation::tables_fusionner,
        {{"principale_uuid", principaleUuid.toStdString()}, {"secondaires", liste}},
        [&] {
            std::vector<Json> entrees;
            for (const TableRestoLocale &table : avant)
                entrees.push_back(_lectures.snapTable(table));
            return entrees;
        },
        [&] { Etats::fusionner(tables, principaleUuid, secondaires); });
}

void TablesResto::separer(const QString &principaleUuid)
{
    _contexte.exiger({droits::resto_tables_fusionner});
    _lectures.tableExistante(principaleUuid);
    const auto &tables = _db.tablesRestoLocales();
    // The linked rows are read before the split, both to refuse a table with no merge and to
    // supply the snapshots, as the link used to find them is what the merge set.
    const auto liees = _db.selectionner(tables, {.condition = tables.fusionneeAvecUuid().egal(principaleUuid)});
    if (liees.empty())
        throw refusResto(RefusResto::aucuneFusion);
    _contexte.operer(
        types_operation::tables_separer, {{"principale_uuid", principaleUuid.toStdString()}},
        [&] {
            std::vector<Json> entrees;
            for (const TableRestoLocale &table : liees)
                entrees.push_back(_lectures.snapTable(table));
            return entrees;
        },
        [&] { Etats::separer(tables, principaleUuid); });
}

std::unique_ptr<RequeteSurveillee>
TablesResto::observer(std::function<void(const std::vector<TableRestoLocale> &)> ecouteur)
{
    const auto &tables = _db.tablesRestoLocales();
    // SQL puts the unranked first and compares the numbers as text.
    return _db.surveiller(tables, {.ordre = {tables.ordre().croissant(), tables.numeroTable().croissant()}},
                          std::move(ecouteur));
}

// Number 12 named Bar gives "Table 12 - Bar"; with no name or an empty one, just "Table 12".
QString TablesResto::libelle(const TableRestoLocale &table)
{
    QString libelle = QStringLiteral("Table ") + table.numeroTable();
    if (table.nom() && !table.nom()->isEmpty())
        libelle += QStringLiteral(" - ") + *table.nom();
    return libelle;
}
