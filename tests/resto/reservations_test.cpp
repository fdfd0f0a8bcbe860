/*
 * Exercises restaurant bookings through one service: creating, editing, changing status, taking
 * and refunding deposits, deleting, finding slot conflicts and listing. A successful write changes
 * the local tables and queues an operation that carries a JSON payload for the server and a
 * snapshot of the rows as they stood before, which RestaurationAnnulation can put back. The tests
 * therefore check the stored row, the payload and the snapshot against one another, and compare
 * refusals by code and message. The database, the operation queue, the clock and the numbered
 * uuids are shared within a test, so the order of calls decides which uuid or operation is seen.
 * The clock starts on 29 March 2026 at 10:00, which is what makes the fixed dates past or future.
 */
#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "tests/resto/banc_suite.h"
#include "tests/support/matchers.h"

namespace {

// Grants the three booking rights up front, so that a refusal in these tests comes from a booking
// rule. The test on rights empties the rights table again and grants them selectively.
class Reservations : public BancSuite
{
protected:
    Reservations()
    {
        accorder({droits::resto_reservation_create, droits::resto_reservation_edit, droits::resto_reservation_delete});
    }
};

using Saisie = std::function<void(ReservationSaisie &)>;

} // namespace

// Texts are trimmed and a text left blank is stored as null. The name that saisie() fills in is
// dropped as well, because an account is given and the booking then refers to the client by uuid
// alone.
TEST_F(Reservations, creerGardeLesTextesNettoyesEtSansNomAupresDUnCompteClient)
{
    // The currency sets how minor units are written in the payload: with two decimals, 123456 goes
    // out as 1234.56. The local row keeps the integer.
    baseEn(QStringLiteral("EUR"));
    ReservationSaisie s = saisie();
    s.clientUuid = QStringLiteral(" cli-1 ");
    s.telephone = QStringLiteral("  07 07 07 07 ");
    s.email = QStringLiteral("   ");
    s.notes = QStringLiteral(" Anniversaire ");
    s.montantEstimeMineur = 123456;

    // Uuids come from a numbered sequence, so the first one asked for, the booking's, is u-1 and
    // can be written literally below.
    EXPECT_EQ(service.creerReservation(s), QStringLiteral("u-1"));

    const ReservationLocale r = lue(QStringLiteral("u-1"));
    EXPECT_EQ(r.clientUuid(), QStringLiteral("cli-1"));
    EXPECT_EQ(r.nomClient(), std::nullopt);
    EXPECT_EQ(r.telephoneClient(), QStringLiteral("07 07 07 07"));
    EXPECT_EQ(r.emailClient(), std::nullopt);
    EXPECT_EQ(r.notes(), QStringLiteral("Anniversaire"));
    EXPECT_EQ(r.numero(), std::nullopt);
    EXPECT_EQ(r.statut(), QStringLiteral("en_attente"));
    EXPECT_EQ(r.montantTotalMineur(), 123456);
    EXPECT_EQ(r.montantPayeMineur(), 0);
    EXPECT_EQ(r.statutPaiement(), QStringLiteral("non_paye"));
    // ASSERT rather than EXPECT: back() on an empty list is undefined, so the test has to stop
    // here if nothing was queued.
    ASSERT_EQ(operations().size(), 1u);
    EXPECT_EQ(operations().back().type(), QStringLiteral("reservation.creer"));
    EXPECT_EQ(payload(), Json::parse(R"({"uuid":"u-1","client_uuid":"cli-1","nom_client":null,
        "telephone_client":"07 07 07 07","email_client":null,"table_uuid":"t-1","date_reservation":"2026-03-30",
        "heure_reservation":"19:00","duree_minutes":90,"nombre_personnes":4,"montant_total":1234.56,
        "notes":"Anniversaire"})"));
    // A null "ligne" records that the row did not exist before the operation, so undoing it means
    // deleting the row instead of writing old values back.
    EXPECT_EQ(annulation(), Json::parse(R"({"multi":[{"table":"reservations_locales","uuid":"u-1","ligne":null}]})"));

    // Restoring the creation's snapshot takes the booking away.
    base.transaction([&] { RestaurationAnnulation(base).restaurer(*operations().back().annulation()); });
    EXPECT_FALSE(service.reservation(QStringLiteral("u-1")));
}

