#include "resto/resto_service.h"

#include "caisse/caisse_service.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"

RestoService::RestoService(AppDatabase &db, CaisseService &caisse, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _caisse(caisse)
{
}

void RestoService::_operer(const std::function<void()> &changement, const Instantanes &instantanes,
                           const Json &payload, TypeOperation type)
{
    // The base's own transaction nests in this one, so the snapshot is read
    // under the same lock as the change.
    _db.transaction([&] { ServiceLocal::_operer(type, payload, instantanes(), changement); });
}

RestoService::Json RestoService::_snapCommande(const QString &commandeUuid)
{
    return _snap(_db.commandesRestoLocales(), commandeUuid, _commandeOuNull(commandeUuid));
}

RestoService::Json RestoService::_snapTable(const TableRestoLocale &table)
{
    return _snap(_db.tablesRestoLocales(), table.uuid(), std::optional(table));
}

RestoService::Json RestoService::_snapLigne(const CommandeRestoLigneLocale &ligne)
{
    return _snap(_db.commandeRestoLignesLocales(), ligne.uuid(), std::optional(ligne));
}

std::optional<QString> RestoService::_nul(const std::optional<QString> &texte)
{
    return texteNettoye(texte);
}

std::optional<TableRestoLocale> RestoService::_table(const QString &uuid)
{
    return _db.tablesRestoLocales().trouver(uuid);
}

TableRestoLocale RestoService::_tableExigee(const QString &uuid)
{
    auto table = _table(uuid);
    if (!table)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Table introuvable."));
    return std::move(*table);
}

std::optional<CommandeRestoLocale> RestoService::_commandeOuNull(const QString &uuid)
{
    return _db.commandesRestoLocales().trouver(uuid);
}

CommandeRestoLocale RestoService::_commande(const QString &uuid)
{
    auto commande = _commandeOuNull(uuid);
    if (!commande)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Commande introuvable."));
    return std::move(*commande);
}

void RestoService::_statutTable(const std::optional<QString> &tableUuid, const QString &statut)
{
    if (!tableUuid)
        return;
    const auto &tables = _db.tablesRestoLocales();
    _db.mettreAJour(tables, TablesRestoLocalesCompanion{.statut = statut}, tables.uuid().egal(*tableUuid));
}
