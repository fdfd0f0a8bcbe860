/*
 * Gathers the catalogue, the sales and the leases in one tabbed page, with a button on each tab
 * that opens a blank property form.
 */
#include "ui/biens/biens_page.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/biens/bien_form_page.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/catalogue_biens.h"
#include "ui/biens/liste_locations_biens.h"
#include "ui/biens/liste_ventes_biens.h"
#include "ui/commun/bouton_flottant.h"

#include <QTabBar>

BiensPage::BiensPage(SessionController &session, int onglet, QWidget *parent)
    : PageOnglets(session, QStringLiteral("biens"), QStringLiteral("Biens"), parent)
{
    // Read once, at opening, and applied to the buttons of all the tabs.
    const bool peutGerer = biensDe(session).aUnDroit({droits::immobilier_biens_manage});
    ajouterOnglet(QStringLiteral("Catalogue"), new CatalogueBiens(session));
    ajouterOnglet(QStringLiteral("Ventes"), new ListeVentesBiens(session));
    ajouterOnglet(QStringLiteral("Locations"), new ListeLocationsBiens(session));
    // Runs after the tabs are added, since it goes by their count and gives each index its own
    // button.
    for (int index = 0; index < onglets()->count(); ++index) {
        connect(ajouterBouton(index, peutGerer, icones::Forme::ajout, QStringLiteral("nouveau"),
                              QStringLiteral("Nouveau bien")),
                &QToolButton::clicked, this, [&session] { NavigationGlobale::empiler(new BienFormPage(session)); });
    }
    // Last, because the tab asked for must already exist.
    ouvrirOnglet(onglet);
}
