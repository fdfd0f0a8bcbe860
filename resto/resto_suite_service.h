#pragma once

#include "data/app_database.h"
#include "data/resto/resto_reservations_paiements.h"
#include "gestion/service_local.h"
#include "resto/avoirs_resto.h"
#include "resto/motifs_resto.h"
#include "resto/preparation_saisie.h"
#include "resto/preparations_resto.h"
#include "resto/reservation_saisie.h"
#include "resto/reservations_resto.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The restaurant's batches prepared in advance, bookings with their
// deposits, cancellation reasons and credit notes, as the pages reach them:
// one entry over the use cases that share the management context. Every
// change checks the user's rights first, then the record, and writes its
// local rows, their undo snapshot and one outbox operation in one
// transaction; a refusal is a GestionException with its own code, thrown
// before anything is written.
class RestoSuiteService : public ServiceLocal
{
public:
    RestoSuiteService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // Batches of a dish or a menu cooked in advance. Validating takes the
    // components out of stock and puts the portions into the dish's prepared
    // stock; closing takes out what is left of them; cancelling gives back
    // what the batch still holds. Each reads the stock inside its write.
    // Gives the new batch's uuid.
    QString creerPreparation(const QString &produitUuid, qint64 portions, std::optional<qint64> tempsMinutes,
                             const QString &commentaire, const std::vector<ComposantPreparation> &composants)
    {
        return _preparations.creer(produitUuid, portions, tempsMinutes, commentaire, composants);
    }
    void validerPreparation(const QString &uuid) { _preparations.valider(uuid); }
    // quantiteVendue: none when the user typed no whole number.
    void cloturerPreparation(const QString &uuid, std::optional<qint64> quantiteVendue)
    {
        _preparations.cloturer(uuid, quantiteVendue);
    }
    void annulerPreparation(const QString &uuid) { _preparations.annuler(uuid); }
    // Only while it is being entered, with its component lines.
    void supprimerPreparation(const QString &uuid) { _preparations.supprimer(uuid); }
    std::optional<DetailPreparation> detailPreparation(const QString &uuid) { return _preparations.detail(uuid); }
    // Every batch, newest first; again after every change.
    std::unique_ptr<RequeteSurveillee>
    observerPreparations(std::function<void(const std::vector<PreparationLocale> &)> ecouteur)
    {
        return _preparations.observer(std::move(ecouteur));
    }
    // One per composition row of the dish or menu, in the table's order.
    std::vector<ComposantPreparation> compositionDe(const QString &produitUuid)
    {
        return _preparations.compositionDe(produitUuid);
    }

    // Bookings. A new one waits for its number from the server. Gives its uuid.
    QString creerReservation(const ReservationSaisie &saisie) { return _reservations.creer(saisie); }
    // Every field is sent again, even unchanged ones.
    void modifierReservation(const QString &uuid, const ReservationSaisie &saisie) { _reservations.modifier(uuid, saisie); }
    void changerStatutReservation(const QString &uuid, const QString &statut) { _reservations.changerStatut(uuid, statut); }
    // A deposit of 1 up to what remains to pay, by an active payment means.
    void payer(const QString &reservationUuid, const QString &modePaiement, qint64 montantMineur)
    {
        _reservations.payer(reservationUuid, modePaiement, montantMineur);
    }
    // Gives back up to the deposit held.
    void rembourser(const QString &reservationUuid, qint64 montantMineur)
    {
        _reservations.rembourser(reservationUuid, montantMineur);
    }
    // Only a booking that never had a payment.
    void supprimerReservation(const QString &uuid) { _reservations.supprimer(uuid); }

    std::optional<ReservationLocale> reservation(const QString &uuid) { return _reservations.reservation(uuid); }
    // Every booking, latest day and time first; again after every change.
    std::unique_ptr<RequeteSurveillee> observerReservations(std::function<void(const std::vector<ReservationLocale> &)> ecouteur)
    {
        return _reservations.observer(std::move(ecouteur));
    }
    // The booking's deposits and refunds, latest first.
    std::unique_ptr<RequeteSurveillee> observerPaiements(const QString &reservationUuid,
                                                         std::function<void(const std::vector<ReservationPaiementLocal> &)> ecouteur)
    {
        return _reservations.observerPaiements(reservationUuid, std::move(ecouteur));
    }
    // The first pending or confirmed booking of the table whose span overlaps
    // this one; none without a table. ignorer: the booking being modified.
    std::optional<ReservationLocale> conflit(const QString &date, const QString &heure, qint64 dureeMinutes,
                                             const std::optional<QString> &ignorer = std::nullopt,
                                             const std::optional<QString> &tableUuid = std::nullopt)
    {
        return _reservations.conflit(date, heure, dureeMinutes, ignorer, tableUuid);
    }
    // "En attente", "Confirmée"…; the word itself when unknown.
    static QString libelleStatut(const QString &statut) { return ReservationsResto::libelleStatut(statut); }
    // "Non payé", "Acompte versé", "Payé intégralement".
    static QString libelleStatutPaiement(const QString &statutPaiement)
    {
        return ReservationsResto::libelleStatutPaiement(statutPaiement);
    }

    // Cancellation reasons: every one, unranked first, then by rank and label;
    // again after every change.
    std::unique_ptr<RequeteSurveillee> observerMotifs(std::function<void(const std::vector<MotifAnnulationLocal> &)> ecouteur)
    {
        return _motifs.observer(std::move(ecouteur));
    }
    // The active ones, read once, unranked first, then by rank.
    std::vector<MotifAnnulationLocal> motifsActifs() { return _motifs.actifs(); }

    // Managing the reasons, for holders of "resto.motifs_annulation.manage".
    // A code is 1 to 50 of A-Z, a-z, 0-9, "_", "-", unique whatever the case
    // of the others' activity; a label 1 to 150 once trimmed. Gives the uuid.
    QString creerMotif(const QString &code, const QString &libelle) { return _motifs.creer(code, libelle); }
    // Sends and writes only what changed; nothing at all when nothing did.
    void modifierMotif(const QString &uuid, const std::optional<QString> &libelle = std::nullopt,
                       const std::optional<bool> &actif = std::nullopt)
    {
        _motifs.modifier(uuid, libelle, actif);
    }
    // Refused while a credit note names it: it is switched off instead.
    void supprimerMotif(const QString &uuid) { _motifs.supprimer(uuid); }

    // Credit notes on the lines of paid orders, for holders of
    // "resto.ventes.generer_avoir": the whole line's stored total, once per
    // line, with an active reason; detail is kept only for "autre", which
    // needs one. Gives the credit note's uuid.
    QString genererAvoir(const QString &detail, const QString &ligneUuid, const QString &motifUuid)
    {
        return _avoirs.generer(detail, ligneUuid, motifUuid);
    }
    // Every credit note, newest first; again after every change.
    std::unique_ptr<RequeteSurveillee> observerAvoirs(std::function<void(const std::vector<AvoirRestoLocal> &)> ecouteur)
    {
        return _avoirs.observer(std::move(ecouteur));
    }
    // The 60 paid orders created last, newest first.
    std::unique_ptr<RequeteSurveillee>
    observerCommandesPayees(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
    {
        return _avoirs.observerCommandesPayees(std::move(ecouteur));
    }

private:
    PreparationsResto _preparations;
    ReservationsResto _reservations;
    MotifsResto _motifs;
    AvoirsResto _avoirs;
};
