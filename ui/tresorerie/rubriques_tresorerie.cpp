/*
 * Declares the places from which the treasury pages can be opened, in one table grouped by side
 * menu, home page, management hub and pages opened from other areas. The first three groups all
 * lead to TresorerieMenuPage and pair it with a list of rights; the last ties page identifiers to
 * the deposit and ledger pages.
 */
#include "ui/tresorerie/rubriques_tresorerie.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/tresorerie/grand_livre_page.h"
#include "ui/tresorerie/nouveau_versement_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesTresorerie()
{
    using icones::Forme;
    // The rights lists differ on purpose of place: 16 for the menu, 3 for the home page, 7 for the
    // hub. The menu's list includes each right that TresorerieMenuPage names directly for its
    // rows, so a right added there belongs here too.
    return {
        .menu = {
            {PlaceMenu::finances, 10, u"Dépenses et trésorerie"_s, false, fabrique<TresorerieMenuPage>(),
             {droits::depenses_view, droits::depenses_create, droits::tresorerie_view, droits::comptes_exploitation,
              droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes, droits::tresorerie_generale_view,
              droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer,
              droits::tresorerie_generale_valider, droits::versements_view, droits::versements_create,
              droits::depenses_categories, droits::type_depenses_create, droits::type_depenses_update,
              droits::type_depenses_delete}},
        },
        .accueil = {
            {160, {Forme::supprimer, QStringLiteral("Dépenses"), QColor(couleurs::rouge),
                   {droits::depenses_view, droits::depenses_create, droits::tresorerie_view},
                   fabrique<TresorerieMenuPage>()}},
        },
        .gestion = {
            {20, {u"tresorerie"_s, Forme::paiements, u"Dépenses et trésorerie"_s,
                  u"Dépenses, catégories, compte d'exploitation"_s,
                  {droits::depenses_view, droits::depenses_create, droits::depenses_categories,
                   droits::tresorerie_view, droits::comptes_exploitation, droits::ventes_encaisser_credit,
                   droits::tresorerie_payer_dettes}, fabrique<TresorerieMenuPage>()}},
        },
        .ouvertes = {
            {PageOuverte::nouveauVersement, fabriqueOuverte<NouveauVersementPage>()},
            {PageOuverte::grandLivre, fabriqueOuverte<GrandLivrePage>()},
        },
    };
}
