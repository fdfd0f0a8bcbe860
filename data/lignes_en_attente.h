#pragma once

#include <QSet>
#include <QString>

class AppDatabase;

// The rows that the operations still waiting for the server ("en_attente",
// "a_reessayer") write, other than sales and till sessions: each
// operation's own record (the "uuid" of its payload) and the rows of its
// undo snapshot, with the natural keys those rows hold. A record the
// payload only names (the product of a document line, a parent) is not
// written by the operation and stays out, so that its server changes still
// arrive. Read again at every call.
class LignesEnAttente
{
public:
    static LignesEnAttente lire(AppDatabase &base);

    const QSet<QString> &uuids() const { return _uuids; }
    bool contient(const QString &uuid) const { return _uuids.contains(uuid); }
    // Whether a pending operation writes the row that holds this natural key
    // of the table (see ClesNaturelles): a server row for the same key must
    // not replace it.
    bool cleNaturelleEnAttente(const QString &table, const QString &cle) const;

private:
    void _ajouterCleNaturelle(const QString &table, const QString &cle);

    QSet<QString> _uuids;
    QSet<QString> _clesNaturelles;
};

// The uuids of LignesEnAttente, as the pull and the pages' waiting badge use them.
QSet<QString> uuidsEnAttente(AppDatabase &base);
