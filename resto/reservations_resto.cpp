/*
 * Applies booking and deposit changes locally and reports each one as an operation. Every write
 * checks the user's right, opens a transaction, reads the rows it depends on there, and throws a
 * refusal before anything is written. What passes goes to the context's operer in one call:
 * operation type, JSON payload, snapshot of the rows as they were, and a lambda doing the local
 * write. Deposits and refunds share one path that writes the payment row and the booking's held
 * amount together. Reads are either direct lookups or watched queries that feed a listener.
 */
#include "resto/reservations_resto.h"

#include "data/instantane_annulation.h"
#include "data/requete_surveillee.h"
#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "domain/monnaie_de_base.h"
#include "gestion/contexte_local.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "resto/horodatage_resto.h"
#include "resto/refus_resto.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace {

using Etats = RestoReservationsPaiements;
using Json = nlohmann::ordered_json;

// A no-show is not final: such a booking can still be modified and change status, whereas a
// finished or cancelled one refuses both.
bool finale(const QString &statut)
{
    return statut == Etats::terminee || statut == Etats::annulee;
}

// Wall-clock time: a day that skips or repeats an hour must not make a
// booking's span vanish or stretch.
std::optional<QDateTime> debut(const QString &date, const QString &heure)
{
    const QDate jour = QDate::fromString(date, Qt::ISODate);
    const QTime moment = QTime::fromString(heure, QStringLiteral("HH:mm"));
    if (!jour.isValid() || !moment.isValid())
        return std::nullopt;
    // UTC has no clock changes, so adding minutes is plain arithmetic: 23:30 plus 90 minutes is
    // 01:00 the next day.
    return QDateTime(jour, moment, Qt::UTC);
}

} // namespace

ReservationsResto::ReservationsResto(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

QString ReservationsResto::creer(const ReservationSaisie &saisie)
{
    _contexte.exiger({droits::resto_reservation_create});
    return _db.transaction([&] {
        // Runs in the same transaction as the insert, so the overlap check sees the bookings this
        // one will sit beside.
        _valider(saisie, std::nullopt);
        const QString uuid = _contexte.nouvelUuid();
        const auto &reservations = _db.reservationsLocales();
        // The form's fields carry no uuid, number or status. Only the uuid is added here; the
        // others stay unset in the insert.
        ReservationsLocalesCompanion ligne = _champs(saisie);
        ligne.uuid = uuid;
        // The empty previous state in the snapshot records that no such row existed before.
        _contexte.operer(types_operation::reservation_creer, _payload(uuid, saisie),
                         InstantaneAnnulation::multi({InstantaneAnnulation::entree(reservations, uuid, std::nullopt)}),
                         [&] { _db.inserer(reservations, ligne); });
        return uuid;
    });
}

void ReservationsResto::modifier(const QString &uuid, const ReservationSaisie &saisie)
{
    _contexte.exiger({droits::resto_reservation_edit});
    _db.transaction([&] {
        const ReservationLocale avant = _exigee(uuid);
        if (finale(avant.statut()))
            throw refusResto(RefusResto::reservationNonModifiable, {libelleStatut(avant.statut()).toLower()});
        // Passing the stored row lifts the ban on past days, keeps the booking from clashing with
        // itself, and sets the deposit held as the floor for the estimate.
        _valider(saisie, avant);
        const auto &reservations = _db.reservationsLocales();
        ReservationsLocalesCompanion champs = _champs(saisie);
        // The payment status depends on the estimate as well as on the money held, so it is worked
        // out again although no payment moved: a deposit that covered the old estimate may be only
        // part of a higher one.
        champs.statutPaiement = Etats::statutPaiement(saisie.montantEstimeMineur, avant.montantPayeMineur());
        _contexte.operer(types_operation::reservation_modifier, _payload(uuid, saisie),
                InstantaneAnnulation::multi({InstantaneAnnulation::entree(reservations, uuid, std::optional(avant))}),
                [&] { _db.mettreAJour(reservations, champs, reservations.uuid().egal(uuid)); });
    });
}

void ReservationsResto::changerStatut(const QString &uuid, const QString &statut)
{
    _contexte.exiger({droits::resto_reservation_edit});
    // Needs no stored row, so it is settled before the transaction opens. A text outside these
    // five would match neither the final states nor the ones that hold a table.
    if (statut != Etats::enAttente && statut != Etats::confirmee && statut != Etats::terminee && statut != Etats::annulee
        && statut != Etats::noShow)
        throw refusResto(RefusResto::statutInvalide);
    _db.transaction([&] {
        const ReservationLocale avant = _exigee(uuid);
        // Also refuses setting a final status again to the value it already has.
        if (finale(avant.statut()))
            throw refusResto(RefusResto::statutReservationFige, {libelleStatut(avant.statut()).toLower()});
        // The deposit has to be brought back to zero through rembourser first. Finishing a booking
        // or marking it as a no-show has no such condition.
        if (statut == Etats::annulee && avant.montantPayeMineur() > 0)
            throw refusResto(RefusResto::acompteARembourser);
        const auto &reservations = _db.reservationsLocales();
        _contexte.operer(types_operation::reservation_statut, {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}},
                InstantaneAnnulation::multi({InstantaneAnnulation::entree(reservations, uuid, std::optional(avant))}), [&] {
                    _db.mettreAJour(reservations, Etats::changementStatut(avant, statut), reservations.uuid().egal(uuid));
                });
    });
}

