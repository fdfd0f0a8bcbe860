/*
 * Loads both tables into hashes keyed by uuid, so naming a row of a list costs one lookup and no
 * query; a name changed after lire() shows only in a new instance.
 */
#include "tresorerie/noms_caisses.h"

#include "data/app_database.h"
#include "tresorerie/natures_tresorerie.h"

NomsCaisses NomsCaisses::lire(AppDatabase &db)
{
    NomsCaisses noms;
    for (const CoffreLocal &coffre : db.selectionner(db.coffresLocaux()))
        noms._coffres.insert(coffre.uuid(), coffre.nom());
    for (const CompteTresorerieLocal &compte : db.selectionner(db.comptesTresorerieLocaux()))
        noms._comptes.insert(compte.uuid(), compte.nom());
    return noms;
}

QString NomsCaisses::nom(const QString &nature, const std::optional<QString> &uuid) const
{
    const QHash<QString, QString> &noms = nature == natures_tresorerie::coffre ? _coffres : _comptes;
    // No uuid and an unknown uuid both end at the dash.
    if (uuid) {
        const auto trouve = noms.constFind(*uuid);
        if (trouve != noms.cend())
            return *trouve;
    }
    return natures_tresorerie::sansNom();
}
