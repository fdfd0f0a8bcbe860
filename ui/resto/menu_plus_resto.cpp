/*
 * Builds the "Plus" button and its menu from a table of pages. entreesMenuResto pairs each label
 * with its permission codes and a function that creates the page; boutonPlusResto keeps the
 * entries the user may see. A page is created only when its entry is triggered, then pushed onto
 * the global navigation.
 */
#include "ui/resto/menu_plus_resto.h"

#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/resto/avoirs_page.h"
#include "ui/commun/icones_salle.h"
#include "ui/resto/motifs_page.h"
#include "ui/resto/preparations_page.h"
#include "ui/resto/reservations_page.h"
#include "socle/theme/orvantis_theme.h"

#include <QMenu>
#include <QToolButton>

#include <algorithm>

// The list is built on the first call and lives until the program ends, so the reference can be
// kept and also serves as the default argument below.
const std::vector<EntreeMenuResto> &entreesMenuResto()
{
    static const std::vector<EntreeMenuResto> entrees = {
        {QStringLiteral("Réservations"),
         {droits::resto_reservation_view, droits::resto_reservation_create},
         [](SessionController &session) -> QWidget * { return new ReservationsPage(session); }},
        {QStringLiteral("Préparations de plats"),
         {droits::resto_preparation_view, droits::resto_preparation_create, droits::resto_preparation_valider},
         [](SessionController &session) -> QWidget * { return new PreparationsPage(session); }},
        {QStringLiteral("Avoirs"),
         {droits::resto_ventes_generer_avoir},
         [](SessionController &session) -> QWidget * { return new AvoirsPage(session); }},
        {QStringLiteral("Motifs d'annulation"),
         {droits::resto_motifs_annulation_manage},
         [](SessionController &session) -> QWidget * { return new MotifsPage(session); }},
    };
    return entrees;
}

QToolButton *boutonPlusResto(SessionController &session, const QSet<QString> &droits,
                             const std::vector<EntreeMenuResto> &entrees)
{
    auto *bouton = PageTitree::boutonIcone(icones::Forme::menu, QStringLiteral("plus"), QStringLiteral("Plus"));
    // Replaces the icon that boutonIcone was given just above.
    bouton->setIcon(icones_salle::icone(icones_salle::Forme::plus, QColor(couleurs::surCouleur)));
    bouton->setPopupMode(QToolButton::InstantPopup);
    bouton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(bouton);
    menu->setObjectName(QStringLiteral("menuPlus"));
    for (const EntreeMenuResto &entree : entrees) {
        // One code in common is enough. An entry with no codes at all would never appear, since
        // any_of over nothing is false.
        const bool permise = std::any_of(entree.droits.begin(), entree.droits.end(),
                                         [&](const QString &code) { return droits.contains(code); });
        if (!permise)
            continue;
        QAction *action = menu->addAction(entree.libelle);
        // page is copied because entrees may be gone by the time of the click; session is held by
        // reference and must outlive the button. With bouton as context, the connection ends with
        // it.
        QObject::connect(action, &QAction::triggered, bouton,
                         [&session, page = entree.page] { NavigationGlobale::empiler(page(session)); });
    }
    // setMenu does not take ownership; the menu is freed as a child of the button.
    bouton->setMenu(menu);
    return bouton;
}