void ReservationsResto::payer(const QString &reservationUuid, const QString &modePaiement, qint64 montantMineur)
{
    _contexte.exiger({droits::resto_reservation_edit});
    // The deposit held is read under the write lock: another writer's
    // deposit taken meanwhile counts against what remains.
    _db.transaction([&] {
        const ReservationLocale avant = _exigee(reservationUuid);
        if (montantMineur < 1)
            throw refusResto(RefusResto::montantInvalide);
        // A payment means that exists but is inactive gets the same refusal as an unknown one.
        const auto moyen = _db.moyensPaiementLocaux().trouver(modePaiement);
        if (!moyen || !moyen->actif())
            throw refusResto(RefusResto::moyenPaiementInconnu);
        // Only cancellation blocks a payment. A finished booking still accepts one, so a balance
        // can be settled afterwards.
        if (avant.statut() == Etats::annulee)
            throw refusResto(RefusResto::reservationAnnulee);
        const qint64 total = avant.montantTotalMineur();
        // Without an estimate the remainder would be 0 and any amount would be refused as too
        // high; this gives the real reason. It also guarantees the bounds of the clamp below are
        // in order, which std::clamp requires.
        if (total < 1)
            throw refusResto(RefusResto::montantEstimeRequis);
        // With a total of 10000 and 4000 held, 6000 remains: 6000 is accepted and 6001 refused. If
        // more is held than the total, the negative difference becomes 0.
        const qint64 reste = std::clamp<qint64>(
            CalculMonnaie::difference(total, avant.montantPayeMineur(), QStringLiteral("le reste à payer")), 0, total);
        if (montantMineur > reste)
            throw refusResto(RefusResto::montantDepasseReste);
        // Generated once, because the payment row, the payload and the snapshot must all name the
        // same payment.
        const QString paiementUuid = _contexte.nouvelUuid();
        const QString le = momentIsoLocal(_contexte.maintenant());
        // The new held amount is derived from the row read in this transaction; an older copy
        // would lose a deposit taken in between. The payload's amount is converted for the server,
        // while the local movement is built from minor units.
        _mouvement(avant, paiementUuid, Etats::depot(avant, paiementUuid, montantMineur, modePaiement, le),
                   types_operation::reservation_payer,
                   {{"uuid", reservationUuid.toStdString()},
                    {"paiement_uuid", paiementUuid.toStdString()},
                    {"montant", _monnaie().versServeur(montantMineur)},
                    {"mode_paiement", modePaiement.toStdString()}});
    });
}

