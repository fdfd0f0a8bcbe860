/*
 * Declares menu entries as plain data: each ties a title to the factory of its page and to a list
 * of rights. No page is built here, only its type is named.
 */
#include "ui/avance_budgets/rubriques_avance_budgets.h"

#include "gestion/droits.h"
#include "ui/avance_budgets/budgets_mobile_page.h"
#include "ui/avance_budgets/projets_decision_page.h"
#include "ui/avance_budgets/rendement_mobile_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesAvanceBudgets()
{
    // Any other member of RubriquesUi keeps its default. The accounting rights stand in both the
    // budgets and the results lists, so a change to one must be repeated in the other if both
    // screens are meant.
    return {
        .menu = {
            {PlaceMenu::avance, 60, u"Budgets"_s, false, fabrique<BudgetsMobilePage>(),
             {droits::budgets_view, droits::budgets_submit, droits::budgets_edit, droits::budgets_create,
              droits::budgets_approbations_gerer, droits::comptabilite_view, droits::comptabilite_config}},
            {PlaceMenu::avance, 70, u"Projets : décision et rentabilité"_s, false, fabrique<ProjetsDecisionPage>(),
             {droits::projets_view, droits::projets_manage}},
            {PlaceMenu::avance, 80, u"Rendement par département et personne"_s, false, fabrique<RendementMobilePage>(),
             {droits::budgets_view, droits::comptabilite_view, droits::comptabilite_config, droits::reports_view,
              droits::projets_dashboard}},
        },
    };
}
