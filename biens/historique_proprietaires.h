#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class AppDatabase;

// Who owned a property on a given day, as far as this workstation knows: the
// table holds only the current owner, so the changes of owner are read back
// from the property changes queued here (still waiting, or confirmed and not
// yet purged). A change made elsewhere is not known: before it, the owner it
// replaced is taken for the one after.
class HistoriqueProprietaires
{
public:
    explicit HistoriqueProprietaires(AppDatabase &db);

    // jour: YYYY-MM-DD. A change dated that day already applies to it.
    std::optional<QString> proprietaireLe(const QString &bienUuid, const std::optional<QString> &actuel,
                                          const QString &jour) const;

private:
    struct Changement
    {
        QString jour;
        std::optional<QString> precedent;
    };

    // Per property, in the order the changes were made.
    QHash<QString, std::vector<Changement>> _changements;
};