void ReservationsResto::rembourser(const QString &reservationUuid, qint64 montantMineur)
{
    _contexte.exiger({droits::resto_reservation_edit});
    _db.transaction([&] {
        const ReservationLocale avant = _exigee(reservationUuid);
        if (montantMineur < 1)
            throw refusResto(RefusResto::remboursementInvalide);
        // The deposit held is the only ceiling, and the booking's status is not looked at. With
        // nothing held, even an amount of 1 is refused.
        if (montantMineur > avant.montantPayeMineur())
            throw refusResto(RefusResto::remboursementDepasse);
        const QString paiementUuid = _contexte.nouvelUuid();
        const QString le = momentIsoLocal(_contexte.maintenant());
        // No payment means is asked for: the payload carries the refund marker in its place.
        _mouvement(avant, paiementUuid, Etats::rembourser(avant, paiementUuid, montantMineur, le),
                   types_operation::reservation_rembourser,
                   {{"uuid", reservationUuid.toStdString()},
                    {"paiement_uuid", paiementUuid.toStdString()},
                    {"montant", _monnaie().versServeur(montantMineur)},
                    {"mode_paiement", QString(Etats::remboursement).toStdString()}});
    });
}

void ReservationsResto::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::resto_reservation_delete});
    _db.transaction([&] {
        const ReservationLocale avant = _exigee(uuid);
        const auto &paiements = _db.reservationPaiementsLocaux();
        // The held amount alone is not enough: 4000 deposited and then refunded leaves 0 held but
        // two payment rows, and that history must keep its booking.
        if (avant.montantPayeMineur() >= 1
            || _db.premier(paiements, {.condition = paiements.reservationUuid().egal(uuid)}))
            throw refusResto(RefusResto::historiquePaiement);
        const auto &reservations = _db.reservationsLocales();
        // The snapshot keeps the whole row, which is gone from the table once the lambda has run.
        _contexte.operer(types_operation::reservation_supprimer, {{"uuid", uuid.toStdString()}},
                InstantaneAnnulation::multi({InstantaneAnnulation::entree(reservations, uuid, std::optional(avant))}),
                [&] { _db.supprimer(reservations, reservations.uuid().egal(uuid)); });
    });
}

// An unknown uuid gives an empty result here, where _exigee throws.
std::optional<ReservationLocale> ReservationsResto::reservation(const QString &uuid) const
{
    return _db.reservationsLocales().trouver(uuid);
}

std::unique_ptr<RequeteSurveillee>
ReservationsResto::observer(std::function<void(const std::vector<ReservationLocale> &)> ecouteur)
{
    const auto &reservations = _db.reservationsLocales();
    // Day and hour are fixed-width texts, so sorting them as text sorts them in time: on one day,
    // 20:30 comes before 19:00.
    return _db.surveiller(reservations,
                          {.ordre = {reservations.dateReservation().decroissant(),
                                     reservations.heureReservation().decroissant()}},
                          std::move(ecouteur));
}

std::unique_ptr<RequeteSurveillee>
ReservationsResto::observerPaiements(const QString &reservationUuid,
                                     std::function<void(const std::vector<ReservationPaiementLocal> &)> ecouteur)
{
    const auto &paiements = _db.reservationPaiementsLocaux();
    // Refunds are rows of the same table, so the listener receives them along with the deposits.
    return _db.surveiller(paiements,
                          {.condition = paiements.reservationUuid().egal(reservationUuid),
                           .ordre = {paiements.datePaiement().decroissant()}},
                          std::move(ecouteur));
}