// Each case spoils a valid input and expects one precise refusal. Where an input breaks two rules,
// the code returned shows which rule is tested first: yesterday with 5 minutes gives date_passee,
// not duree_invalide.
TEST_F(Reservations, uneSaisieInvalideEstRefuseeDansLOrdreSansRienEcrire)
{
    struct Cas
    {
        const char *nom;
        // Applied to a fresh saisie(), so a case states only what differs from a valid booking.
        Saisie changer;
        const char *code;
        const char *message;
    };
    const char *sansNom = "Le nom du client est requis pour une réservation sans compte client.";
    // Two messages share the code heure_invalide. "9:30" fails on its shape, while "24:00" and
    // "25:99" have the right shape and fail on their value.
    const char *heure = "L'heure doit être au format HH:MM.";
    const char *heureHorsJournee = "L'heure n'est pas valide.";
    const char *duree = "La durée doit être comprise entre 15 et 600 minutes.";
    const char *personnes = "Le nombre de personnes doit être compris entre 1 et 100.";
    // The table t-1 seats 4. With 0 or 101 people the general range of 1 to 100 answers first; 5
    // people pass that range and are then stopped by the table's capacity. The stored dates must
    // be written with two-digit months and exist in the calendar, hence "2026-3-30" and
    // "2026-02-30".
    const std::vector<Cas> cas = {
        {"nom blanc sans compte", [](auto &s) { s.nomClient = QStringLiteral("   "); }, "nom_client_requis", sansNom},
        {"compte blanc et pas de nom",
         [](auto &s) {
             s.clientUuid = QStringLiteral("  ");
             s.nomClient.clear();
         },
         "nom_client_requis", sansNom},
        {"jour mal écrit", [](auto &s) { s.date = QStringLiteral("2026-3-30"); }, "date_invalide", "Date invalide."},
        {"jour hors calendrier", [](auto &s) { s.date = QStringLiteral("2026-02-30"); }, "date_invalide",
         "Date invalide."},
        // Written HH:MM, but no hour of the day.
        {"24:00", [](auto &s) { s.heure = QStringLiteral("24:00"); }, "heure_invalide", heureHorsJournee},
        {"25:99", [](auto &s) { s.heure = QStringLiteral("25:99"); }, "heure_invalide", heureHorsJournee},
        {"9:30 sans zéro", [](auto &s) { s.heure = QStringLiteral("9:30"); }, "heure_invalide", heure},
        {"hier, trop court aussi",
         [](auto &s) {
             s.date = QStringLiteral("2026-03-28");
             s.dureeMinutes = 5;
         },
         "date_passee", "La date de réservation ne peut pas être dans le passé."},
        {"14 minutes", [](auto &s) { s.dureeMinutes = 14; }, "duree_invalide", duree},
        {"601 minutes", [](auto &s) { s.dureeMinutes = 601; }, "duree_invalide", duree},
        {"personne", [](auto &s) { s.nombrePersonnes = 0; }, "nombre_personnes_invalide", personnes},
        {"101 personnes", [](auto &s) { s.nombrePersonnes = 101; }, "nombre_personnes_invalide", personnes},
        {"montant négatif", [](auto &s) { s.montantEstimeMineur = -1; }, "montant_estime_negatif",
         "Le montant estimé ne peut pas être négatif."},
        {"client inconnu", [](auto &s) { s.clientUuid = QStringLiteral("cli-x"); }, "client_inconnu", "Client inconnu."},
        {"table inconnue", [](auto &s) { s.tableUuid = QStringLiteral("t-x"); }, "table_inconnue",
         "Cette table n'existe pas ou n'est plus disponible."},
        {"5 à une table de 4", [](auto &s) { s.nombrePersonnes = 5; }, "capacite_depassee",
         "Cette table ne peut accueillir que 4 personnes (demande : 5)."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ReservationSaisie s = saisie();
        c.changer(s);
        // The refusal comes back as a pair of code and message, so both the machine-readable part
        // and the text shown are pinned.
        const auto [code, message] = refusSansEcriture([&] { service.creerReservation(s); });
        EXPECT_EQ(code, QString::fromUtf8(c.code));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

// The accepted side of the limits refused above: today, 15 and 600 minutes, and 100 people. The
// last count needs t-0, which has no capacity set, since t-1 would refuse it at 5. A booking may
// also have no table and an estimate of 0.
TEST_F(Reservations, lesBornesPassent)
{
    const std::vector<std::pair<const char *, Saisie>> cas = {
        {"aujourd'hui", [](auto &s) { s.date = QStringLiteral("2026-03-29"); }},
        {"15 minutes", [](auto &s) { s.dureeMinutes = 15; }},
        {"600 minutes", [](auto &s) { s.dureeMinutes = 600; }},
        {"100 à une table sans capacité",
         [](auto &s) {
             s.tableUuid = QStringLiteral("t-0");
             s.nombrePersonnes = 100;
         }},
        {"sans table ni montant",
         [](auto &s) {
             s.tableUuid.reset();
             s.montantEstimeMineur = 0;
         }},
    };
    for (const auto &[nom, changer] : cas) {
        SCOPED_TRACE(nom);
        // Several cases ask for t-1 on the same day and hour. Without emptying the table, the
        // booking left by one case would make the next fail on its slot.
        base.supprimerTout(base.reservationsLocales());
        ReservationSaisie s = saisie();
        changer(s);
        EXPECT_NO_THROW(service.creerReservation(s));
    }
}

// Spans as [start, start + duration): touching ends are no conflict, and a
// stored duration of 0 or less blocks 90 minutes.
TEST_F(Reservations, leCreneauNeCollisionneQuAvecUneReservationVivanteDeLaMemeTable)
{
    // No duration is given, and the cases below show it counts as 90 minutes: the booking holds
    // t-1 from 19:00 to 20:30. An arrival at 20:29 collides and one at 20:30 does not.
    reservationPullee(QStringLiteral("r-a"), QStringLiteral("2026-04-01"), QStringLiteral("19:00"),
                      {.numero = QStringLiteral("R-0007")});
    // With a stored duration of 0 the slot still runs from 12:00 to 13:30, so 13:29 collides and
    // 13:30 is free.
    reservationPullee(QStringLiteral("r-z"), QStringLiteral("2026-04-02"), QStringLiteral("12:00"), {.dureeMinutes = 0});
    // Runs past midnight: 23:30 plus 90 minutes ends at 01:00 on 4 April. A search limited to
    // bookings of the requested day would not see it for a request at 00:30.
    reservationPullee(QStringLiteral("r-m"), QStringLiteral("2026-04-03"), QStringLiteral("23:30"),
                      {.statut = QStringLiteral("confirmee")});
    // Three bookings on the same table, day and hour, in states that no longer hold the table. The
    // last case asks for exactly that slot and must find nothing.
    for (const char *statut : {"annulee", "terminee", "no_show"})
        reservationPullee(QStringLiteral("r-") + QString::fromLatin1(statut), QStringLiteral("2026-04-05"),
                          QStringLiteral("19:00"), {.statut = QString::fromLatin1(statut)});
    struct Cas
    {
        const char *nom;
        const char *date;
        const char *heure;
        qint64 duree;
        // Empty means a booking without a table, which cannot collide with anything, even at the
        // very hour of r-a.
        std::optional<QString> table;
        // The uuid of a booking to leave out of the search. An edit needs it, or the booking would
        // collide with its own stored slot.
        std::optional<QString> ignorer;
        // The uuid of the booking that blocks the slot, or empty when the slot is free.
        std::optional<QString> attendu;
    };
    const QString t1 = QStringLiteral("t-1");
    // The end of the requested span is tested too: 17:30 plus 90 minutes stops at 19:00, just as
    // r-a begins, whereas 17:31 runs to 19:01 and overlaps by a minute.
    const std::vector<Cas> cas = {
        {"juste après", "2026-04-01", "20:30", 60, t1, {}, {}},
        {"une minute avant la fin", "2026-04-01", "20:29", 60, t1, {}, QStringLiteral("r-a")},
        {"finit quand l'autre commence", "2026-04-01", "17:30", 90, t1, {}, {}},
        {"déborde d'une minute", "2026-04-01", "17:31", 90, t1, {}, QStringLiteral("r-a")},
        {"autre table", "2026-04-01", "19:00", 90, QStringLiteral("t-0"), {}, {}},
        {"sans table", "2026-04-01", "19:00", 90, {}, {}, {}},
        {"elle-même", "2026-04-01", "19:00", 90, t1, QStringLiteral("r-a"), {}},
        {"durée 0 : 90 minutes", "2026-04-02", "13:29", 30, t1, {}, QStringLiteral("r-z")},
        {"durée 0 : libre après 90", "2026-04-02", "13:30", 30, t1, {}, {}},
        {"après minuit", "2026-04-04", "00:30", 60, t1, {}, QStringLiteral("r-m")},
        {"après minuit, libre", "2026-04-04", "01:00", 60, t1, {}, {}},
        {"annulée, terminée, absente", "2026-04-05", "19:00", 60, t1, {}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto trouve = service.conflit(QString::fromLatin1(c.date), QString::fromLatin1(c.heure), c.duree, c.ignorer, c.table);
        // Compares uuids, not just whether something was found, so a hit on the wrong booking also
        // fails.
        EXPECT_EQ(trouve ? std::optional(trouve->uuid()) : std::nullopt, c.attendu);
    }

    // The same rule seen through creation. The input keeps its hour of 19:00 and its table t-1, so
    // moving it to 1 April lands it on r-a, whose number is quoted in the message.
    ReservationSaisie s = saisie();
    s.date = QStringLiteral("2026-04-01");
    EXPECT_EQ(refusSansEcriture([&] { service.creerReservation(s); }),
              std::pair(QStringLiteral("table_deja_reservee"),
                        QStringLiteral("Table déjà réservée sur ce créneau (réservation R-0007).")));
    // 13:00 falls within r-z's 12:00 to 13:30. That booking has no number yet, so the message says
    // so instead of quoting one.
    s.date = QStringLiteral("2026-04-02");
    s.heure = QStringLiteral("13:00");
    EXPECT_EQ(refusSansEcriture([&] { service.creerReservation(s); }).second,
              QStringLiteral("Table déjà réservée sur ce créneau (réservation en attente de numéro)."));
}

// An edit sends the full set of fields, as a creation does, but must not carry the number, the
// status or the deposit back to earlier values.
TEST_F(Reservations, modifierEnvoieToutEtNeTouchePasAuNumeroNiAuStatutNiALAcompte)
{
    const QString uuid = service.creerReservation(saisie());
    // Kept now because payload() reads the latest operation, and the deposit below queues another
    // one.
    const Json creation = payload();
    // Written straight to the table, without the service, so this queues no operation. Neither
    // value is part of the input, which is why the edit has to preserve them.
    base.mettreAJour(base.reservationsLocales(),
                     ReservationsLocalesCompanion{.numero = QStringLiteral("R-0001"), .statut = QStringLiteral("confirmee")},
                     base.reservationsLocales().uuid().egal(uuid));
    // The 5000 held here is the floor for the estimated amount in the edits further down.
    service.payer(uuid, QStringLiteral("especes"), 5000);
    // Past its day, on its own slot.
    app.maintenant = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    // Taken after the deposit and the direct update, since the snapshot must hold the row as it
    // was just before the edit, not as it was created.
    const ReservationLocale avant = lue(uuid);

    // The booking is for 30 March and the clock now says 2 April. A creation for that day would be
    // refused as past, yet the edit that keeps the day goes through.
    service.modifierReservation(uuid, saisie());
    EXPECT_EQ(operations().back().type(), QStringLiteral("reservation.modifier"));
    EXPECT_EQ(payload(), creation);
    EXPECT_EQ(annulation()["multi"], Json::array({{{"table", "reservations_locales"}, {"uuid", uuid.toStdString()},
                                                   {"ligne", avant.toJson()}}}));
    // Saving the same input changes nothing in the row, so the number, status and deposit all
    // survive.
    EXPECT_EQ(lue(uuid), avant);

    ReservationSaisie s = saisie();
    s.clientUuid = QStringLiteral("cli-1");
    // One unit under the 5000 already held is refused. Exactly 5000 is accepted below, and the
    // payment status is then worked out again: the deposit equals the estimate, so it becomes
    // "paye".
    s.montantEstimeMineur = 4999;
    EXPECT_EQ(refusSansEcriture([&] { service.modifierReservation(uuid, s); }),
              std::pair(QStringLiteral("montant_inferieur_encaisse"),
                        QStringLiteral("Le montant estimé ne peut pas être inférieur à l'acompte déjà encaissé.")));
    s.montantEstimeMineur = 5000;
    service.modifierReservation(uuid, s);
    const ReservationLocale apres = lue(uuid);
    EXPECT_EQ(apres.statutPaiement(), QStringLiteral("paye"));
    // Moving the booking to a client account clears the name typed earlier, in the row and in the
    // payload, as it does at creation.
    EXPECT_EQ(apres.nomClient(), std::nullopt);
    EXPECT_EQ(apres.clientUuid(), QStringLiteral("cli-1"));
    EXPECT_EQ(apres.numero(), QStringLiteral("R-0001"));
    EXPECT_EQ(apres.statut(), QStringLiteral("confirmee"));
    EXPECT_EQ(apres.montantPayeMineur(), 5000);
    EXPECT_TRUE(payload()["nom_client"].is_null());
    // Without the two-decimal currency set, 5000 minor units go out as 5000, not 50.
    EXPECT_EQ(payload()["montant_total"], 5000.0);
}

// Finished and cancelled bookings are closed to edits. A no-show is not: it can still be edited
// and keeps its status.
TEST_F(Reservations, uneReservationTermineeOuAnnuleeNeSeModifiePlus)
{
    const std::vector<std::tuple<const char *, const char *, const char *>> cas = {
        {"terminee", "reservation_non_modifiable", "Une réservation terminée ne peut plus être modifiée."},
        {"annulee", "reservation_non_modifiable", "Une réservation annulée ne peut plus être modifiée."},
        {"no_show", "", ""},
    };
    for (const auto &[statut, code, message] : cas) {
        SCOPED_TRACE(statut);
        base.supprimerTout(base.reservationsLocales());
        // The stored day, 20 March, is already past. That does not stop the no-show case, whose
        // edit moves the booking to 30 March.
        reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-03-20"), QStringLiteral("12:00"),
                          {.statut = QString::fromLatin1(statut)});
        // An empty code marks a case that must succeed, so the test looks at the first character
        // of the string.
        if (*code) {
            // The messages contain accents and need fromUtf8; the codes are plain ASCII, for which
            // fromLatin1 gives the same text.
            EXPECT_EQ(refusSansEcriture([&] { service.modifierReservation(QStringLiteral("r-1"), saisie()); }),
                      std::pair(QString::fromLatin1(code), QString::fromUtf8(message)));
        } else {
            EXPECT_NO_THROW(service.modifierReservation(QStringLiteral("r-1"), saisie()));
            EXPECT_EQ(lue(QStringLiteral("r-1")).statut(), QStringLiteral("no_show"));
        }
    }
    EXPECT_THAT([&] { service.modifierReservation(QStringLiteral("r-absente"), saisie()); },
                LeveRefus("introuvable", "Réservation introuvable."));
}

// Any state may follow a live one, the same included, and no slot is tested
// again; the final ones stay; cancelling waits for the deposit's refund.
TEST_F(Reservations, lesTransitionsDeStatut)
{
    // Shares table t-1 with r-1 and overlaps it: 19:00 to 20:30 against 19:30 to 21:00. If a
    // status change tested the slot again, taking r-1 from "no_show" to "confirmee" would fail.
    reservationPullee(QStringLiteral("r-voisine"), QStringLiteral("2026-04-01"), QStringLiteral("19:00"),
                      {.statut = QStringLiteral("confirmee")});
    struct Cas
    {
        const char *depuis;
        const char *vers;
        // Deposit held before the change, in minor units. A single unit is enough to block
        // cancelling, but finishing with 5000 held is allowed.
        qint64 acompte;
        const char *code;
        const char *message;
    };
    // "annulee" to "annulee" is refused although nothing would change, while "en_attente" to
    // itself is accepted: what counts is whether the starting state is final. An unknown or empty
    // target is refused as invalid.
    const std::vector<Cas> cas = {
        {"en_attente", "confirmee", 0, "", ""},
        {"confirmee", "no_show", 0, "", ""},
        {"no_show", "confirmee", 0, "", ""},
        {"en_attente", "en_attente", 0, "", ""},
        {"confirmee", "terminee", 5000, "", ""},
        {"no_show", "annulee", 0, "", ""},
        {"confirmee", "annulee", 1, "acompte_a_rembourser", "Remboursez d'abord l'acompte avant d'annuler."},
        {"terminee", "en_attente", 0, "statut_reservation_fige",
         "Le statut d'une réservation terminée ne peut plus être modifié."},
        {"annulee", "annulee", 0, "statut_reservation_fige",
         "Le statut d'une réservation annulée ne peut plus être modifié."},
        {"en_attente", "perdue", 0, "statut_invalide", "Statut invalide."},
        {"en_attente", "", 0, "statut_invalide", "Statut invalide."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.depuis) + " -> " + c.vers);
        // Only r-1 is removed between cases; emptying the whole table would take the overlapping
        // neighbour away.
        base.supprimer(base.reservationsLocales(), base.reservationsLocales().uuid().egal(QStringLiteral("r-1")));
        reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-04-01"), QStringLiteral("19:30"),
                          {.statut = QString::fromLatin1(c.depuis), .montantTotalMineur = 10000,
                           .montantPayeMineur = c.acompte,
                           .statutPaiement = c.acompte ? QStringLiteral("partiel") : QStringLiteral("non_paye")});
        const ReservationLocale avant = lue(QStringLiteral("r-1"));
        const QString vers = QString::fromLatin1(c.vers);
        if (*c.code) {
            EXPECT_EQ(refusSansEcriture([&] { service.changerStatutReservation(QStringLiteral("r-1"), vers); }),
                      std::pair(QString::fromLatin1(c.code), QString::fromUtf8(c.message)));
            continue;
        }
        const size_t avantOps = operations().size();
        service.changerStatutReservation(QStringLiteral("r-1"), vers);
        const ReservationLocale apres = lue(QStringLiteral("r-1"));
        EXPECT_EQ(apres.statut(), vers);
        // A status change leaves the payment side alone: a finished booking with half its amount
        // paid stays "partiel".
        EXPECT_EQ(apres.statutPaiement(), avant.statutPaiement());
        // Exactly one operation per accepted change, including the one from "en_attente" to
        // itself.
        EXPECT_EQ(operations().size(), avantOps + 1);
        // Unlike an edit, which sends the full booking, this sends just the uuid and the new
        // status.
        EXPECT_EQ(payload(), (Json{{"uuid", "r-1"}, {"statut", c.vers}}));
        EXPECT_EQ(annulation()["multi"][0]["ligne"], avant.toJson());
    }
    // The status is checked before the booking is looked for.
    EXPECT_THAT([&] { service.changerStatutReservation(QStringLiteral("r-absente"), QStringLiteral("perdue")); },
                LeveCode("statut_invalide"));
    EXPECT_THAT([&] { service.changerStatutReservation(QStringLiteral("r-absente"), QStringLiteral("confirmee")); },
                LeveRefus("introuvable", "Réservation introuvable."));
}

// Estimated amount T, deposit held P: "paye" once P reaches T ≥ 1, "partiel"
// while 1 ≤ P, "non_paye" otherwise.
TEST_F(Reservations, lesAcomptesEtRemboursementsEtLeStatutDePaiement)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        qint64 total;
        qint64 paye;
        bool remboursement;
        const char *moyen;
        // Positive in minor units for deposits and refunds alike; the flag above decides which
        // call is made and which sign is stored.
        qint64 montant;
        const char *code;
        const char *message;
        // The last two fields are read only when the operation succeeds, so refused cases leave
        // them at their defaults.
        qint64 payeApres = 0;
        const char *statutPaiement = "";
    };
    const char *depasse = "Le montant dépasse le reste à payer.";
    // With 10000 estimated and 4000 held, 6000 is left: 6000 passes and 6001 does not. If 12000 is
    // already held the remainder is negative, so even 1 is refused. An amount of 0 with an unknown
    // method gives montant_invalide, so the amount is tested before the method. A cancelled
    // booking takes no deposit but can still be refunded.
    const std::vector<Cas> cas = {
        {"premier acompte", "confirmee", 10000, 0, false, "especes", 4000, "", "", 4000, "partiel"},
        {"le reste exactement", "confirmee", 10000, 4000, false, "especes", 6000, "", "", 10000, "paye"},
        {"sur une terminée", "terminee", 10000, 0, false, "especes", 1000, "", "", 1000, "partiel"},
        {"sur une absente", "no_show", 10000, 0, false, "especes", 10000, "", "", 10000, "paye"},
        {"au-delà du reste", "confirmee", 10000, 4000, false, "especes", 6001, "montant_depasse_reste", depasse},
        {"déjà plus que le total", "confirmee", 10000, 12000, false, "especes", 1, "montant_depasse_reste", depasse},
        {"montant nul, moyen inconnu", "confirmee", 10000, 0, false, "bitcoin", 0, "montant_invalide",
         "Le montant doit être supérieur à 0."},
        {"moyen inactif", "confirmee", 10000, 0, false, "cheque", 1000, "moyen_paiement_inconnu",
         "Moyen de paiement inconnu."},
        {"moyen inconnu", "confirmee", 10000, 0, false, "bitcoin", 1000, "moyen_paiement_inconnu",
         "Moyen de paiement inconnu."},
        {"sur une annulée", "annulee", 10000, 0, false, "especes", 1000, "reservation_annulee",
         "Impossible d'encaisser un acompte sur une réservation annulée."},
        {"sans montant estimé", "confirmee", 0, 0, false, "especes", 1000, "montant_estime_requis",
         "Renseignez d'abord le montant estimé de la réservation."},
        {"remboursement partiel", "confirmee", 10000, 10000, true, "", 3000, "", "", 7000, "partiel"},
        {"tout rembourser", "confirmee", 10000, 10000, true, "", 10000, "", "", 0, "non_paye"},
        {"rembourser une annulée", "annulee", 10000, 2000, true, "", 2000, "", "", 0, "non_paye"},
        {"rembourser plus que l'acompte", "confirmee", 10000, 5000, true, "", 5001, "montant_rembourse_depasse",
         "Le remboursement dépasse l'acompte encaissé."},
        {"rembourser rien", "confirmee", 10000, 5000, true, "", 0, "montant_rembourse_invalide",
         "Le montant à rembourser doit être supérieur à 0."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.reservationsLocales());
        // Movements are in a separate table and are emptied too, or the check for exactly one
        // movement would count those of earlier cases.
        base.supprimerTout(base.reservationPaiementsLocaux());
        reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-04-01"), QStringLiteral("19:00"),
                          {.statut = QString::fromLatin1(c.statut), .montantTotalMineur = c.total,
                           .montantPayeMineur = c.paye});
        // Wrapped in a lambda so that the same call can be run either under the refusal helper or
        // directly.
        const auto operer = [&] {
            if (c.remboursement)
                service.rembourser(QStringLiteral("r-1"), c.montant);
            else
                service.payer(QStringLiteral("r-1"), QString::fromLatin1(c.moyen), c.montant);
        };
        if (*c.code) {
            EXPECT_EQ(refusSansEcriture(operer), std::pair(QString::fromLatin1(c.code), QString::fromUtf8(c.message)));
            continue;
        }
        operer();
        const ReservationLocale apres = lue(QStringLiteral("r-1"));
        EXPECT_EQ(apres.montantPayeMineur(), c.payeApres);
        EXPECT_EQ(apres.statutPaiement(), QString::fromLatin1(c.statutPaiement));
        // Paying or refunding does not move the booking's own status.
        EXPECT_EQ(apres.statut(), QString::fromLatin1(c.statut));
        ASSERT_EQ(paiements().size(), 1u);
        // A refund is stored as a negative movement, with "remboursement" in place of a payment
        // method. With 10000 held, refunding 3000 adds a row of -3000 and leaves 7000.
        EXPECT_EQ(paiements()[0].montantMineur(), c.remboursement ? -c.montant : c.montant);
        EXPECT_EQ(paiements()[0].modePaiement(), c.remboursement ? QStringLiteral("remboursement") : QString::fromLatin1(c.moyen));
    }
}

