/*
 * Manages table bookings: their creation, editing, status changes and deletion, and the deposits
 * taken or refunded on them. Writes happen in a transaction that first reads the booking, or for a
 * new one checks its table for overlaps, then pass through _operer with a payload and snapshots.
 * Deposits and refunds share _mouvement, which writes the payment and the booking together.
 * _champsReservation and _payloadReservation turn the same input into the local row and the
 * payload, so a field changed in one must be changed in the other. Amounts are kept in minor units
 * and converted for the payload.
 */
#include "resto/resto_suite_service.h"

#include "data/resto/resto_reservations_paiements.h"
#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace {

using Etats = RestoReservationsPaiements;

[[noreturn]] void refuser(const char *code, const QString &message)
{
    throw GestionException(QString::fromLatin1(code), message);
}

[[noreturn]] void introuvable()
{
    refuser("introuvable", QStringLiteral("Réservation introuvable."));
}

// These two statuses block further edits and status changes. A no-show is not among them, so it
// can still be edited or given another status.
bool finale(const QString &statut)
{
    return statut == Etats::terminee || statut == Etats::annulee;
}

// Wall-clock time: a day that skips or repeats an hour must not make a
// booking's span vanish or stretch.
std::optional<QDateTime> debut(const QString &date, const QString &heure)
{
    // Either part failing to parse gives nullopt, which conflit reads as "no overlap can be
    // computed".
    const QDate jour = QDate::fromString(date, Qt::ISODate);
    const QTime moment = QTime::fromString(heure, QStringLiteral("HH:mm"));
    if (!jour.isValid() || !moment.isValid())
        return std::nullopt;
    return QDateTime(jour, moment, Qt::UTC);
}

} // namespace

QString RestoSuiteService::creerReservation(const ReservationSaisie &saisie)
{
    _exiger({droits::resto_reservation_create});
    return _db.transaction([&] {
        // Validation runs inside the transaction so that the overlap test and the insert work on
        // the same set of bookings. Done outside, two writers could both find the table free.
        _validerReservation(saisie, std::nullopt);
        const QString uuid = _uuid();
        const auto &reservations = _db.reservationsLocales();
        ReservationsLocalesCompanion ligne = _champsReservation(saisie);
        // _champsReservation leaves the uuid out because an edit shares it and must not touch that
        // column.
        ligne.uuid = uuid;
        _operer(types_operation::reservation_creer, _payloadReservation(uuid, saisie),
                {_snap(reservations, uuid, std::nullopt)}, [&] { _db.inserer(reservations, ligne); });
        return uuid;
    });
}

void RestoSuiteService::modifierReservation(const QString &uuid, const ReservationSaisie &saisie)
{
    _exiger({droits::resto_reservation_edit});
    _db.transaction([&] {
        const ReservationLocale avant = _reservationExigee(uuid);
        // Tested before the input, so a finished or cancelled booking gets this refusal whatever
        // was typed.
        if (finale(avant.statut()))
            refuser("reservation_non_modifiable", QStringLiteral("Une réservation ") + libelleStatut(avant.statut()).toLower()
                                                       + QStringLiteral(" ne peut plus être modifiée."));
        _validerReservation(saisie, avant);
        const auto &reservations = _db.reservationsLocales();
        ReservationsLocalesCompanion champs = _champsReservation(saisie);
        // The payment status depends on the estimate as well as on the deposit. With 10000 paid,
        // lowering the estimate from 20000 to 10000 means the deposit covers it in full, though no
        // money moved.
        champs.statutPaiement = Etats::statutPaiement(saisie.montantEstimeMineur, avant.montantPayeMineur());
        _operer(types_operation::reservation_modifier, _payloadReservation(uuid, saisie),
                {_snap(reservations, uuid, std::optional(avant))},
                [&] { _db.mettreAJour(reservations, champs, reservations.uuid().egal(uuid)); });
    });
}

