/*
 * Shows the bookings as a list that follows the database. The constructor gives the base page a
 * function that turns _reservations into rows, then starts a watch on the service whose callback
 * is given that vector and a refresh. Each refresh makes the rows again through _ligne, with the
 * currency read anew and the uuids still waiting marked. A click on a row opens the booking's
 * detail, and the floating button, shown only with the right to create, opens an empty form.
 */
#include "ui/resto/reservations_page.h"

#include "domain/format_fr.h"
#include "data/resto/resto_reservations_paiements.h"
#include "gestion/droits.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/rangees_tenues.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/resto/icone_siege.h"
#include "ui/resto/reservation_detail_page.h"
#include "ui/resto/reservation_table_form_page.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>

namespace {

// Neither confirmed nor over: the booking still asks for attention.
constexpr QRgb orangeAttente = couleurs::etat::orange;

// Tested one status after the other, with orange as the fallback, so a status added later shows as
// needing attention until it gets its own case.
QColor couleurStatut(const QString &statut)
{
    using R = RestoReservationsPaiements;
    if (statut == R::confirmee)
        return QColor(couleurs::vert);
    if (statut == R::annulee || statut == R::noShow)
        return QColor(couleurs::rouge);
    if (statut == R::terminee)
        return QColor(couleurs::gris);
    return QColor(orangeAttente);
}

} // namespace

ReservationsPage::ReservationsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("reservations"), QStringLiteral("Réservations"),
                QStringLiteral("Aucune réservation."), parent)
    , _session(session)
{
    page()->placerSousTitre(new BandeauSynchro(session));
    RestoSuiteService &suite = suiteDe(session);
    // The right is read once, when the page is built; a change of rights shows only on a new page.
    if (suite.mesDroits().contains(droits::resto_reservation_create)) {
        BoutonFlottant *ajout = definirAjout(icones::Forme::ajout, QStringLiteral("Réservation"), [&session] {
            NavigationGlobale::empiler(new ReservationTableFormPage(session));
        });
        ajout->etendre(QStringLiteral("Réservation"));
    }
    // Kept by the base page and run again at each refresh, so it reads _reservations through this
    // rather than a copy.
    listerLignes([this](const QSet<QString> &enAttente) {
        const Monnaie monnaie = monnaieSession(_session);
        std::vector<QWidget *> lignes;
        for (const ReservationLocale &reservation : _reservations)
            lignes.push_back(_ligne(reservation, monnaie, enAttente.contains(reservation.uuid())));
        return lignes;
    });
    // Comes after listerLignes, so that the function making the rows is in place when the watch
    // first asks for a refresh.
    garder(suite.observerReservations(rangeesTenues(_reservations, [this] { actualiser(); })));
    montrerSansCharger();
}

ReservationsPage::~ReservationsPage() = default;

// Builds one row. A booking at 19:00 for 4 gives the day, then "19:00  -  4 pers.  -  " and the
// status label, with the booking's number on a second line when it has one.
QWidget *ReservationsPage::_ligne(const ReservationLocale &reservation, const Monnaie &monnaie, bool enAttente)
{
    const QString nom = reservation.nomClient().value_or(QString());
    QString sousTitre = FormatFr::dateIso(reservation.dateReservation()) + QLatin1Char(' ') + reservation.heureReservation()
                        + QStringLiteral("  -  ") + QString::number(reservation.nombrePersonnes())
                        + QStringLiteral(" pers.  -  ") + RestoSuiteService::libelleStatut(reservation.statut());
    const QString numero = reservation.numero().value_or(QString());
    if (!numero.isEmpty())
        sousTitre += QLatin1Char('\n') + numero;
    // A booking without a name is shown as that of a registered customer, so a row's title is
    // never blank.
    auto *ligne = new LigneCompte(dessinSiege(28, couleurStatut(reservation.statut())),
                                  nom.isEmpty() ? QStringLiteral("Client enregistré") : nom, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->setProperty("uuid", reservation.uuid());
    if (enAttente)
        ligne->ajouterFin(pastilleAttente());
    // Without a total there is nothing to compare, and the amounts are left out. Otherwise the
    // paid part comes first: 5000 paid of 20000, in minor units, shows as the two formatted
    // amounts around " / ".
    if (reservation.montantTotalMineur() > 0) {
        QLabel *montants =
            texteSimple(QStringLiteral("montants"), Role::secondaire,
                        monnaie.formater(reservation.montantPayeMineur()) + QStringLiteral(" / ")
                            + monnaie.formater(reservation.montantTotalMineur()));
        montants->setWordWrap(false);
        montants->setStyleSheet(QStringLiteral("font-size: 12pt;"));
        ligne->ajouterFin(montants);
    }
    // The click comes long after this call, when _reservations may have been replaced, so the
    // handler keeps its own copy of the uuid and not the reference.
    const QString uuid = reservation.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new ReservationDetailPage(_session, uuid)); });
    return ligne;
}
