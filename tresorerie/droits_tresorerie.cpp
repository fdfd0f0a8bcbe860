/*
 * Each question passes the database a list of rights of which one is enough;
 * tresorerie_generale_gerer stands in both lists and so opens both operating and validating.
 */
#include "tresorerie/droits_tresorerie.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"

bool peutOpererTresorerie(AppDatabase &db)
{
    return aUnDroitOuSysteme(db, {droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer,
                                  droits::tresorerie_generale_coffres_modifier});
}

bool peutValiderTresorerie(AppDatabase &db)
{
    return aUnDroitOuSysteme(db, {droits::tresorerie_generale_gerer, droits::tresorerie_generale_valider});
}
