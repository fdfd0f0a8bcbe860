/*
 * Loads the sales days when the page is shown and swaps the page's body for the result. showEvent
 * puts up a loading view and defers the work to _charger, which reads the data and has _corps turn
 * it into a list, an empty notice or an unavailable notice. An exception on the way ends in a
 * failure view instead. Each entry opens its session's journal on top of this page.
 */
#include "ui/caisse/journees_vente_page.h"

#include "socle/widgets/action_page.h"
#include "ui/commun/affichage_brouillard.h"
#include "socle/widgets/indicateur_progression.h"
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/charge_brouillard.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/caisse/entree_journee.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace affichage_brouillard;

JourneesVentePage::JourneesVentePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _page(new PageTitree(QStringLiteral("Journées de vente"), this))
{
    setObjectName(QStringLiteral("journeesVente"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _page->placerSousTitre(new BandeauSynchro(session));
}

void JourneesVentePage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Back from a session's journal too: the days may have changed meanwhile.
    if (evenement->spontaneous() || _chargementPrevu)
        return;
    // Stays set until the timer fires, so hiding and showing the page in between queues one load,
    // not two.
    _chargementPrevu = true;
    _page->remplacerCorps(vueChargement());
    // A zero delay returns to the event loop before the read begins. With this as context, the
    // call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        _chargementPrevu = false;
        _charger();
    });
}

void JourneesVentePage::_charger()
{
    QWidget *corps = nullptr;
    const std::exception_ptr erreur = echecDe([&] {
        ChargeBrouillard charge = ChargeBrouillard::charger(_session);
        std::vector<JourneeCaisse> journees;
        if (charge.disponible)
            journees = charge.service.journees();
        // Built inside the guarded call, so that a failure while making the widgets is also shown;
        // corps is then still null and goes unused.
        corps = _corps(charge, journees);
    });
    _page->remplacerCorps(erreur ? echec(erreur) : corps);
}

QWidget *JourneesVentePage::_corps(const ChargeBrouillard &charge, const std::vector<JourneeCaisse> &journees)
{
    // Tested before anything else: without availability the days were not read, and the empty list
    // would pass for a year without sessions.
    if (!charge.disponible)
        return indisponible();
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("journees"));
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(aJour(charge.misAJourLe));
    if (journees.empty()) {
        disposition->addSpacing(32);
        disposition->addWidget(ecranVide(QStringLiteral("Aucune session de caisse sur les 12 derniers mois.")));
        return liste;
    }
    for (const JourneeCaisse &journee : journees)
        disposition->addWidget(new EntreeJournee(journee, charge.monnaie, [this](const QString &uuid) {
            NavigationGlobale::empiler(new BrouillardCaissePage(_session, uuid));
        }));
    return liste;
}
