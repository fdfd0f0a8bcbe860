/*
 * Builds the list of quick actions once, on first use, and filters it by the user's rights. An
 * action without a page is left out whatever the rights, and the order of the list is kept.
 */
#include "ui/accueil/actions_rapides.h"

#include "gestion/droits_utilisateur.h"

const std::vector<ActionRapide> &actionsRapides()
{
    static const std::vector<ActionRapide> actions = actionsInscrites();
    return actions;
}

std::vector<ActionRapide> actionsVisibles(const QSet<QString> &droits)
{
    std::vector<ActionRapide> visibles;
    for (const ActionRapide &action : actionsRapides()) {
        if (action.page && autorise(action.codes, droits))
            visibles.push_back(action);
    }
    return visibles;
}
