/*
 * Declares the two entry points to the categories page, one in the side menu's catalogue section
 * and one in the management hub, each with its own page factory.
 */
#include "ui/categories/rubriques_categories.h"

#include "gestion/droits.h"
#include "ui/categories/categories_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesCategories()
{
    using icones::Forme;
    // Both entries carry the same three rights; change them together, or the two ways into the
    // page will disagree.
    return {
        .menu = {
            // The server grants the edit right under this spelling.
            {PlaceMenu::catalogue, 40, u"Catégories"_s, true, fabrique<CategoriesPage>(),
             {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete}},
        },
        .gestion = {
            {100, {u"categories"_s, Forme::categorie, u"Catégories"_s, u"Ranger les produits par catégorie"_s,
                   {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete},
                   fabrique<CategoriesPage>()}},
        },
    };
}
