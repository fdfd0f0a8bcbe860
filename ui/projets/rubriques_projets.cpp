/*
 * Describes the menu entries and the home tile that lead to the projects page, each with its
 * rights and a factory for the page.
 */
#include "ui/projets/rubriques_projets.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/projets/projets_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesProjets()
{
    using icones::Forme;
    // The argument of fabrique is the starting tab of ProjetsPage, so the three entries open one
    // page class on tabs 0, 1 and 2.
    return {
        .menu = {
            {PlaceMenu::projets, 10, u"Projets"_s, true, fabrique<ProjetsPage>(0),
             {droits::projets_view, droits::projets_manage}},
            {PlaceMenu::projets, 20, u"Tâches"_s, true, fabrique<ProjetsPage>(1),
             {droits::projets_view, droits::projets_manage, droits::taches_view, droits::taches_manage}},
            {PlaceMenu::projets, 30, u"Mes tâches"_s, true, fabrique<ProjetsPage>(2),
             {droits::taches_view, droits::taches_manage}},
        },
        .accueil = {
            {90, {Forme::sablier, QStringLiteral("Projets"), QColor(couleurs::accent::indigo),
                  {droits::projets_view, droits::projets_manage, droits::taches_view, droits::taches_manage},
                  fabrique<ProjetsPage>(0)}},
        },
    };
}
