/*
 * Builds the table through which the rest of the application reaches the product pages. The same
 * list page is offered from the menu, the home page and the hub, under the same three rights each
 * time, while the form page is built by two lambdas that differ in what their string argument
 * means.
 */
#include "ui/produits/rubriques_produits.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/produits/produit_form_page.h"
#include "ui/produits/produits_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesProduits()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::catalogue, 10, u"Produits"_s, false, fabrique<ProduitsPage>(),
             {droits::products_view, droits::products_create, droits::products_edit}},
        },
        .accueil = {
            {140, {Forme::scanner, QStringLiteral("Produits"), QColor(couleurs::accent::cyan),
                   {droits::products_view, droits::products_create, droits::products_edit}, fabrique<ProduitsPage>()}},
        },
        .gestion = {
            {10, {u"produits"_s, Forme::scanner, u"Produits"_s, u"Catalogue, prix, code-barres, stock initial"_s,
                  {droits::products_view, droits::products_create, droits::products_edit}, fabrique<ProduitsPage>()}},
        },
        .ouvertes = {
            {PageOuverte::ficheProduit,
             [](SessionController &controleur, const QString &uuid) -> QWidget * {
                 return new ProduitFormPage(controleur, uuid);
             }},
            {PageOuverte::nouveauProduit,
             [](SessionController &controleur, const QString &type) -> QWidget * {
                 // Here the string is a type and not a uuid: std::nullopt takes the uuid's place
                 // and the type goes third, so the two lambdas are not interchangeable.
                 return new ProduitFormPage(controleur, std::nullopt, type);
             }},
        },
    };
}
