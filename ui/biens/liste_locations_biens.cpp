/*
 * Shows the leases as clickable rows with customer, property, start date, monthly amount and
 * status. The constructor first registers how a row is drawn, then starts the observation that
 * fills _locations, the base class linking the two. Customer and property names come from two
 * lookups by uuid filled at construction.
 */
#include "ui/biens/liste_locations_biens.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "domain/calcul_monnaie.h"
#include "session/session_controller.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/location_bien_page.h"
#include "ui/biens/vocabulaire_contrats.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"

#include <QLabel>

ListeLocationsBiens::ListeLocationsBiens(SessionController &session, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("locationsBiens"),
                 QStringLiteral("Aucune location. Ouvrez un bien disponible pour le louer."), parent)
    , _clients(nomsClientsDe(*session.db()))
    , _biens(nomsBiensDe(*session.db()))
{
    listerChacune<LocationBienLocale>(
        _locations, [this](const LocationBienLocale &location, const Monnaie &monnaie, bool enAttente) {
            return _ligne(location, monnaie, enAttente);
        });
    garder(biensDe(session).observerLocations(tenir(_locations)));
}

// A uuid missing from the lookups shows as Bien or Client, so the row is still drawn.
QWidget *ListeLocationsBiens::_ligne(const LocationBienLocale &location, const Monnaie &monnaie, bool enAttente)
{
    const QColor couleur = vocabulaire_contrats::couleurLocation(location.statut());
    LigneCompte *ligne = lignes_referentiels::ligne(
        icones::dessin(icones::Forme::cadenas, 28, couleur),
        location.numeroContrat().value_or(QString()) + QStringLiteral("  -  ")
            + _biens.value(location.bienUuid(), QStringLiteral("Bien")),
        _clients.value(location.clientUuid(), QStringLiteral("Client")) + QStringLiteral("  -  depuis ")
            + FormatFr::dateIso(location.dateDebut()),
        true, enAttente);
    ligne->setProperty("uuid", location.uuid());
    ligne->couperTitre();
    // Rent and charges are added in minor units before formatting: 50000 and 5000 give 55000,
    // shown as one sum per month.
    const qint64 parMois = CalculMonnaie::somme(location.loyerMineur(), location.chargesMineur(), QStringLiteral("le loyer"));
    ligne->ajouterFin(finDeLigne(QStringLiteral("%1/mois").arg(monnaie.formater(parMois)),
                                 new Pastille(vocabulaire_contrats::libelleLocation(location.statut()), couleur)));
    // Copied because the reference points to a row that a change can replace before the click.
    const QString uuid = location.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new LocationBienPage(session(), uuid)); });
    return ligne;
}