std::optional<ReservationLocale> ReservationsResto::conflit(const QString &date, const QString &heure,
                                                            qint64 dureeMinutes, const std::optional<QString> &ignorer,
                                                            const std::optional<QString> &tableUuid) const
{
    if (!tableUuid)
        return std::nullopt;
    const auto debutNouveau = debut(date, heure);
    // An unreadable day or hour counts as no conflict, so callers have to check both beforehand,
    // as _valider does.
    if (!debutNouveau)
        return std::nullopt;
    const QDateTime finNouveau = debutNouveau->addSecs(dureeMinutes * 60);
    const auto &reservations = _db.reservationsLocales();
    // Bookings of other days are read too, which lets a span running past midnight meet one of the
    // next day. Ordering by rowid keeps the choice stable when several overlap.
    for (ReservationLocale &candidate : _db.selectionner(
             reservations, {.condition = reservations.tableUuid().egal(*tableUuid)
                                         && reservations.statut().dans(std::vector<QString>{Etats::enAttente, Etats::confirmee}),
                            .ordre = {{QStringLiteral("rowid")}}})) {
        // With no booking to ignore the comparison is false for every candidate, so a new booking
        // is checked against them all.
        if (candidate.uuid() == ignorer)
            continue;
        const auto debutCandidate = debut(candidate.dateReservation(), candidate.heureReservation());
        // A stored row whose day or hour cannot be read has no span to compare and does not block
        // the table.
        if (!debutCandidate)
            continue;
        // A stored span of zero or less would occupy no time, so it counts as 90 minutes, the
        // form's own default.
        const qint64 duree = candidate.dureeMinutes() > 0 ? candidate.dureeMinutes() : 90;
        // Both comparisons are strict, so bookings may touch. One at 19:00 for 90 minutes ends at
        // 20:30: a new one at 20:30 passes, while one at 20:15 for an hour is returned, since
        // 20:15 is before 20:30 and 19:00 before 21:15.
        if (*debutNouveau < debutCandidate->addSecs(duree * 60) && *debutCandidate < finNouveau)
            return std::move(candidate);
    }
    return std::nullopt;
}

void ReservationsResto::_valider(const ReservationSaisie &saisie, const std::optional<ReservationLocale> &existante) const
{
    // Must come before the overlap search, which finds nothing when the day or hour is malformed.
    _validerSaisie(saisie, !existante);
    _validerTable(saisie);
    // Keeps the remainder from going negative: with 4000 held, an estimate of 4000 passes and 3999
    // is refused.
    if (existante && saisie.montantEstimeMineur < existante->montantPayeMineur())
        throw refusResto(RefusResto::montantInferieurEncaisse);
    const auto occupee = conflit(saisie.date, saisie.heure, saisie.dureeMinutes,
                                 existante ? std::optional(existante->uuid()) : std::nullopt,
                                 texteNettoye(saisie.tableUuid));
    if (occupee) {
        // The number is empty until the server has given one, so the message falls back on a
        // wording that says so.
        const QString numero = occupee->numero().value_or(QString());
        throw refusResto(RefusResto::tableDejaReservee,
                         {numero.isEmpty() ? QStringLiteral("en attente de numéro") : numero});
    }
}

