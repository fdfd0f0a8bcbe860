/*
 * Shows the leases as a list that follows the local table. The service's observer delivers rows
 * into _locations through tenir(), which refreshes the page, and each refresh builds the lines
 * again with _ligne(). The currency and the names of customers and properties are taken once, in
 * the constructor, and looked up for each line.
 */
#include "ui/biens/locations_biens_page.h"

#include "biens/biens_service.h"
#include "domain/calcul_monnaie.h"
#include "session/session_controller.h"
#include "src/widgets/navigation_globale.h"
#include "src/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/formats_biens.h"
#include "ui/biens/location_bien_page.h"
#include "ui/biens/vocabulaire_contrats.h"
#include "ui/commerciaux/pastille.h"
#include "ui/compte/ligne_compte.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "ui/stocks/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>

LocationsBiensPage::LocationsBiensPage(SessionController &session, QWidget *parent)
    : PageListeBiens(session, QStringLiteral("locationsBiens"), QStringLiteral("Locations et loyers"),
                QStringLiteral("Aucune location. Ouvrez un bien disponible pour le louer."), parent)
    , _session(session)
    , _monnaie(monnaieSession(session))
    , _clients(nomsClientsDe(*session.db()))
    , _biens(nomsBiensDe(*session.db()))
{
    page()->placerSousTitre(new BandeauSynchro(session));
    // Set before the observer starts, since the rows it delivers are turned into lines by this
    // function.
    listerChacune<LocationBienLocale>(_locations, [this](const LocationBienLocale &location, bool enAttente) {
        return _ligne(location, enAttente);
    });
    garder(biensDe(session).observerLocations(tenir(_locations)));
    // The rows come from the observer, so there is no loading step to wait for.
    montrerSansCharger();
}

QWidget *LocationsBiensPage::_ligne(const LocationBienLocale &location, bool enAttente)
{
    const QColor couleur = vocabulaire_contrats::couleurLocation(location.statut());
    // A property or customer whose name is not in the map is shown under a generic word.
    LigneCompte *ligne = lignes_referentiels::ligne(
        icones::dessin(icones::Forme::cadenas, 28, couleur),
        location.numeroContrat().value_or(QString()) + QStringLiteral("  -  ")
            + _biens.value(location.bienUuid(), QStringLiteral("Bien")),
        _clients.value(location.clientUuid(), QStringLiteral("Client")) + QStringLiteral("  -  depuis ")
            + dateValideFr(location.dateDebut()),
        true, enAttente);
    ligne->setProperty("uuid", location.uuid());
    ligne->couperTitre();
    // Rent and charges are added in minor units before formatting: 80000 and 5000 are shown as one
    // monthly amount of 85000.
    const qint64 parMois = CalculMonnaie::somme(location.loyerMineur(), location.chargesMineur(), QStringLiteral("le loyer"));
    ligne->ajouterFin(finDeLigne(_monnaie.formater(parMois) + QStringLiteral("/mois"),
                                 new Pastille(vocabulaire_contrats::libelleLocation(location.statut()), couleur)));
    // The click comes long after this call, when the location reference may no longer be valid, so
    // the handler keeps its own copy of the uuid.
    const QString uuid = location.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new LocationBienPage(_session, uuid)); });
    return ligne;
}
