/*
 * Gathers the codes of the local rights rows, duplicates merged.
 */
#include "mes_droits.h"

#include "app_database.h"

QSet<QString> mesDroits(AppDatabase &db)
{
    QSet<QString> droits;
    for (const auto &droit : db.selectionner(db.droitsLocaux()))
        droits.insert(droit.permission());
    return droits;
}