void RestoSuiteService::changerStatutReservation(const QString &uuid, const QString &statut)
{
    _exiger({droits::resto_reservation_edit});
    // The status arrives as free text, so it is held against the five known values before any row
    // is read.
    if (statut != Etats::enAttente && statut != Etats::confirmee && statut != Etats::terminee && statut != Etats::annulee
        && statut != Etats::noShow)
        refuser("statut_invalide", QStringLiteral("Statut invalide."));
    _db.transaction([&] {
        const ReservationLocale avant = _reservationExigee(uuid);
        if (finale(avant.statut()))
            refuser("reservation_non_modifiable", QStringLiteral("Le statut d'une réservation ")
                                                       + libelleStatut(avant.statut()).toLower()
                                                       + QStringLiteral(" ne peut plus être modifié."));
        // Cancelling is final, so the deposit has to be refunded first. The other statuses do not
        // ask for this: a completed booking or a no-show may keep its deposit.
        if (statut == Etats::annulee && avant.montantPayeMineur() > 0)
            refuser("acompte_a_rembourser", QStringLiteral("Remboursez d'abord l'acompte avant d'annuler."));
        const auto &reservations = _db.reservationsLocales();
        _operer(types_operation::reservation_statut, {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}},
                {_snap(reservations, uuid, std::optional(avant))}, [&] {
                    _db.mettreAJour(reservations, Etats::changementStatut(avant, statut), reservations.uuid().egal(uuid));
                });
    });
}

// Takes a deposit, in minor units, up to what remains of the estimate. Several deposits may follow
// one another until nothing remains.
void RestoSuiteService::payer(const QString &reservationUuid, const QString &modePaiement, qint64 montantMineur)
{
    _exiger({droits::resto_reservation_edit});
    // The deposit held is read under the write lock: another writer's
    // deposit taken meanwhile counts against what remains.
    _db.transaction([&] {
        const ReservationLocale avant = _reservationExigee(reservationUuid);
        if (montantMineur < 1)
            refuser("payload_invalide", QStringLiteral("Le montant doit être supérieur à 0."));
        // An inactive means of payment is refused in the same way as an unknown one.
        const auto moyen = _db.moyensPaiementLocaux().trouver(modePaiement);
        if (!moyen || !moyen->actif())
            refuser("moyen_paiement_inconnu", QStringLiteral("Moyen de paiement inconnu."));
        if (avant.statut() == Etats::annulee)
            refuser("reservation_annulee", QStringLiteral("Impossible d'encaisser un acompte sur une réservation annulée."));
        const qint64 total = avant.montantTotalMineur();
        // An estimate of 0 is allowed when booking, but it leaves nothing to set a deposit
        // against.
        if (total < 1)
            refuser("montant_estime_requis", QStringLiteral("Renseignez d'abord le montant estimé de la réservation."));
        // An estimate of 30000 with 10000 paid leaves 20000. The clamp turns a negative remainder
        // into 0, which refuses any further deposit, and keeps the remainder from exceeding the
        // total.
        const qint64 reste =
            std::clamp<qint64>(CalculMonnaie::difference(total, avant.montantPayeMineur(), QStringLiteral("le reste à payer")), 0, total);
        if (montantMineur > reste)
            refuser("montant_depasse_reste", QStringLiteral("Le montant dépasse le reste à payer."));
        // The same uuid identifies the payment in the new row, in its snapshot and in the payload.
        const QString paiementUuid = _uuid();
        _mouvement(avant, paiementUuid, Etats::depot(avant, paiementUuid, montantMineur, modePaiement, _maintenantIso()),
                   types_operation::reservation_payer,
                   {{"uuid", reservationUuid.toStdString()},
                    {"paiement_uuid", paiementUuid.toStdString()},
                    {"montant", _monnaie().versServeur(montantMineur)},
                    {"mode_paiement", modePaiement.toStdString()}});
    });
}

