/*
 * Builds one fixed description in three sections, each entry pairing its texts with rights codes
 * and a factory for the page it opens. Nothing is displayed or checked here; the caller gets the
 * whole structure by value. StocksMenuPage appears in all three sections, FournisseursPage and
 * CommandesPage in two, and the other pages in one.
 */
#include "ui/stocks/rubriques_stocks.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/stocks/inventaires_page.h"
#include "ui/stocks/mandats_inventaire_page.h"
#include "ui/stocks/stocks_menu_page.h"

using namespace Qt::StringLiterals;

// The rights lists can differ between entries for the same page, so a right added in one place is
// not added in the others. For StocksMenuPage the side menu names seven codes, the home page five
// and the hub twelve: demarque_create, for instance, is in the hub's list only, and
// inventaire_view is not in the home page's.
RubriquesUi rubriquesStocks()
{
    using icones::Forme;
    // Designated initialisers must follow the order in which RubriquesUi declares its members, so
    // these sections cannot be swapped freely.
    return {
        .menu = {
            {PlaceMenu::catalogue, 30, u"Mandats d'inventaire"_s, true, fabrique<MandatsInventairePage>(),
             {droits::inventaire_view, droits::inventaire_create, droits::inventaire_valider}},
            {PlaceMenu::catalogue, 60, u"Stocks et approvisionnements"_s, false, fabrique<StocksMenuPage>(),
             {droits::fournisseurs_view, droits::commandes_view, droits::livraisons_view, droits::inventaire_view,
              droits::demarque_view, droits::stocks_view, droits::stocks_mouvements}},
            {PlaceMenu::catalogue, 70, u"Fournisseurs"_s, false, fabrique<FournisseursPage>(),
             {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit}},
            {PlaceMenu::catalogue, 80, u"Commandes fournisseurs"_s, false, fabrique<CommandesPage>(),
             {droits::commandes_view, droits::commandes_create, droits::commandes_valider}},
        },
        .accueil = {
            {20, {Forme::valider, QStringLiteral("Inventaire"), QColor(couleurs::accent::violet),
                  {droits::inventaire_view}, fabrique<InventairesPage>()}},
            {130, {Forme::serveur, QStringLiteral("Stock"), QColor(couleurs::accent::orange),
                   {droits::stocks_view, droits::stocks_mouvements, droits::fournisseurs_view, droits::commandes_view,
                    droits::livraisons_view}, fabrique<StocksMenuPage>()}},
        },
        .gestion = {
            {40, {u"stocks"_s, Forme::boutique, u"Stocks et approvisionnements"_s,
                  u"Fournisseurs, commandes, livraisons, inventaires"_s,
                  {droits::fournisseurs_view, droits::fournisseurs_create, droits::commandes_view,
                   droits::commandes_create, droits::livraisons_view, droits::livraisons_create,
                   droits::inventaire_view, droits::inventaire_create, droits::demarque_view, droits::demarque_create,
                   droits::stocks_view, droits::stocks_mouvements}, fabrique<StocksMenuPage>()}},
            {50, {u"fournisseurs"_s, Forme::boutique, u"Fournisseurs"_s, u"Fichier fournisseurs"_s,
                  {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit},
                  fabrique<FournisseursPage>()}},
            {60, {u"commandes"_s, Forme::devis, u"Commandes fournisseurs"_s, u"Commander, valider"_s,
                  {droits::commandes_view, droits::commandes_create, droits::commandes_valider},
                  fabrique<CommandesPage>()}},
        },
    };
}
