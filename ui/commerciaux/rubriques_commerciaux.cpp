/*
 * Declares the menu entries and home tiles that open DocumentsPage, each with its place, its label
 * and its list of rights. It is plain data, built anew at each call.
 */
#include "ui/commerciaux/rubriques_commerciaux.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesCommerciaux()
{
    using icones::Forme;
    // The number given to fabrique goes with the label: 0 for quotes, 1 for invoices, 2 for
    // reminders. It must stay in step with what DocumentsPage expects. The menu and the tiles
    // repeat the same rights lists, so a change to one has to be carried over to the other.
    return {
        .menu = {
            {PlaceMenu::vente, 60, u"Devis et factures"_s, true, fabrique<DocumentsPage>(),
             {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete}},
            {PlaceMenu::vente, 70, u"Rappels clients"_s, true, fabrique<DocumentsPage>(2),
             {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit}},
        },
        .accueil = {
            {50, {Forme::devis, QStringLiteral("Devis"), QColor(couleurs::marine),
                  {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete},
                  fabrique<DocumentsPage>(0)}},
            {60, {Forme::facture, QStringLiteral("Factures"), QColor(couleurs::accent::bleuRoi),
                  {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete},
                  fabrique<DocumentsPage>(1)}},
            {70, {Forme::renvoyer, QStringLiteral("Rappels"), QColor(couleurs::rouge),
                  {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit},
                  fabrique<DocumentsPage>(2)}},
        },
    };
}
