/*
 * Builds the side menu's groups once, from a fixed table of empty groups filled with the
 * registered entries. These arrive sorted by group and rank, so appending them is enough to keep
 * the menu order.
 */
#include "ui/navigation/rubriques_menu.h"

using namespace Qt::StringLiterals;

namespace {

using icones_menu::Forme;

std::vector<GroupeMenu> construire()
{
    // In the order of PlaceMenu; every entry of a group takes the group's icon.
    std::vector<GroupeMenu> groupes = {
        {Forme::vente, u"Vente"_s, true, {}},
        {Forme::biens, u"Biens immobiliers et mobiliers"_s, true, {}},
        {Forme::salle, u"Salle et cuisine"_s, true, {}},
        {Forme::catalogue, u"Catalogue et stock"_s, true, {}},
        {Forme::finances, u"Finances et rapports"_s, true, {}},
        {Forme::rh, u"Ressources humaines"_s, true, {}},
        {Forme::projets, u"Projets et tâches"_s, true, {}},
        {Forme::parametres, u"Paramètres et équipe"_s, true, {}},
        // The online screens; none of their titles is translated.
        {Forme::avance, u"Gestion avancée"_s, false, {}},
    };
    for (RubriquesUi::Menu &entree : entreesMenuInscrites()) {
        // The enumerator's value is the index into the table above, so both must keep the same
        // order. A value past the last group makes at() throw instead of writing outside the
        // vector.
        GroupeMenu &groupe = groupes.at(static_cast<std::size_t>(entree.groupe));
        groupe.rubriques.push_back(
            {groupe.icone, std::move(entree.titre), entree.traduit, std::move(entree.page), std::move(entree.permissions)});
    }
    return groupes;
}

} // namespace

const std::vector<GroupeMenu> &groupesMenu()
{
    static const std::vector<GroupeMenu> groupes = construire();
    return groupes;
}
