/*
 * Ties five server table names to the local table and the nature under which their rows are kept.
 * The five share two local tables, so an entry needs both values to find its rows. An entry
 * obtained from de can then delete them with effacer.
 */
#include "data/tresorerie/tresorerie_nature.h"

#include "data/base_de_donnees.h"

const std::vector<TresorerieNature> &TresorerieNature::toutes()
{
    static const QString mouvements = QStringLiteral("mouvements_tresorerie_locaux");
    static const QString operations = QStringLiteral("operations_tresorerie_attente_locales");
    static const std::vector<TresorerieNature> liste{
        {QStringLiteral("mouvements_coffre"), mouvements, QStringLiteral("coffre")},
        {QStringLiteral("mouvements_guichet"), mouvements, QStringLiteral("guichet")},
        {QStringLiteral("mouvements_compte"), mouvements, QStringLiteral("compte")},
        {QStringLiteral("operations_coffre_en_attente"), operations, QStringLiteral("coffre")},
        {QStringLiteral("operations_compte_en_attente"), operations, QStringLiteral("compte")},
    };
    return liste;
}

std::optional<TresorerieNature> TresorerieNature::de(const QString &tableServeur)
{
    for (const auto &entree : toutes()) {
        // The match is exact and case-sensitive, and the entry is returned as a copy.
        if (entree.tableServeur == tableServeur)
            return entree;
    }
    return std::nullopt;
}

int TresorerieNature::effacer(BaseDeDonnees &base) const
{
    // A placeholder cannot stand for a table name, so the name is quoted into the SQL and only
    // nature is bound. Without the filter, clearing coffre would also remove the compte rows of
    // the same table.
    return base.executerSql(QStringLiteral("DELETE FROM %1 WHERE nature = ?").arg(guillemetsSql(tableLocale)), {nature},
                            {tableLocale});
}
