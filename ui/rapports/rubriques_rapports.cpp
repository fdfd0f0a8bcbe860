/*
 * Declares where the reports appear in the application: the finance menu, the home tiles and the
 * management list. Each place joins a label and a list of rights to a factory for the page it
 * opens. The CA and Marge tiles go straight to one report, ventes and marges, while the general
 * list of reports can be reached from all three places.
 */
#include "ui/rapports/rubriques_rapports.h"

#include "gestion/droits.h"
#include "rapports/catalogue_rapports.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/rapports/decisionnel_page.h"
#include "ui/rapports/rapport_page.h"
#include "ui/rapports/rapports_menu_page.h"

using namespace Qt::StringLiterals;

// Every entry carries its own list of rights, so a right added to one place does not reach the
// others: reports_ca_boutique appears on the CA tile and in the management list only.
RubriquesUi rubriquesRapports()
{
    using icones::Forme;
    // Designated initialisers must follow the order in which the fields are declared.
    return {
        .menu = {
            {PlaceMenu::finances, 30, u"Rapports et tableaux de bord"_s, false, fabrique<RapportsMenuPage>(),
             {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes,
              droits::reports_achats}},
            {PlaceMenu::finances, 40, u"Tableau de bord décisionnel"_s, true, fabrique<DecisionnelPage>(),
             {droits::dashboard_decisionnel, droits::dashboard_stats, droits::reports_view, droits::reports_ventes}},
        },
        .accueil = {
            {30, {Forme::horloge, QStringLiteral("CA"), QColor(couleurs::accent::bleu),
                  {droits::reports_view, droits::reports_ventes, droits::reports_ca_boutique},
                  fabrique<RapportPage>(entreeRapport(QStringLiteral("ventes")))}},
            {40, {Forme::succes, QStringLiteral("Marge"), QColor(couleurs::accent::sarcelle),
                  {droits::reports_view, droits::reports_ventes},
                  fabrique<RapportPage>(entreeRapport(QStringLiteral("marges")))}},
            {170, {Forme::horloge, QStringLiteral("Rapports"), QColor(couleurs::accent::violet),
                   {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes},
                   fabrique<RapportsMenuPage>()}},
        },
        .gestion = {
            {30, {u"rapports"_s, Forme::horloge, u"Rapports et tableaux de bord"_s, u"Ventes, marges, stock, achats"_s,
                  {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes,
                   droits::reports_ca_boutique, droits::reports_achats}, fabrique<RapportsMenuPage>()}},
        },
    };
}
