#include "resto/resto_service.h"

#include "data/resto/resto_commandes_etats.h"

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
    if (table.nom() && !table.nom()->isEmpty())
        libelle += QStringLiteral(" - ") + *table.nom();
    return libelle;
}

std::optional<CommandeRestoLocale> RestoService::commandeActiveDeTable(const QString &tableUuid)
{
    const auto &commandes = _db.commandesRestoLocales();
    return _db.premier(commandes, {.condition = commandes.tableUuid().egal(tableUuid)
                                       && commandes.statut().dans(std::vector<QString>{
                                           RestoCommandesEtats::encours, RestoCommandesEtats::attente})});
}