// Follows one booking through deposit, refund, cancelling and attempted deletion. Refunding brings
// the balance to zero, which allows cancelling, but the two movements remain and still forbid
// deleting.
TEST_F(Reservations, unAcomptePuisSonRemboursementLaissentAnnulerMaisPasSupprimer)
{
    baseEn(QStringLiteral("EUR"));
    const QString uuid = service.creerReservation(saisie());
    const ReservationLocale avant = lue(uuid);

    service.payer(uuid, QStringLiteral("especes"), 7550);
    EXPECT_EQ(operations().back().type(), QStringLiteral("reservation.payer"));
    EXPECT_EQ(payload(), Json::parse(R"({"uuid":"u-1","paiement_uuid":"u-3","montant":75.5,"mode_paiement":"especes"})"));
    // A payment touches two tables, so the snapshot has two entries: the booking as it was, and a
    // null line for the movement, which did not exist.
    EXPECT_EQ(annulation(), (Json{{"multi", Json::array({{{"table", "reservations_locales"}, {"uuid", "u-1"}, {"ligne", avant.toJson()}},
                                                         {{"table", "reservation_paiements_locaux"}, {"uuid", "u-3"}, {"ligne", nullptr}}})}}));
    ASSERT_EQ(paiements().size(), 1u);
    EXPECT_EQ(paiements()[0].reservationUuid(), uuid);
    EXPECT_EQ(paiements()[0].reference(), std::nullopt);
    EXPECT_EQ(paiements()[0].datePaiement(), QStringLiteral("2026-03-29T10:00:00.000"));
    EXPECT_EQ(lue(uuid).statutPaiement(), QStringLiteral("partiel"));
    // With 7550 still held, cancelling is refused; the same call succeeds once the refund is made.
    EXPECT_EQ(refusSansEcriture([&] { service.changerStatutReservation(uuid, QStringLiteral("annulee")); }).first,
              QStringLiteral("acompte_a_rembourser"));

    // Gives the refund a later time than the deposit, so the newest-first order expected below
    // does not rest on two equal dates.
    app.maintenant = app.maintenant.addSecs(3600);
    service.rembourser(uuid, 7550);
    // The amount is positive here, 75.5, although the local row holds -7550: for the server, the
    // direction is carried by the payment mode.
    EXPECT_EQ(payload(), Json::parse(R"({"uuid":"u-1","paiement_uuid":"u-5","montant":75.5,"mode_paiement":"remboursement"})"));
    EXPECT_EQ(annulation()["multi"][1], (Json{{"table", "reservation_paiements_locaux"}, {"uuid", "u-5"}, {"ligne", nullptr}}));
    EXPECT_EQ(lue(uuid).montantPayeMineur(), 0);
    EXPECT_EQ(lue(uuid).statutPaiement(), QStringLiteral("non_paye"));
    std::vector<qint64> montants;
    // The current list is delivered during the subscribing call itself, since nothing is written
    // between it and the check that follows.
    const auto suivi = service.observerPaiements(uuid, [&](const std::vector<ReservationPaiementLocal> &liste) {
        montants.clear();
        for (const auto &p : liste)
            montants.push_back(p.montantMineur());
    });
    EXPECT_EQ(montants, (std::vector<qint64>{-7550, 7550}));

    service.changerStatutReservation(uuid, QStringLiteral("annulee"));
    EXPECT_EQ(lue(uuid).statut(), QStringLiteral("annulee"));
    EXPECT_EQ(refusSansEcriture([&] { service.supprimerReservation(uuid); }),
              std::pair(QStringLiteral("historique_paiement"),
                        QStringLiteral("Cette réservation a un historique de paiement : annulez-la plutôt que de la "
                                       "supprimer.")));
}

