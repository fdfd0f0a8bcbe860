/*
 * Builds both tabs from one table of texts and rights: each row yields a ListeType and a creation
 * button that opens the product form with the row's type. The rights are read once, in the
 * constructor, so a page already open does not follow a later change.
 */
#include "ui/plats/plats_menus_page.h"

#include "gestion/droits.h"
#include "resto/plats_service.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/plats/liste_type.h"
#include "ui/plats/plats_de.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/rubriques/rubriques_ui.h"

#include <QToolButton>

PlatsMenusPage::PlatsMenusPage(SessionController &session, QWidget *parent)
    : PageOnglets(session, QStringLiteral("platsMenus"), QStringLiteral("Plats et menus"), parent)
{
    const QSet<QString> droits = platsDe(session).mesDroits();
    const bool produits = droits.contains(droits::products_create);
    struct Onglet
    {
        QString titre;
        QString type;
        bool peutCreer;
        QString nom;
        QString libelle;
    };
    const Onglet onglets[] = {
        {QStringLiteral("Plats"), QStringLiteral("Plat"), produits && droits.contains(droits::plats_create),
         QStringLiteral("nouveauPlat"), QStringLiteral("Nouveau plat")},
        {QStringLiteral("Menus"), QStringLiteral("Menu"), produits && droits.contains(droits::menus_create),
         QStringLiteral("nouveauMenu"), QStringLiteral("Nouveau menu")},
    };
    int index = 0;
    for (const Onglet &onglet : onglets) {
        ajouterOnglet(onglet.titre, new ListeType(session, onglet.type));
        // index++ gives the button the number of the tab just added, which holds while each row
        // adds exactly one tab. The type is copied because the table ends with the constructor.
        connect(ajouterBouton(index++, onglet.peutCreer, icones::Forme::ajout, onglet.nom, onglet.libelle),
                &QToolButton::clicked, this, [&session, type = onglet.type] {
                    NavigationGlobale::empiler(pageOuverte(PageOuverte::nouveauProduit, session, type));
                });
    }
    ouvrirOnglet(0);
}
