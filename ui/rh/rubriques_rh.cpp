/*
 * Declares how the HR and payroll pages are reached from the side menu and the home page, with the
 * rank, rights and page factory of each entry. Three menu entries open the same RhPage and differ
 * by the tab number given to fabrique, which must match the order of that page's tabs. No page is
 * built here: a factory keeps its arguments until it is called.
 */
#include "ui/rh/rubriques_rh.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/rh/paie_page.h"
#include "ui/rh/rh_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesRh()
{
    using icones::Forme;
    // Payroll lists the same four rights in both places, so the two lists change together.
    return {
        .menu = {
            {PlaceMenu::rh, 10, u"Employés"_s, true, fabrique<RhPage>(0),
             {droits::rh_employes_view, droits::rh_employes_manage}},
            {PlaceMenu::rh, 20, u"Congés"_s, true, fabrique<RhPage>(1),
             {droits::rh_conges_manage, droits::rh_employes_view}},
            {PlaceMenu::rh, 30, u"Présences"_s, true, fabrique<RhPage>(2), {droits::rh_presences_manage}},
            {PlaceMenu::rh, 40, u"Paie et bulletins"_s, true, fabrique<PaiePage>(),
             {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage,
              droits::rh_bulletins_manage}},
        },
        .accueil = {
            {100, {Forme::ajoutSociete, QStringLiteral("Équipe"), QColor(couleurs::accent::rose),
                   {droits::rh_employes_view, droits::rh_employes_manage, droits::rh_conges_manage,
                    droits::rh_presences_manage}, fabrique<RhPage>(0)}},
            {110, {Forme::telecharger, QStringLiteral("Paie"), QColor(couleurs::vert),
                   {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage,
                    droits::rh_bulletins_manage}, fabrique<PaiePage>()}},
        },
    };
}