// What the synchronisation does when the server refuses the deposit.
TEST_F(Reservations, unAcompteRefuseParLeServeurSeDefaitDeSonInstantane)
{
    reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-04-01"), QStringLiteral("19:00"),
                      {.montantTotalMineur = 10000, .montantPayeMineur = 4000, .statutPaiement = QStringLiteral("partiel")});
    const ReservationLocale avant = lue(QStringLiteral("r-1"));
    service.payer(QStringLiteral("r-1"), QStringLiteral("especes"), 6000);
    ASSERT_EQ(lue(QStringLiteral("r-1")).statutPaiement(), QStringLiteral("paye"));

    // Runs inside a transaction so that the booking and the movement go back together; a failure
    // in between would otherwise leave an amount held that the movements do not explain.
    EXPECT_EQ(base.transaction([&] { return RestaurationAnnulation(base).restaurer(*operations().back().annulation()); }), 0);
    EXPECT_EQ(lue(QStringLiteral("r-1")), avant);
    EXPECT_TRUE(paiements().empty());
}

// Deletion is refused as soon as an amount is held, even a single unit.
TEST_F(Reservations, seuleUneReservationSansPaiementSeSupprime)
{
    reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-04-01"), QStringLiteral("19:00"));
    // Holds 1 unit but has no movement row locally, so the held amount alone must count as payment
    // history. After a refund it is the other way round: nothing held, but rows present.
    reservationPullee(QStringLiteral("r-2"), QStringLiteral("2026-04-01"), QStringLiteral("21:00"),
                      {.montantTotalMineur = 10000, .montantPayeMineur = 1});
    const ReservationLocale avant = lue(QStringLiteral("r-1"));

    service.supprimerReservation(QStringLiteral("r-1"));
    EXPECT_FALSE(service.reservation(QStringLiteral("r-1")));
    EXPECT_EQ(operations().back().type(), QStringLiteral("reservation.supprimer"));
    EXPECT_EQ(payload(), (Json{{"uuid", "r-1"}}));
    EXPECT_EQ(annulation()["multi"][0]["ligne"], avant.toJson());
    EXPECT_EQ(refusSansEcriture([&] { service.supprimerReservation(QStringLiteral("r-2")); }).first,
              QStringLiteral("historique_paiement"));
    // A second deletion finds no row and is refused rather than passing silently.
    EXPECT_THAT([&] { service.supprimerReservation(QStringLiteral("r-1")); },
                LeveRefus("introuvable", "Réservation introuvable."));
}

