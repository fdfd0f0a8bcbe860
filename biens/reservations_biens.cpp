/*
 * Books a property for a period and moves the booking from waiting to granted or cancelled. Each
 * operation requires its rights first, then reads, checks and writes inside one transaction, so
 * the state it checked is the state it changes. The write goes through the context's operer, which
 * receives the operation type, its payload, the state before the change and the local write.
 * Granting and cancelling share one routine and differ by the statuses they accept.
 */
#include "biens/reservations_biens.h"

#include "biens/formes_biens.h"
#include "biens/lectures_biens.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

} // namespace

// Keeps references only: the context, its database and the readings must outlive this object.
ReservationsBiens::ReservationsBiens(const ContexteLocal &contexte, const LecturesBiens &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

QString ReservationsBiens::creer(const QString &bienUuid, const QString &clientUuid, const QDate &debut,
                                 const QDate &fin, qint64 acompte, const std::optional<QString> &notes)
{
    _contexte.exiger({droits::immobilier_reservations_manage, droits::immobilier_biens_manage});
    return _db.transaction([&] {
        const BienLocal reserve = _lectures.bienExistant(bienUuid);
        // Only a sold or unavailable property is refused here; one with any other status, rented
        // included, can still be booked for a period.
        if (reserve.statut() == texteDe(BienLocalStatut::vendu)
            || reserve.statut() == texteDe(BienLocalStatut::indisponible))
            throw refusBiens(RefusBiens::bienNonReservable);
        _lectures.exigerClient(clientUuid);
        // Equal dates pass: they make a booking of one day.
        if (fin < debut)
            throw refusBiens(RefusBiens::finAvantDebut);
        if (acompte < 0)
            throw refusBiens(RefusBiens::acompteNegatif);
        const QString premier = formes_biens::dateIso(debut);
        const QString dernier = formes_biens::dateIso(fin);
        // Checked in the same transaction as the insert, so the period found free is the one that
        // gets written.
        if (_chevauche(bienUuid, premier, dernier))
            throw refusBiens(RefusBiens::periodeReservee);
        const auto &reservations = _db.reservationsBiensLocales();

        const Monnaie monnaie = _lectures.monnaie();
        const QString uuid = _contexte.nouvelUuid();
        const std::optional<QString> note = texteNettoye(notes);
        // The deposit is converted for the server here, while the local row below keeps it in
        // minor units as received.
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"bien_uuid", bienUuid.toStdString()},
                              {"client_uuid", clientUuid.toStdString()},
                              {"date_debut", premier.toStdString()},
                              {"date_fin", dernier.toStdString()},
                              {"acompte", monnaie.versServeur(acompte)},
                              {"notes", jsonTexte(note)}};
        _contexte.operer(
            types_operation::reservation_bien_creer, payload,
            [&] { return std::vector{InstantaneAnnulation::entree(reservations, uuid, std::nullopt)}; },
            [&] {
                _db.inserer(reservations, ReservationsBiensLocalesCompanion::insert(
                                              uuid, bienUuid, clientUuid, premier, dernier,
                                              {.numero = formes_biens::numero(QStringLiteral("RB-"), uuid),
                                               .acompteMineur = acompte,
                                               .notes = note}));
            });
        return uuid;
    });
}

// Two periods share a day when each starts no later than the other ends. With a booking from the
// 10th to the 15th, asking for the 15th to the 20th conflicts, since 10 <= 20 and 15 >= 15; asking
// from the 16th does not, since 15 < 16. Comparing text works because YYYY-MM-DD sorts in date
// order. Cancelled bookings are left out, so their days are free again.
bool ReservationsBiens::_chevauche(const QString &bienUuid, const QString &premier, const QString &dernier) const
{
    const auto &reservations = _db.reservationsBiensLocales();
    return _db
        .premier(reservations,
                 {.condition = reservations.bienUuid().egal(bienUuid)
                               && reservations.statut().dans({texteDe(ReservationBienLocaleStatut::en_attente),
                                                              texteDe(ReservationBienLocaleStatut::validee)})
                               && reservations.dateDebut().inferieurOuEgal(dernier)
                               && reservations.dateFin().superieurOuEgal(premier)})
        .has_value();
}

// The stored status, read inside the transaction, is handed to permis; a false answer throws refus
// before anything is written. An unknown uuid has its own refusal.
void ReservationsBiens::_changerStatut(const QString &uuid, TypeOperation type, const QString &statut,
                                       const QStringList &codes, RefusBiens refus,
                                       const std::function<bool(const QString &)> &permis)
{
    _contexte.exiger(codes);
    _db.transaction([&] {
        const auto &reservations = _db.reservationsBiensLocales();
        const std::optional<ReservationBienLocale> avant = reservations.trouver(uuid);
        if (!avant)
            throw refusBiens(RefusBiens::reservationIntrouvable);
        if (!permis(avant->statut()))
            throw refusBiens(refus);
        // The payload names only the booking, so the operation type alone carries which change was
        // made.
        _contexte.operer(
            type, Json{{"uuid", uuid.toStdString()}},
            [&] { return std::vector{InstantaneAnnulation::entree(reservations, uuid, avant)}; },
            [&] {
                _db.mettreAJour(reservations, ReservationsBiensLocalesCompanion{.statut = statut},
                                reservations.uuid().egal(uuid));
            });
    });
}

// Strictly from waiting: granting twice is refused, as the second call finds the booking already
// granted.
void ReservationsBiens::valider(const QString &uuid)
{
    _changerStatut(uuid, types_operation::reservation_bien_valider, texteDe(ReservationBienLocaleStatut::validee),
                   {droits::immobilier_reservations_valider}, RefusBiens::reservationNonEnAttente,
                   [](const QString &statut) { return statut == texteDe(ReservationBienLocaleStatut::en_attente); });
}

// A granted booking can be cancelled as well as a waiting one; only a cancelled one is refused.
void ReservationsBiens::annuler(const QString &uuid)
{
    _changerStatut(uuid, types_operation::reservation_bien_annuler, texteDe(ReservationBienLocaleStatut::annulee),
                   {droits::immobilier_reservations_annuler}, RefusBiens::reservationDejaAnnulee,
                   [](const QString &statut) { return statut != texteDe(ReservationBienLocaleStatut::annulee); });
}
