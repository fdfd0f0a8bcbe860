/*
 * Shows reservations as rows, with a menu to validate or cancel them. The observer is the source
 * of everything a row needs: it stores the reservations, then reads the property names, customer
 * names, rights and currency again before asking for a redraw. Row building only reads these
 * fields. The menu actions call the service and leave the fields alone, so a changed row comes
 * back through the observer.
 */
#include "ui/biens/reservations_biens_page.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/formats_pages.h"
#include "ui/biens/reservation_bien_form_page.h"
#include "ui/biens/vocabulaire_contrats.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

ReservationsBiensPage::ReservationsBiensPage(SessionController &session, QWidget *parent)
    : PageListeBiens(session, QStringLiteral("reservationsBiens"), QStringLiteral("Réservations de biens"),
                QStringLiteral("Aucune réservation. Réservez un bien sur une période ; un responsable la valide."), parent)
    , _session(session)
    , _monnaie(Monnaie::parDefaut())
{
    page()->placerSousTitre(new BandeauSynchro(session));
    BiensService &biens = biensDe(session);
    if (biens.aUnDroit({droits::immobilier_reservations_manage, droits::immobilier_biens_manage}))
        definirAjout(icones::Forme::ajout, QStringLiteral("Réserver"), [&session] {
            // The currency is read at the click, not when this page was built, so the form gets
            // the current one.
            NavigationGlobale::empiler(new ReservationBienFormPage(session, monnaieSession(session)));
        });
    listerChacune<ReservationBienLocale>(_reservations, [this](const ReservationBienLocale &reservation, bool enAttente) {
        return _ligne(reservation, enAttente);
    });
    // The redraw must come last: the rows look up names, rights and currency in the fields set
    // just before it, and would otherwise mix new reservations with old names.
    garder(biens.observerReservations([this](const std::vector<ReservationBienLocale> &reservations) {
        _reservations = reservations;
        AppDatabase &db = *_session.db();
        _biens = nomsBiensDe(db);
        _clients = nomsClientsDe(db);
        _droits = biensDe(_session).mesDroits();
        _monnaie = monnaieSession(_session);
        actualiser();
    }));
    montrerSansCharger();
}

QWidget *ReservationsBiensPage::_ligne(const ReservationBienLocale &reservation, bool enAttente)
{
    QString detail = dateFrOuTexte(reservation.dateDebut()) + QStringLiteral(" au ") + dateFrOuTexte(reservation.dateFin())
                     + QLatin1Char('\n') + vocabulaire_contrats::libelleReservation(reservation.statut());
    // A deposit of 0 is left out of the text instead of being shown as a zero amount.
    if (reservation.acompteMineur() >= 1)
        detail += QStringLiteral("  -  acompte ") + _monnaie.formater(reservation.acompteMineur());
    // The title joins the names of the property and the customer; a uuid missing from the name
    // maps falls back to "Bien" or "Client", so the row is still shown.
    LigneCompte *ligne = lignes_referentiels::ligne(
        icones::dessin(icones::Forme::horloge, 28, vocabulaire_contrats::couleurReservation(reservation.statut())),
        _biens.value(reservation.bienUuid(), QStringLiteral("Bien")) + QStringLiteral("  -  ")
            + _clients.value(reservation.clientUuid(), QStringLiteral("Client")),
        detail, true, enAttente);
    ligne->setProperty("uuid", reservation.uuid());
    ligne->couperTitre();
    // The row has no button at all when the user can do nothing with it.
    if (QWidget *actions = _actions(reservation))
        ligne->ajouterFin(actions);
    return ligne;
}

// Works out both permissions first, so that a button with an empty menu is never made. Validation
// needs a pending reservation and its right; cancellation needs its own right and a status other
// than cancelled. A pending one can thus offer both, a validated one just the cancellation, and a
// cancelled one nothing.
QWidget *ReservationsBiensPage::_actions(const ReservationBienLocale &reservation)
{
    const bool valider = reservation.statut() == texteDe(ReservationBienLocaleStatut::en_attente)
                         && _droits.contains(droits::immobilier_reservations_valider);
    const bool annuler = reservation.statut() != texteDe(ReservationBienLocaleStatut::annulee)
                         && _droits.contains(droits::immobilier_reservations_annuler);
    if (!valider && !annuler)
        return nullptr;
    auto *bouton = new QToolButton;
    bouton->setObjectName(QStringLiteral("actions"));
    bouton->setText(QStringLiteral("⋮"));
    bouton->setPopupMode(QToolButton::InstantPopup);
    // The button is made the parent because setMenu does not take ownership; the menu is then
    // destroyed with it.
    auto *menu = new QMenu(bouton);
    // Copied for the handlers, which run after the reservation reference may have gone.
    const QString uuid = reservation.uuid();
    if (valider) {
        QAction *action = menu->addAction(QStringLiteral("Valider"));
        action->setObjectName(QStringLiteral("valider"));
        connect(action, &QAction::triggered, this, [this, uuid] {
            executer(this, _session, [&] { biensDe(_session).validerReservation(uuid); },
                     QStringLiteral("Réservation validée."));
        });
    }
    if (annuler) {
        QAction *action = menu->addAction(QStringLiteral("Annuler la réservation"));
        action->setObjectName(QStringLiteral("annuler"));
        // Cancelling asks for confirmation and so is a coroutine started through lancerAction,
        // whereas validating runs directly.
        connect(action, &QAction::triggered, this,
                [this, uuid] { lancerAction(this, [this, uuid] { return _annuler(uuid); }); });
    }
    bouton->setMenu(menu);
    return bouton;
}

// The uuid is taken by value so that it lives in the coroutine's frame. The action captures it by
// reference, which holds because the frame stays alive while the confirmation is awaited.
QCoro::Task<> ReservationsBiensPage::_annuler(QString uuid)
{
    co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Annuler cette réservation ?"),
        QStringLiteral("La période redevient libre."),
        [this, &uuid] { biensDe(_session).annulerReservation(uuid); },
        QStringLiteral("Réservation annulée."));
}
