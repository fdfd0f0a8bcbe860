/*
 * Reads the local payment means, without filtering out inactive ones, into a hash from code to
 * name.
 */
#include "ui/caisse/noms_moyens.h"

#include "data/app_database.h"
#include "data/tables/referentiels.h"

QHash<QString, QString> nomsMoyens(AppDatabase &db)
{
    QHash<QString, QString> noms;
    for (const MoyenPaiementLocal &moyen : db.selectionner(db.moyensPaiementLocaux()))
        noms.insert(moyen.code(), moyen.nom());
    return noms;
}