// Gives back all or part of the deposit held. The status is not tested, so a refund stays possible
// after the booking was completed or marked as a no-show.
void RestoSuiteService::rembourser(const QString &reservationUuid, qint64 montantMineur)
{
    _exiger({droits::resto_reservation_edit});
    _db.transaction([&] {
        const ReservationLocale avant = _reservationExigee(reservationUuid);
        if (montantMineur < 1)
            refuser("payload_invalide", QStringLiteral("Le montant à rembourser doit être supérieur à 0."));
        // With 10000 held, refunding 4000 passes and 12000 is refused, so the deposit cannot go
        // below zero. A booking with no deposit refuses every refund here.
        if (montantMineur > avant.montantPayeMineur())
            refuser("montant_rembourse_depasse", QStringLiteral("Le remboursement dépasse l'acompte encaissé."));
        const QString paiementUuid = _uuid();
        // No means of payment is asked for: the payload carries the fixed remboursement value in
        // its place.
        _mouvement(avant, paiementUuid, Etats::rembourser(avant, paiementUuid, montantMineur, _maintenantIso()),
                   types_operation::reservation_rembourser,
                   {{"uuid", reservationUuid.toStdString()},
                    {"paiement_uuid", paiementUuid.toStdString()},
                    {"montant", _monnaie().versServeur(montantMineur)},
                    {"mode_paiement", QString(Etats::remboursement).toStdString()}});
    });
}

void RestoSuiteService::supprimerReservation(const QString &uuid)
{
    _exiger({droits::resto_reservation_delete});
    _db.transaction([&] {
        const ReservationLocale avant = _reservationExigee(uuid);
        const auto &paiements = _db.reservationPaiementsLocaux();
        // Both tests are needed. After a full refund the amount held is 0 but the payment rows
        // remain, and the second test finds them.
        if (avant.montantPayeMineur() >= 1
            || _db.premier(paiements, {.condition = paiements.reservationUuid().egal(uuid)}))
            refuser("suppression_impossible",
                    QStringLiteral("Cette réservation a un historique de paiement : annulez-la plutôt que de la supprimer."));
        const auto &reservations = _db.reservationsLocales();
        _operer(types_operation::reservation_supprimer, {{"uuid", uuid.toStdString()}},
                {_snap(reservations, uuid, std::optional(avant))},
                [&] { _db.supprimer(reservations, reservations.uuid().egal(uuid)); });
    });
}

