/*
 * Gathers written rowids per table until a table becomes unknown, a state that no later call
 * undoes, so merging in either order cannot bring back a partial set.
 */
#include "data/lignes_modifiees.h"

void LignesModifiees::ajouter(const QString &table, qint64 rowid)
{
    Table &lignes = _lignes[table];
    if (lignes.inconnues)
        return;
    lignes.rowids.insert(rowid);
    // Duplicates do not count: the 1001st distinct rowid tips the table over and drops the set.
    if (lignes.rowids.size() > maximumParTable)
        marquerInconnues(table);
}

void LignesModifiees::marquerInconnues(const QString &table)
{
    Table &lignes = _lignes[table];
    lignes.inconnues = true;
    lignes.rowids = {};
}

void LignesModifiees::unir(const LignesModifiees &autres)
{
    for (auto it = autres._lignes.cbegin(); it != autres._lignes.cend(); ++it) {
        if (it->inconnues) {
            marquerInconnues(it.key());
            continue;
        }
        for (const qint64 rowid : it->rowids)
            ajouter(it.key(), rowid);
    }
}

const QSet<qint64> *LignesModifiees::de(const QString &table) const
{
    // Static, so that the returned pointer outlives the call.
    static const QSet<qint64> aucune;
    const auto trouve = _lignes.constFind(table);
    if (trouve == _lignes.cend())
        return &aucune;
    return trouve->inconnues ? nullptr : &trouve->rowids;
}
