/*
 * Exposes one class whose public methods mostly forward to member objects, one for each area of
 * property management. Calls that change data go to the use-case members, single reads go to
 * _lectures, and subscriptions go to _observations. The use cases are constructed from a context
 * supplied by the ServiceLocal base, and most also receive the same _lectures, which makes the
 * order of the private fields significant. Arguments are passed on without checks or conversion at
 * this level.
 */
#pragma once

#include "biens/bien_saisie.h"
#include "biens/chauffeurs_biens.h"
#include "biens/echeancier_loyers.h"
#include "biens/formes_biens.h"
#include "biens/intervention_saisie.h"
#include "biens/interventions_biens.h"
#include "biens/lectures_biens.h"
#include "biens/location_saisie.h"
#include "biens/locations_biens.h"
#include "biens/observations_biens.h"
#include "biens/parc_biens.h"
#include "biens/proprietaires_biens.h"
#include "biens/reservations_biens.h"
#include "biens/solde_proprietaire.h"
#include "biens/ventes_biens.h"
#include "data/app_database.h"
#include "gestion/service_local.h"

#include <QDate>
#include <QStringList>

#include <optional>

// The properties of the company and what is done with them, as the pages
// reach them: one entry over the use cases that share the management
// context (catalogue, sales, leases with their rent schedules, owners and
// their payouts, bookings, drivers, follow-up, the live lists). Every change
// checks the rights, then the rows and the input, and writes its local rows
// with one outbox operation and its undo snapshot; a refusal is a
// GestionException with its own code and leaves nothing written. The service
// never talks to the server.
class BiensService : public ServiceLocal
{
public:
    using Surveillance = ObservationsBiens::Surveillance;
    // Re-exports the listener type of ObservationsBiens, so callers can name it through this
    // class; the parameter is the row type being watched.
    template<class L>
    using Ecouteur = ObservationsBiens::Ecouteur<L>;

    // Takes the clock and the identifier generator as parameters, so a caller can supply fixed
    // ones and get repeatable dates and identifiers.
    BiensService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    static const std::vector<TypeBien> &typesBien() { return ParcBiens::types(); }
    static QString dateIso(const QDate &date) { return formes_biens::dateIso(date); }
    // Keeps the calendar day of the moment in its own time zone and drops the time: 23:30 on 4 May
    // gives 4 May, with no conversion to UTC.
    static QString dateIso(const QDateTime &moment) { return formes_biens::dateIso(moment.date()); }

    // Returns an empty optional rather than throwing when nothing is found, so callers must test
    // the result before using it.
    std::optional<BienLocal> bien(const QString &uuid) { return _lectures.bien(uuid); }
    // The day by the service's clock: what the pages call today.
    QDate aujourdhui() const { return _horloge().date(); }

    QString creerBien(const BienSaisie &saisie) { return _parc.creer(saisie); }
    // The status is a separate argument because it is not taken from the input form; creation has
    // no such parameter.
    void modifierBien(const QString &uuid, const BienSaisie &saisie, const QString &statut)
    {
        _parc.modifier(uuid, saisie, statut);
    }
    void supprimerBien(const QString &uuid) { _parc.supprimer(uuid); }
    // Two identifiers and two amounts sit side by side with the same types, so swapped arguments
    // still compile: the property comes before the client, the price before the advance.
    QString vendre(const QString &bienUuid, const QString &clientUuid, qint64 prix, qint64 avance,
                   const std::optional<QString> &notes)
    {
        return _ventes.vendre(bienUuid, clientUuid, prix, avance, notes);
    }
    // Takes the amount of this payment, as payerEcheance does for rents.
    void payerVente(const QString &uuid, qint64 montant) { _ventes.payer(uuid, montant); }
    void annulerVente(const QString &uuid) { _ventes.annuler(uuid); }

    // Returns the identifier of the new lease, which resilier and observerEcheances take as their
    // argument.
    QString louer(const LocationSaisie &saisie) { return _locations.louer(saisie); }
    void resilier(const QString &uuid) { _locations.resilier(uuid); }
    // The identifier is that of the instalment, not of the lease it belongs to.
    void payerEcheance(const QString &uuid, qint64 montant) { _locations.payerEcheance(uuid, montant); }
    // Static, like datesEcheances, so a schedule can be worked out without a service or a
    // database. The result can be passed as n to datesEcheances.
    static int nombreEcheances(const QDate &debut, const std::optional<QDate> &fin)
    {
        return EcheancierLoyers::nombreEcheances(debut, fin);
    }
    static QStringList datesEcheances(const QDate &debut, qint64 jour, int n)
    {
        return EcheancierLoyers::datesEcheances(debut, jour, n);
    }

    // Rates in hundredths of a percent, 0 to 10000.
    QString creerProprietaire(const QString &nom, const std::optional<QString> &telephone,
                              const std::optional<QString> &email, qint64 tauxCommissionCentiemes,
                              const std::optional<QString> &notes)
    {
        // The braces fill the input structure by position. Telephone and email have the same type,
        // so reordering the structure's fields would exchange them without a compile error.
        return _proprietaires.creer({nom, telephone, email, tauxCommissionCentiemes, notes});
    }
    void modifierProprietaire(const QString &uuid, const QString &nom, const std::optional<QString> &telephone,
                              const std::optional<QString> &email, qint64 tauxCommissionCentiemes,
                              const std::optional<QString> &notes)
    {
        _proprietaires.modifier(uuid, {nom, telephone, email, tauxCommissionCentiemes, notes});
    }
    void supprimerProprietaire(const QString &uuid) { _proprietaires.supprimer(uuid); }
    // Recomputed by the use case at each call and not cached here, so a value kept by a page can
    // be out of date after a payment or a payout.
    SoldeProprietaire soldeProprietaire(const QString &uuid) { return _proprietaires.solde(uuid); }
    // The date is chosen by the caller, not taken from the service's clock.
    QString creerReversement(const QString &proprietaireUuid, qint64 montant, const QDate &date,
                             const std::optional<QString> &modePaiement)
    {
        return _proprietaires.reverser(proprietaireUuid, montant, date, modePaiement);
    }

