/*
 * Answers questions about rights from the local database alone. aUnDroit loads the code set
 * through mesDroits and tests the asked codes against it, exigerDroit turns a negative answer into
 * an exception, and aUnDroitOuSysteme lets the system group flag stand in for a code.
 */
#include "gestion/droits_utilisateur.h"

#include "data/app_database.h"
#include "gestion/gestion_exception.h"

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
    // An empty list passes here, whereas aUnDroit answers false for one, because any_of over
    // nothing is false.
    return codes.isEmpty() || std::any_of(codes.begin(), codes.end(), [&](const QString &code) {
        return droits.contains(code);
    });
}

bool aUnDroit(AppDatabase &db, const QStringList &codes)
{
    const QSet<QString> droits = mesDroits(db);
    return std::any_of(codes.begin(), codes.end(), [&](const QString &code) { return droits.contains(code); });
}

void exigerDroit(AppDatabase &db, const QStringList &codes)
{
    if (!aUnDroit(db, codes))
        throw GestionException::droitInsuffisant();
}

bool groupeSysteme(AppDatabase &db)
{
    return db.lireEtat(QStringLiteral("groupe_systeme")) == QStringLiteral("1");
}

bool aUnDroitOuSysteme(AppDatabase &db, const QStringList &codes)
{
    return groupeSysteme(db) || aUnDroit(db, codes);
}
