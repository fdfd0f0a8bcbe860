#include "resto/resto_service.h"

#include "gestion/gestion_exception.h"

std::optional<CommandeRestoLigneLocale> RestoService::_ligneOuNull(const QString &uuid)
{
    return _db.commandeRestoLignesLocales().trouver(uuid);
}

CommandeRestoLigneLocale RestoService::_ligne(const QString &uuid)
{
    auto ligne = _ligneOuNull(uuid);
    if (!ligne)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Article introuvable."));
    return std::move(*ligne);
}

std::vector<CommandeRestoLigneLocale> RestoService::lignes(const QString &commandeUuid)
{
    const auto &lignes = _db.commandeRestoLignesLocales();
    return _db.selectionner(lignes, {.condition = lignes.commandeUuid().egal(commandeUuid)});
}
