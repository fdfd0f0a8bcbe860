/*
 * Declares the promotions page twice, as a sales menu entry and as a management entry, with the
 * same position 80 and the same four rights.
 */
#include "ui/promotions/rubriques_promotions.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/promotions/promotions_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesPromotions()
{
    using icones::Forme;
    // The rights are written out in each entry, so a change to one list does not reach the other.
    return {
        .menu = {
            {PlaceMenu::vente, 80, u"Promotions"_s, false, fabrique<PromotionsPage>(),
             {droits::promotions_view, droits::promotions_create, droits::promotions_edit, droits::promotions_delete}},
        },
        .gestion = {
            {80, {u"promotions"_s, Forme::pourcentage, u"Promotions"_s,
                  u"Prix fixes, produits offerts, réductions : appliquées à la caisse"_s,
                  {droits::promotions_view, droits::promotions_create, droits::promotions_edit,
                   droits::promotions_delete}, fabrique<PromotionsPage>()}},
        },
    };
}
