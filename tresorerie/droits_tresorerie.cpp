#include "tresorerie/droits_tresorerie.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"

namespace {

bool groupeSysteme(AppDatabase &db)
{
    return db.lireEtat(QStringLiteral("groupe_systeme")) == QStringLiteral("1");
}

} // namespace

bool peutOpererTresorerie(AppDatabase &db)
{
    return groupeSysteme(db)
           || aUnDroit(db, {droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer,
                            droits::tresorerie_generale_coffres_modifier});
}

bool peutValiderTresorerie(AppDatabase &db)
{
    return groupeSysteme(db) || aUnDroit(db, {droits::tresorerie_generale_gerer, droits::tresorerie_generale_valider});
}
