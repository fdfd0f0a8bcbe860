/*
 * Collects the permission codes of the local table into a set; holding any one of the asked codes
 * is enough, and an empty list asks for none.
 */
#include "droits_utilisateur.h"

#include "app_database.h"

#include <algorithm>

QSet<QString> mesDroits(AppDatabase &db)
{
    QSet<QString> codes;
    for (const DroitsLocauxData &droit : db.selectionner(db.droitsLocaux()))
        codes.insert(droit.permission());
    return codes;
}

bool autorise(const QStringList &codes, const QSet<QString> &droits)
{
    return codes.isEmpty() || std::any_of(codes.begin(), codes.end(), [&](const QString &code) {
        return droits.contains(code);
    });
}
