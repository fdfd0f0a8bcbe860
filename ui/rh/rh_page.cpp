/*
 * Assembles the HR screen in its constructor, from the rights the user holds at that moment. Tabs
 * are numbered in the order they are added, and both the create buttons and the onglet argument
 * refer to those numbers, so moving a tab means changing them too. The attendance tab gets no
 * button here.
 */
#include "ui/rh/rh_page.h"

#include "gestion/droits.h"
#include "rh/rh_service.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/rh/conge_form_page.h"
#include "ui/rh/employe_form_page.h"
#include "ui/rh/liste_conges.h"
#include "ui/rh/liste_employes.h"
#include "ui/rh/presences_jour_page.h"
#include "ui/rh/rh_de.h"

RhPage::RhPage(SessionController &session, int onglet, QWidget *parent)
    : PageOnglets(session, QStringLiteral("rh"), QStringLiteral("Ressources humaines"), parent)
{
    const QSet<QString> droits = rhDe(session).mesDroits();
    ajouterOnglet(QStringLiteral("Employés"), new ListeEmployes(session));
    ajouterOnglet(QStringLiteral("Congés"), new ListeConges(session, droits.contains(droits::rh_conges_manage)));
    ajouterOnglet(QStringLiteral("Présences"),
                  new PresencesJourPage(session, droits.contains(droits::rh_presences_manage)));

    // The form is built at the click, not with the page. The lambda refers to the session itself,
    // which must outlive this screen.
    connect(ajouterBouton(0, droits.contains(droits::rh_employes_manage), icones::Forme::ajoutPersonne,
                          QStringLiteral("nouvelEmploye"), QStringLiteral("Nouvel employé")),
            &QToolButton::clicked, this, [&session] { NavigationGlobale::empiler(new EmployeFormPage(session)); });
    connect(ajouterBouton(1, droits.contains(droits::rh_conges_manage), icones::Forme::ajout,
                          QStringLiteral("nouveauConge"), QStringLiteral("Nouveau congé")),
            &QToolButton::clicked, this, [&session] { NavigationGlobale::empiler(new CongeFormPage(session)); });
    ouvrirOnglet(onglet);
}