    // Start and end share a type, as do property and client, so their order at the call matters.
    // The identifier returned is the one to give to validerReservation or annulerReservation.
    QString creerReservation(const QString &bienUuid, const QString &clientUuid, const QDate &debut, const QDate &fin,
                             qint64 acompte, const std::optional<QString> &notes)
    {
        return _reservations.creer(bienUuid, clientUuid, debut, fin, acompte, notes);
    }
    void validerReservation(const QString &uuid) { _reservations.valider(uuid); }
    void annulerReservation(const QString &uuid) { _reservations.annuler(uuid); }

    QString creerChauffeur(const QString &nom, const std::optional<QString> &telephone,
                           const std::optional<QString> &numeroPermis, const std::optional<QDate> &permisExpireLe)
    {
        // Filled by position as for owners: the telephone and the licence number are both optional
        // strings and must keep this order.
        return _chauffeurs.creer({nom, telephone, numeroPermis, permisExpireLe});
    }
    // The active flag travels beside the input structure because creation does not take it.
    // Leasing with a driver refuses one who is not active.
    void modifierChauffeur(const QString &uuid, const QString &nom, const std::optional<QString> &telephone,
                           const std::optional<QString> &numeroPermis, const std::optional<QDate> &permisExpireLe,
                           bool actif)
    {
        _chauffeurs.modifier(uuid, {nom, telephone, numeroPermis, permisExpireLe}, actif);
    }
    void supprimerChauffeur(const QString &uuid) { _chauffeurs.supprimer(uuid); }

    QString creerIntervention(const InterventionSaisie &saisie) { return _interventions.creer(saisie); }
    // The amount is optional, so a status can change without one; an empty value differs from an
    // amount of zero.
    void changerStatutIntervention(const QString &uuid, const QString &statut, const std::optional<qint64> &montant)
    {
        _interventions.changerStatut(uuid, statut, montant);
    }
    void supprimerIntervention(const QString &uuid) { _interventions.supprimer(uuid); }

    // Listeners are taken by value and moved along, which avoids copying what they capture. The
    // returned Surveillance is handed straight to the caller and no copy is kept here.
    Surveillance observerBiens(Ecouteur<BienLocal> ecouteur) { return _observations.biens(std::move(ecouteur)); }
    // Watches a single property, so the listener receives an optional and has to handle the case
    // where there is no row.
    Surveillance observerBien(const QString &uuid, std::function<void(const std::optional<BienLocal> &)> ecouteur)
    {
        return _observations.bien(uuid, std::move(ecouteur));
    }
    Surveillance observerVentes(Ecouteur<VenteBienLocale> ecouteur) { return _observations.ventes(std::move(ecouteur)); }
    Surveillance observerLocations(Ecouteur<LocationBienLocale> ecouteur)
    {
        return _observations.locations(std::move(ecouteur));
    }
    // Limited to the instalments of one lease, unlike observerLocations, which takes no filter.
    Surveillance observerEcheances(const QString &locationUuid, Ecouteur<EcheanceLoyerLocale> ecouteur)
    {
        return _observations.echeances(locationUuid, std::move(ecouteur));
    }
    Surveillance observerProprietaires(Ecouteur<ProprietaireLocal> ecouteur)
    {
        return _observations.proprietaires(std::move(ecouteur));
    }
    Surveillance observerReversements(const QString &proprietaireUuid, Ecouteur<ReversementLocal> ecouteur)
    {
        return _observations.reversements(proprietaireUuid, std::move(ecouteur));
    }
    Surveillance observerReservations(Ecouteur<ReservationBienLocale> ecouteur)
    {
        return _observations.reservations(std::move(ecouteur));
    }
    Surveillance observerChauffeurs(Ecouteur<ChauffeurLocal> ecouteur)
    {
        return _observations.chauffeurs(std::move(ecouteur));
    }
    // The property is optional here, while the other filtered subscriptions require an identifier.
    Surveillance observerInterventions(const std::optional<QString> &bienUuid,
                                       Ecouteur<InterventionBienLocale> ecouteur)
    {
        return _observations.interventions(bienUuid, std::move(ecouteur));
    }

private:
    // Must stay declared before the use cases: C++ initialises members in declaration order,
    // whatever the constructor's list says, and those below are built from it. Destruction runs in
    // reverse, so it also outlives them.
    LecturesBiens _lectures;
    ObservationsBiens _observations;
    ParcBiens _parc;
    VentesBiens _ventes;
    LocationsBiens _locations;
    ProprietairesBiens _proprietaires;
    ReservationsBiens _reservations;
    // Built from the context alone, without _lectures, unlike the other use cases.
    ChauffeursBiens _chauffeurs;
    InterventionsBiens _interventions;
};