void ReservationsResto::_validerSaisie(const ReservationSaisie &saisie, bool nouvelle) const
{
    // A registered customer makes the typed name unnecessary; a blank uuid counts as none.
    const auto client = texteNettoye(saisie.clientUuid);
    if (!client && !texteNettoye(saisie.nomClient))
        throw refusResto(RefusResto::nomClientRequis);
    static const QRegularExpression formatDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern checks the shape and QDate the calendar: 30 February is well formed but refused.
    if (!formatDate.match(saisie.date).hasMatch() || !QDate::fromString(saisie.date, Qt::ISODate).isValid())
        throw refusResto(RefusResto::dateInvalide);
    // Anchored to the whole text, so "9:30" is refused as malformed and must be typed "09:30". The
    // fixed width also keeps stored hours sortable.
    static const QRegularExpression formatHeure(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{2}:[0-9]{2}")));
    if (!formatHeure.match(saisie.heure).hasMatch())
        throw refusResto(RefusResto::heureMalFormee);
    // "25:99" is written as asked: the hour itself is wrong.
    if (!QTime::fromString(saisie.heure, QStringLiteral("HH:mm")).isValid())
        throw refusResto(RefusResto::heureInexistante);
    // Today is the local day, written like the typed one so that comparing the texts compares the
    // dates. The hour plays no part: a new booking for earlier today is accepted.
    const QString aujourdhui = _contexte.maintenant().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (nouvelle && saisie.date < aujourdhui)
        throw refusResto(RefusResto::datePassee);
    // Both bounds are included: 15 and 600 minutes pass, 14 and 601 do not.
    if (saisie.dureeMinutes < 15 || saisie.dureeMinutes > 600)
        throw refusResto(RefusResto::dureeInvalide);
    if (saisie.nombrePersonnes < 1 || saisie.nombrePersonnes > 100)
        throw refusResto(RefusResto::nombrePersonnesInvalide);
    // Zero is allowed and stands for no estimate; payer then refuses deposits until one is set.
    if (saisie.montantEstimeMineur < 0)
        throw refusResto(RefusResto::montantEstimeNegatif);
    if (client && !_db.clientsLocaux().trouver(*client))
        throw refusResto(RefusResto::clientInconnu);
}

void ReservationsResto::_validerTable(const ReservationSaisie &saisie) const
{
    const auto tableUuid = texteNettoye(saisie.tableUuid);
    if (!tableUuid)
        return;
    const auto table = _db.tablesRestoLocales().trouver(*tableUuid);
    if (!table)
        throw refusResto(RefusResto::tableInconnue);
    // A capacity of zero or less sets no limit. A table for 4 accepts a party of 4 and refuses 5.
    if (table->capacite() > 0 && saisie.nombrePersonnes > table->capacite())
        throw refusResto(RefusResto::capaciteDepassee,
                         {FormatFr::nombre(table->capacite(), QStringLiteral("personne")),
                          FormatFr::entier(saisie.nombrePersonnes)});
}

ReservationsLocalesCompanion ReservationsResto::_champs(const ReservationSaisie &saisie)
{
    // A registered customer wins over a typed name: the name is then dropped, here and in the
    // payload.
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

ReservationsResto::Json ReservationsResto::_payload(const QString &uuid, const ReservationSaisie &saisie) const
{
    // Cleans the texts exactly as _champs does; a change to one must be made in the other, or the
    // server and the local row would differ. The estimate is the one value converted, from minor
    // units to the server's form.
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

void ReservationsResto::_mouvement(const ReservationLocale &avant, const QString &paiementUuid,
                                   const RestoReservationsPaiements::Mouvement &mouvement, TypeOperation type,
                                   const Json &payload)
{
    const auto &reservations = _db.reservationsLocales();
    const auto &paiements = _db.reservationPaiementsLocaux();
    // One operation covers two rows, so its snapshot holds both: the booking as it was, and the
    // payment as not yet existing.
    _contexte.operer(type, payload,
                     InstantaneAnnulation::multi({InstantaneAnnulation::entree(reservations, avant.uuid(), std::optional(avant)),
                                                  InstantaneAnnulation::entree(paiements, paiementUuid, std::nullopt)}),
                     [&] {
                         // These two writes belong together: with only one of them, the held
                         // amount would no longer agree with the payment rows.
                         _db.inserer(paiements, mouvement.paiement);
                         _db.mettreAJour(reservations, mouvement.reservation, reservations.uuid().egal(avant.uuid()));
                     });
}

// Throws when the booking is gone, so callers can use the result without testing it.
ReservationLocale ReservationsResto::_exigee(const QString &uuid) const
{
    auto reservation = _db.reservationsLocales().trouver(uuid);
    if (!reservation)
        throw refusResto(RefusResto::reservationIntrouvable);
    return std::move(*reservation);
}

Monnaie ReservationsResto::_monnaie() const
{
    // Looked up at each call, so an amount is converted with the base currency stored at that
    // moment.
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}

QString ReservationsResto::libelleStatut(const QString &statut)
{
    if (statut == Etats::enAttente)
        return QStringLiteral("En attente");
    if (statut == Etats::confirmee)
        return QStringLiteral("Confirmée");
    if (statut == Etats::terminee)
        return QStringLiteral("Terminée");
    if (statut == Etats::annulee)
        return QStringLiteral("Annulée");
    if (statut == Etats::noShow)
        return QStringLiteral("Non présente");
    // A status outside the known ones is shown as it is, so refusals built from this label still
    // have a text.
    return statut;
}

QString ReservationsResto::libelleStatutPaiement(const QString &statutPaiement)
{
    if (statutPaiement == Etats::paye)
        return QStringLiteral("Payé intégralement");
    if (statutPaiement == Etats::partiel)
        return QStringLiteral("Acompte versé");
    if (statutPaiement == Etats::nonPaye)
        return QStringLiteral("Non payé");
    // As for the booking status, an unknown value comes back unchanged.
    return statutPaiement;
}