// The second writer lands while the first holds its write: it must see the
// first one's deposit, not the one its own checks would have read before.
TEST_F(Reservations, unSecondEcrivainVoitLAcompteDuPremier)
{
    struct Cas
    {
        const char *nom;
        // Run against a second service, passed as the argument, while the first one is in the
        // middle of its payment.
        std::function<void(RestoSuiteService &)> seconde;
        const char *refus;
    };
    // Both attempts would be valid on a booking with nothing paid. Once the first writer's 6000 is
    // counted, 4000 is left, so another 6000 is too much, and an estimate of 5000 falls below the
    // deposit.
    const std::vector<Cas> cas = {
        {"un second acompte du reste",
         [](RestoSuiteService &autre) { autre.payer(QStringLiteral("r-1"), QStringLiteral("especes"), 6000); },
         "montant_depasse_reste"},
        {"le montant estimé baissé sous l'acompte",
         [](RestoSuiteService &autre) {
             ReservationSaisie s = saisie();
             s.montantEstimeMineur = 5000;
             autre.modifierReservation(QStringLiteral("r-1"), s);
         },
         "montant_inferieur_encaisse"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.reservationsLocales());
        base.supprimerTout(base.reservationPaiementsLocaux());
        // The queue is emptied as well because the case ends by counting operations, and the first
        // writer's must be the only one.
        base.supprimerTout(base.outboxOps());
        reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-03-30"), QStringLiteral("19:00"),
                          {.montantTotalMineur = 10000});
        // The first uuid is the movement's, asked once the booking is read.
        const auto refus = enConcurrence([&] { service.payer(QStringLiteral("r-1"), QStringLiteral("especes"), 6000); },
                                         c.seconde, 1);
        EXPECT_EQ(refus, QString::fromLatin1(c.refus));
        const ReservationLocale apres = lue(QStringLiteral("r-1"));
        // Were both deposits accepted, this would read 12000 for an estimate of 10000.
        EXPECT_EQ(apres.montantPayeMineur(), 6000);
        EXPECT_EQ(apres.montantTotalMineur(), 10000);
        EXPECT_EQ(paiements().size(), 1u);
        EXPECT_EQ(operations().size(), 1u);
    }
}