std::optional<ReservationLocale> RestoSuiteService::reservation(const QString &uuid)
{
    return _db.reservationsLocales().trouver(uuid);
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerReservations(std::function<void(const std::vector<ReservationLocale> &)> ecouteur)
{
    const auto &reservations = _db.reservationsLocales();
    // Latest booking first. Dates as yyyy-MM-dd and times as HH:mm sort as text in calendar order.
    return _db.surveiller(reservations,
                          {.ordre = {reservations.dateReservation().decroissant(),
                                     reservations.heureReservation().decroissant()}},
                          std::move(ecouteur));
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerPaiements(const QString &reservationUuid,
                                     std::function<void(const std::vector<ReservationPaiementLocal> &)> ecouteur)
{
    const auto &paiements = _db.reservationPaiementsLocaux();
    return _db.surveiller(paiements,
                          {.condition = paiements.reservationUuid().egal(reservationUuid),
                           .ordre = {paiements.datePaiement().decroissant()}},
                          std::move(ecouteur));
}

// Finds a booking that overlaps the requested span on the same table. Without a table, or when the
// date or time cannot be read, it answers that there is none, so callers must validate both
// beforehand.
std::optional<ReservationLocale> RestoSuiteService::conflit(const QString &date, const QString &heure,
                                                            qint64 dureeMinutes, const std::optional<QString> &ignorer,
                                                            const std::optional<QString> &tableUuid)
{
    if (!tableUuid)
        return std::nullopt;
    const auto debutNouveau = debut(date, heure);
    if (!debutNouveau)
        return std::nullopt;
    const QDateTime finNouveau = debutNouveau->addSecs(dureeMinutes * 60);
    const auto &reservations = _db.reservationsLocales();
    // Pending and confirmed bookings are the ones that hold a table. The rowid order keeps the
    // answer the same from call to call when several overlap.
    for (ReservationLocale &candidate : _db.selectionner(
             reservations, {.condition = reservations.tableUuid().egal(*tableUuid)
                                         && reservations.statut().dans(std::vector<QString>{Etats::enAttente, Etats::confirmee}),
                            .ordre = {{QStringLiteral("rowid")}}})) {
        // When ignorer is empty it equals no uuid, so a new booking is compared with every
        // candidate.
        if (candidate.uuid() == ignorer)
            continue;
        const auto debutCandidate = debut(candidate.dateReservation(), candidate.heureReservation());
        if (!debutCandidate)
            continue;
        // A stored duration of zero or less counts as 90 minutes, since an empty span would hide
        // most overlaps.
        const qint64 duree = candidate.dureeMinutes() > 0 ? candidate.dureeMinutes() : 90;
        // The end of a span is excluded. A booking at 19:00 for 90 minutes ends at 20:30: a new
        // one at 20:30 passes, one at 20:15 clashes. Full dates are compared, so a span that runs
        // past midnight is handled too.
        if (*debutNouveau < debutCandidate->addSecs(duree * 60) && *debutCandidate < finNouveau)
            return std::move(candidate);
    }
    return std::nullopt;
}

// Throws at the first broken rule. The overlap test comes last because conflit reports no clash
// for a date or time it cannot read, so both must have been checked by then. existante is the
// booking being edited, or nullopt for a new one.
void RestoSuiteService::_validerReservation(const ReservationSaisie &saisie,
                                            const std::optional<ReservationLocale> &existante)
{
    const auto client = texteNettoye(saisie.clientUuid);
    if (!client && !texteNettoye(saisie.nomClient))
        refuser("payload_invalide", QStringLiteral("Le nom du client est requis pour une réservation sans compte client."));
    static const QRegularExpression formatDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern checks the shape and the parse checks the calendar: 2025-02-30 has the right
    // shape but is no date.
    if (!formatDate.match(saisie.date).hasMatch() || !QDate::fromString(saisie.date, Qt::ISODate).isValid())
        refuser("payload_invalide", QStringLiteral("Date invalide."));
    static const QRegularExpression formatHeure(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{2}:[0-9]{2}")));
    if (!formatHeure.match(saisie.heure).hasMatch())
        refuser("heure_invalide", QStringLiteral("L'heure doit être au format HH:MM."));
    // "25:99" is written as asked: the hour itself is wrong.
    if (!QTime::fromString(saisie.heure, QStringLiteral("HH:mm")).isValid())
        refuser("heure_invalide", QStringLiteral("L'heure n'est pas valide."));
    // Comparing text works because both sides are written yyyy-MM-dd. Edits skip this test, so a
    // booking whose day has passed can still be corrected.
    if (!existante && saisie.date < _aujourdhui())
        refuser("date_passee", QStringLiteral("La date de réservation ne peut pas être dans le passé."));
    if (saisie.dureeMinutes < 15 || saisie.dureeMinutes > 600)
        refuser("payload_invalide", QStringLiteral("La durée doit être comprise entre 15 et 600 minutes."));
    if (saisie.nombrePersonnes < 1 || saisie.nombrePersonnes > 100)
        refuser("payload_invalide", QStringLiteral("Le nombre de personnes doit être compris entre 1 et 100."));
    if (saisie.montantEstimeMineur < 0)
        refuser("payload_invalide", QStringLiteral("Le montant estimé ne peut pas être négatif."));
    if (client && !_db.clientsLocaux().trouver(*client))
        refuser("client_inconnu", QStringLiteral("Client inconnu."));
    const auto tableUuid = texteNettoye(saisie.tableUuid);
    if (tableUuid) {
        const auto table = _db.tablesRestoLocales().trouver(*tableUuid);
        if (!table)
            refuser("table_inconnue", QStringLiteral("Cette table n'existe pas ou n'est plus disponible."));
        // A capacity of 0 or less sets no limit on the party size.
        if (table->capacite() > 0 && saisie.nombrePersonnes > table->capacite())
            refuser("capacite_depassee", QStringLiteral("Cette table ne peut accueillir que %1 (demande : %2).")
                                             .arg(FormatFr::nombre(table->capacite(), QStringLiteral("personne")),
                                                  FormatFr::entier(saisie.nombrePersonnes)));
    }
    // With 10000 already taken, an estimate of 8000 is refused; otherwise the remainder computed
    // in payer would be negative.
    if (existante && saisie.montantEstimeMineur < existante->montantPayeMineur())
        refuser("montant_inferieur_encaisse",
                QStringLiteral("Le montant estimé ne peut pas être inférieur à l'acompte déjà encaissé."));
    // An edited booking passes its own uuid to be ignored; it would otherwise clash with its own
    // current slot.
    const auto occupee = conflit(saisie.date, saisie.heure, saisie.dureeMinutes,
                                 existante ? std::optional(existante->uuid()) : std::nullopt, tableUuid);
    if (occupee) {
        // A booking may not have a number yet, in which case the message says that it is awaiting
        // one.
        const QString numero = occupee->numero().value_or(QString());
        refuser("table_deja_reservee", QStringLiteral("Table déjà réservée sur ce créneau (réservation %1).")
                                           .arg(numero.isEmpty() ? QStringLiteral("en attente de numéro") : numero));
    }
}

// Builds the columns that creation and editing share. The uuid and the payment status are left to
// the callers.
ReservationsLocalesCompanion RestoSuiteService::_champsReservation(const ReservationSaisie &saisie)
{
    const auto client = texteNettoye(saisie.clientUuid);
    return {.clientUuid = client,
            .nomClient = client ? std::nullopt : texteNettoye(saisie.nomClient),
            .telephoneClient = texteNettoye(saisie.telephone),
            .emailClient = texteNettoye(saisie.email),
            .tableUuid = texteNettoye(saisie.tableUuid),
            .dateReservation = saisie.date,
            .heureReservation = saisie.heure,
            .dureeMinutes = saisie.dureeMinutes,
            .nombrePersonnes = saisie.nombrePersonnes,
            .montantTotalMineur = saisie.montantEstimeMineur,
            .notes = texteNettoye(saisie.notes)};
}

// Cleans the texts in the same way as _champsReservation, so the payload and the local row agree.
// The estimate is the one value converted, from minor units through _monnaie.
RestoSuiteService::Json RestoSuiteService::_payloadReservation(const QString &uuid, const ReservationSaisie &saisie)
{
    const auto client = texteNettoye(saisie.clientUuid);
    return {{"uuid", uuid.toStdString()},
            {"client_uuid", jsonTexte(client)},
            {"nom_client", jsonTexte(client ? std::nullopt : texteNettoye(saisie.nomClient))},
            {"telephone_client", jsonTexte(texteNettoye(saisie.telephone))},
            {"email_client", jsonTexte(texteNettoye(saisie.email))},
            {"table_uuid", jsonTexte(texteNettoye(saisie.tableUuid))},
            {"date_reservation", saisie.date.toStdString()},
            {"heure_reservation", saisie.heure.toStdString()},
            {"duree_minutes", saisie.dureeMinutes},
            {"nombre_personnes", saisie.nombrePersonnes},
            {"montant_total", _monnaie().versServeur(saisie.montantEstimeMineur)},
            {"notes", jsonTexte(texteNettoye(saisie.notes))}};
}

// Writes the payment and the updated booking in one operation, so the history and the amount held
// move together. Call it inside the transaction in which avant was read: mouvement was computed
// from that row, and a later deposit by another writer would be overwritten.
void RestoSuiteService::_mouvement(const ReservationLocale &avant, const QString &paiementUuid,
                                   const RestoReservationsPaiements::Mouvement &mouvement, TypeOperation type,
                                   const Json &payload)
{
    const auto &reservations = _db.reservationsLocales();
    const auto &paiements = _db.reservationPaiementsLocaux();
    _operer(type, payload,
            {_snap(reservations, avant.uuid(), std::optional(avant)),
             _snap(paiements, paiementUuid, std::nullopt)},
            [&] {
                _db.inserer(paiements, mouvement.paiement);
                _db.mettreAJour(reservations, mouvement.reservation, reservations.uuid().egal(avant.uuid()));
            });
}

// The throwing counterpart of reservation(), for callers that cannot go on without the row.
ReservationLocale RestoSuiteService::_reservationExigee(const QString &uuid)
{
    auto reservation = _db.reservationsLocales().trouver(uuid);
    if (!reservation)
        introuvable();
    return std::move(*reservation);
}

// The day is taken in local time, as users type it: at 23:30 UTC a place one hour ahead is already
// on the next date. The format must match saisie.date, with which it is compared as text.
QString RestoSuiteService::_aujourdhui()
{
    return _horloge().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Local time with milliseconds and no offset. The quotes keep the T as a literal character in the
// Qt format.
QString RestoSuiteService::_maintenantIso()
{
    return _horloge().toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// Looked up on each call rather than kept, so a payload uses the currency recorded at that moment.
Monnaie RestoSuiteService::_monnaie()
{
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}
