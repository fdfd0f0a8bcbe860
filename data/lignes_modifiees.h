#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The rowids that one commit wrote, table by table. A table whose rows are
// not known (too many to keep, or written in a way the engine does not
// report row by row) holds no set: whoever reads it starts again from the
// table.
class LignesModifiees
{
public:
    // Past this many rows in one table, keeping them costs more than reading
    // the table again.
    static constexpr qsizetype maximumParTable = 1000;

    void ajouter(const QString &table, qint64 rowid);
    void marquerInconnues(const QString &table);
    void unir(const LignesModifiees &autres);
    bool estVide() const { return _lignes.isEmpty(); }

    // The rowids written in that table, or nullptr when they are not known;
    // an empty set when the table was written without any row changing.
    const QSet<qint64> *de(const QString &table) const;

private:
    struct Table
    {
        QSet<qint64> rowids;
        bool inconnues = false;
    };
    QHash<QString, Table> _lignes;
};