// Grants the two rights a call does not need and expects a refusal, then grants the one it needs.
// This catches both a check that is absent and a check on the wrong right.
TEST_F(Reservations, chaqueOperationExigeSonDroitEtLesLecturesAucun)
{
    reservationPullee(QStringLiteral("r-1"), QStringLiteral("2026-04-01"), QStringLiteral("19:00"),
                      {.montantTotalMineur = 10000, .montantPayeMineur = 2000});
    const QString creer = droits::resto_reservation_create;
    const QString modifier = droits::resto_reservation_edit;
    const QString supprimer = droits::resto_reservation_delete;
    // r-2 does not exist. Without the right, deleting it must still give droit_insuffisant, so the
    // right is tested before the booking is looked up.
    const std::vector<std::tuple<const char *, QString, std::function<void()>>> cas = {
        {"creer", creer, [&] { service.creerReservation(saisie()); }},
        {"modifier", modifier, [&] { service.modifierReservation(QStringLiteral("r-1"), saisie()); }},
        {"statut", modifier, [&] { service.changerStatutReservation(QStringLiteral("r-1"), QStringLiteral("confirmee")); }},
        {"payer", modifier, [&] { service.payer(QStringLiteral("r-1"), QStringLiteral("especes"), 1000); }},
        {"rembourser", modifier, [&] { service.rembourser(QStringLiteral("r-1"), 1000); }},
        {"supprimer", supprimer, [&] { service.supprimerReservation(QStringLiteral("r-2")); }},
    };
    for (const auto &[nom, droit, appel] : cas) {
        SCOPED_TRACE(nom);
        base.supprimerTout(base.droitsLocaux());
        QStringList autres{creer, modifier, supprimer};
        autres.removeAll(droit);
        accorder(autres);
        EXPECT_EQ(refusSansEcriture(appel), std::pair(QStringLiteral("droit_insuffisant"), QString::fromUtf8(droitRefuse)));
        accorder({droit});
        // With its right the call may still fail on a booking rule, as deleting r-2 does. What
        // matters is that the refusal is no longer about rights.
        try {
            appel();
        } catch (const OrvantisException &e) {
            EXPECT_NE(e.code(), QStringLiteral("droit_insuffisant"));
        }
    }
    base.supprimerTout(base.droitsLocaux());
    EXPECT_TRUE(service.reservation(QStringLiteral("r-1")));
    // Relies on r-1 still being at 19:00 on 1 April. The edit above does not move it, because the
    // booking created in the first case already holds t-1 at 19:00 on 30 March, the slot saisie()
    // asks for.
    EXPECT_TRUE(service.conflit(QStringLiteral("2026-04-01"), QStringLiteral("19:30"), 30, std::nullopt, QStringLiteral("t-1")));
}

