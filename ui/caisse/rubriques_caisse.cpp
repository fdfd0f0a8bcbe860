/*
 * Declares what the till adds to the application's navigation: its menu entries, a shortcut on the
 * home screen and a page opened on demand for one order. Menu and home entries pair a page factory
 * with the rights tied to them, while the payment page is built by a function that receives the
 * order's identifier.
 */
#include "ui/caisse/rubriques_caisse.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/caisse_page.h"
#include "ui/caisse/corrections_cloture_page.h"
#include "ui/caisse/journees_vente_page.h"
#include "ui/caisse/paiement_page.h"
#include "ui/caisse/ventes_directes_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesCaisse()
{
    using icones::Forme;
    // The till appears both in the menu and on the home screen with the same three rights; a
    // change to one list has to be made in the other to keep them alike.
    return {
        .menu = {
            {PlaceMenu::vente, 10, u"Caisse"_s, true, fabrique<CaissePage>(),
             {droits::vente_create, droits::mobile_vente, droits::session_open}},
            {PlaceMenu::vente, 20, u"Ventes directes"_s, true, fabrique<VentesDirectesPage>(),
             {droits::ventedirecte_create, droits::ventedirecte_view}},
            {PlaceMenu::vente, 30, u"Corrections de clôture"_s, true, fabrique<CorrectionsCloturePage>(),
             {droits::caisse_regularisation_view, droits::caisse_regularisation_demander,
              droits::caisse_regularisation_approuver}},
            {PlaceMenu::vente, 40, u"Journées de vente"_s, true, fabrique<JourneesVentePage>(),
             {droits::dashboard_view, droits::reports_view, droits::reports_ventes, droits::tresorerie_view}},
            {PlaceMenu::vente, 50, u"Brouillard de caisse"_s, true, fabrique<BrouillardCaissePage>(),
             {droits::reports_view, droits::reports_ventes, droits::tresorerie_view}},
        },
        .accueil = {
            {10, {Forme::boutique, QStringLiteral("Vendre"), QColor(couleurs::vert),
                  {droits::vente_create, droits::mobile_vente, droits::session_open}, fabrique<CaissePage>()}},
        },
        .ouvertes = {
            {PageOuverte::paiementCommande,
             [](SessionController &controleur, const QString &commandeUuid) -> QWidget * {
                 // Created without a parent and returned as a plain pointer, so whoever calls this
                 // must take ownership of the page.
                 return new PaiementPage(controleur, commandeUuid);
             }},
        },
    };
}