// Sorted by day and then by hour, latest first: r-b at 09:00 on 2 April comes before r-c at 20:00
// on 1 April, which sorting by hour alone would reverse.
TEST_F(Reservations, laListeVaDuPlusTardAuPlusTot)
{
    reservationPullee(QStringLiteral("r-a"), QStringLiteral("2026-04-01"), QStringLiteral("12:00"));
    reservationPullee(QStringLiteral("r-b"), QStringLiteral("2026-04-02"), QStringLiteral("09:00"));
    reservationPullee(QStringLiteral("r-c"), QStringLiteral("2026-04-01"), QStringLiteral("20:00"));
    QStringList lus;
    const auto suivi = service.observerReservations([&](const std::vector<ReservationLocale> &liste) {
        // Each delivery carries the full list, so the previous one is cleared; appending would
        // repeat the older bookings.
        lus.clear();
        for (const auto &r : liste)
            lus.append(r.uuid());
    });
    EXPECT_EQ(lus, (QStringList{"r-b", "r-c", "r-a"}));
    ReservationSaisie s = saisie();
    s.date = QStringLiteral("2026-04-03");
    // The creation itself triggers a new delivery to the subscriber, with the booking of 3 April
    // at the head.
    service.creerReservation(s);
    EXPECT_EQ(lus, (QStringList{"u-1", "r-b", "r-c", "r-a"}));
}

// A status the server adds later is shown as it came, not as a known one.
TEST(LibellesReservation, lesStatutsConnusOntLeurLibelleLesAutresRestentBruts)
{
    const std::vector<std::pair<QString, QString>> statuts = {
        {QStringLiteral("en_attente"), QStringLiteral("En attente")},
        {QStringLiteral("no_show"), QStringLiteral("Non présente")},
        {QStringLiteral("reportee"), QStringLiteral("reportee")},
    };
    // "reportee" here and "rembourse" among the payment statuses have no label, so the code itself
    // is returned, not an empty text or an error.
    for (const auto &[code, libelle] : statuts)
        EXPECT_EQ(RestoSuiteService::libelleStatut(code), libelle) << code.toStdString();
    const std::vector<std::pair<QString, QString>> paiements = {
        {QStringLiteral("non_paye"), QStringLiteral("Non payé")},
        {QStringLiteral("partiel"), QStringLiteral("Acompte versé")},
        {QStringLiteral("paye"), QStringLiteral("Payé intégralement")},
        {QStringLiteral("rembourse"), QStringLiteral("rembourse")},
    };
    for (const auto &[code, libelle] : paiements)
        EXPECT_EQ(RestoSuiteService::libelleStatutPaiement(code), libelle) << code.toStdString();
}
