/*
 * Checks the follow-up of properties: reservations, drivers and interventions, and the rights that
 * guard the service's operations. Tests act through service, then look at the row in base, the
 * last queued operation with its payload and, for some changes of status, the undo record.
 * Refusals are mostly listed in tables, where a row that is wrong in several ways at once shows
 * which check comes earlier. The fixture puts in two properties before each test, and the planned
 * ids, the currency and the rights are set up before the calls that depend on them.
 */
#include "tests/biens/banc_biens.h"

#include "biens/statuts_intervention.h"

namespace {

class Suivi : public BancBiens
{
protected:
    // b-1 is the property most tests work on; b-2 is there to show that days taken on one property
    // leave another free.
    Suivi()
    {
        bienPulle(QStringLiteral("b-1"));
        bienPulle(QStringLiteral("b-2"));
    }

    // Books for cli-1 with no deposit and no notes, so that the dates and the property alone
    // decide the outcome. The reservation starts out pending and blocks its days at once.
    QString reserver(const QDate &debut, const QDate &fin, const QString &bien = QStringLiteral("b-1"))
    {
        return service.creerReservation(bien, QStringLiteral("cli-1"), debut, fin, 0, std::nullopt);
    }

    // Reads the row again on each call, so it shows the status after the latest operation. The
    // reservation must exist, as the lookup is dereferenced.
    QString statutReservation(const QString &uuid) { return base.reservationsBiensLocales().trouver(uuid)->statut(); }

    // Builds an input that is valid for a visit or a maintenance job even with the amount left at
    // 0; an expense needs an amount. Tests spoil or fill in single fields on the returned value.
    InterventionSaisie intervention(const char *genre, qint64 montant = 0)
    {
        return {.bienUuid = QStringLiteral("b-1"),
                .genre = QString::fromUtf8(genre),
                .titre = QStringLiteral("Fuite d'eau"),
                .montantMineur = montant,
                .date = QDate(2024, 6, 1)};
    }

    // Returns the row by value, so a result kept in a variable still shows the old state after a
    // later change. The undo check relies on this.
    InterventionBienLocale lue(const QString &uuid) { return *base.interventionsBiensLocales().trouver(uuid); }
};

const char *const dejaReserve = "periode_reservee";

// The day must be from 1 to 30, since QDate turns a day that June lacks into an invalid date.
QDate juin(int jour)
{
    return QDate(2024, 6, jour);
}

} // namespace

// The start and the end may be the same day, which books that one day. In EUR the deposit of 12550
// minor units is sent as 125.5, and the notes are trimmed both in the payload and in the row.
TEST_F(Suivi, creerReservationEcritLaReservationEnAttenteEtSonPayload)
{
    baseEn(QStringLiteral("EUR"));
    // The number is derived from this id: its leading six characters in upper case after RB-, so
    // ab12cd34 gives RB-AB12CD.
    uuidsPrevus = {QStringLiteral("ab12cd34-0000-4000-8000-000000000000")};
    const QString uuid = service.creerReservation(QStringLiteral("b-1"), QStringLiteral("cli-1"), juin(10), juin(10),
                                                  12550, QStringLiteral(" arrivée tardive "));
    EXPECT_EQ(derniere().type(), QStringLiteral("reservation_bien.creer"));
    EXPECT_EQ(dernierPayload(), R"({"uuid":"ab12cd34-0000-4000-8000-000000000000","bien_uuid":"b-1","client_uuid":"cli-1",)"
                                R"("date_debut":"2024-06-10","date_fin":"2024-06-10","acompte":125.5,"notes":"arrivée tardive"})");
    const ReservationBienLocale r = *base.reservationsBiensLocales().trouver(uuid);
    EXPECT_EQ(r.numero(), QStringLiteral("RB-AB12CD"));
    // The starting status is set locally and is not part of the payload.
    EXPECT_EQ(r.statut(), QStringLiteral("en_attente"));
    EXPECT_EQ(r.acompteMineur(), 12550);
    EXPECT_EQ(r.notes(), QStringLiteral("arrivée tardive"));
}

// Two reservations clash when each starts no later than the other ends, both end days included.
// Against 12 to 15 June, a stay from 10 to 12 is refused because they share the 12th, and one from
// 16 to 19 is accepted. Pending and validated reservations block their days, cancelled ones do
// not.
TEST_F(Suivi, uneReservationEnChevaucheUneAutreActiveDuMemeBienBornesComprises)
{
    const QString validee = reserver(juin(12), juin(15));
    service.validerReservation(validee);
    // These days on b-2 cover 2 to 9 June, which the last case then books on b-1 to show that the
    // search is kept to one property.
    reserver(juin(1), juin(10), QStringLiteral("b-2"));
    const QString annulee = reserver(juin(20), juin(25));
    service.annulerReservation(annulee);
    // Left pending on purpose, to show that a reservation blocks its day before it is validated.
    reserver(juin(1), juin(1));
    struct Cas
    {
        const char *nom;
        QDate debut;
        QDate fin;
        bool refusee;
    };
    const Cas cas[] = {
        {"finit le jour ou l'autre commence", juin(10), juin(12), true},
        {"commence le jour ou l'autre finit", juin(15), juin(18), true},
        {"contenue dans l'autre", juin(13), juin(14), true},
        {"contient l'autre", juin(11), juin(16), true},
        {"un jour en attente deja pris", juin(1), juin(1), true},
        {"le lendemain de la fin", juin(16), juin(19), false},
        {"les jours d'une reservation annulee", juin(20), juin(25), false},
        {"les jours pris sur un autre bien seulement", juin(2), juin(9), false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.refusee) {
            verifierRefus([&] { reserver(c.debut, c.fin); }, dejaReserve);
        } else {
            const QString uuid = reserver(c.debut, c.fin);
            // Cancelling gives the days back, so an accepted case cannot cause a refusal in a
            // later one and rows can be added or reordered.
            service.annulerReservation(uuid);
        }
    }
}

// The two stays, 10 to 12 and the 11th alone, differ in dates but share a day. The search for a
// clash and the insert must hold together against another writer, otherwise each could find the
// days free and both rows would be stored.
TEST_F(Suivi, deuxReservationsDesMemesJoursEnMemeTempsNEnEnregistrentQuUne)
{
    const std::optional<QString> refus = enConcurrence(
        [&] { reserver(juin(10), juin(12)); },
        [&](BiensService &autre) {
            autre.creerReservation(QStringLiteral("b-1"), QStringLiteral("cli-1"), juin(11), juin(11), 0, std::nullopt);
        },
        1);
    EXPECT_EQ(refus, QString::fromUtf8(dejaReserve));
    EXPECT_EQ(base.selectionner(base.reservationsBiensLocales()).size(), 1u);
}

// The checks run in this order: the property exists, its status allows a reservation, the client
// exists, the end is not before the start, the deposit is not negative. Most rows also break later
// rules, so swapping two checks would change the code that comes back.
TEST_F(Suivi, creerReservationRefuseDansLOrdre)
{
    bienPulle(QStringLiteral("b-vendu"), QStringLiteral("vendu"));
    bienPulle(QStringLiteral("b-indispo"), QStringLiteral("indisponible"));
    bienPulle(QStringLiteral("b-loue"), QStringLiteral("loue"));
    struct Cas
    {
        const char *nom;
        QString bien;
        QString client;
        QDate debut;
        QDate fin;
        qint64 acompte;
        const char *code;
    };
    const char *const pasReservable = "bien_non_reservable";
    // The unknown property comes with an unknown client, reversed dates and a deposit of -1, yet
    // the property is what gets reported. Further down the rows have fewer faults, until only the
    // deposit is wrong.
    const Cas cas[] = {
        {"bien inconnu", QStringLiteral("b-x"), QStringLiteral("cli-x"), juin(2), juin(1), -1, "bien_introuvable"},
        {"bien vendu", QStringLiteral("b-vendu"), QStringLiteral("cli-x"), juin(2), juin(1), -1, pasReservable},
        {"bien indisponible", QStringLiteral("b-indispo"), QStringLiteral("cli-1"), juin(1), juin(2), 0, pasReservable},
        {"client inconnu", QStringLiteral("b-1"), QStringLiteral("cli-x"), juin(2), juin(1), -1, "client_requis"},
        {"fin la veille", QStringLiteral("b-1"), QStringLiteral("cli-1"), juin(2), juin(1), -1,
         "fin_avant_debut"},
        {"acompte negatif", QStringLiteral("b-1"), QStringLiteral("cli-1"), juin(1), juin(2), -1,
         "acompte_negatif"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.creerReservation(c.bien, c.client, c.debut, c.fin, c.acompte, std::nullopt); },
                      c.code);
    }
    // A property let can still be reserved.
    reserver(juin(1), juin(2), QStringLiteral("b-loue"));
}

// A pending reservation can be validated, and a validated one can still be cancelled. Cancelled is
// final: neither validating nor cancelling again is accepted, and each has its own code.
TEST_F(Suivi, validerEtAnnulerSuiventLesStatutsDeLaReservation)
{
    const QString uuid = reserver(juin(1), juin(2));
    // Has to be read before validating, because the undo record is compared with the whole row as
    // it was then.
    const ReservationBienLocale avant = *base.reservationsBiensLocales().trouver(uuid);
    service.validerReservation(uuid);
    EXPECT_EQ(statutReservation(uuid), QStringLiteral("validee"));
    EXPECT_EQ(derniere().type(), QStringLiteral("reservation_bien.valider"));
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + uuid.toStdString() + R"("})");
    // The undo record keeps the complete former row, not just the former status.
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"], avant.toJson());
    const char *const seuleEnAttente = "reservation_non_en_attente";
    verifierRefus([&] { service.validerReservation(uuid); }, seuleEnAttente);
    service.annulerReservation(uuid);
    EXPECT_EQ(statutReservation(uuid), QStringLiteral("annulee"));
    EXPECT_EQ(derniere().type(), QStringLiteral("reservation_bien.annuler"));
    verifierRefus([&] { service.validerReservation(uuid); }, seuleEnAttente);
    verifierRefus([&] { service.annulerReservation(uuid); }, "reservation_deja_annulee");
    verifierRefus([&] { service.annulerReservation(QStringLiteral("r-x")); }, "reservation_introuvable");
}

// A blank telephone becomes null, and a new driver is active without this being sent. Later
// changes send only the fields that differ.
TEST_F(Suivi, unChauffeurSeModifieChampParChampEtResteTantQuUnBailLeNomme)
{
    uuidsPrevus = {QStringLiteral("ch-1")};
    service.creerChauffeur(QStringLiteral(" Modou "), QStringLiteral(" "), QStringLiteral("P-123"), QDate(2026, 1, 31));
    EXPECT_EQ(dernierPayload(), R"({"uuid":"ch-1","nom":"Modou","telephone":null,"numero_permis":"P-123",)"
                                R"("permis_expire_le":"2026-01-31"})");
    EXPECT_TRUE(base.chauffeursLocaux().trouver(QStringLiteral("ch-1"))->actif());

    // The count is taken before passing the same values again: an unchanged driver must queue no
    // operation.
    const auto avant = operations().size();
    service.modifierChauffeur(QStringLiteral("ch-1"), QStringLiteral("Modou"), std::nullopt, QStringLiteral("P-123"),
                              QDate(2026, 1, 31), true);
    EXPECT_EQ(operations().size(), avant);
    // An absent expiry date means that the date is cleared, not that it is left alone, so the
    // payload carries an explicit null. Callers must pass the current date to keep it.
    service.modifierChauffeur(QStringLiteral("ch-1"), QStringLiteral("Modou"), std::nullopt, QStringLiteral("P-123"),
                              std::nullopt, true);
    EXPECT_EQ(dernierPayload(), R"({"uuid":"ch-1","champs":{"permis_expire_le":null}})");
    EXPECT_EQ(base.chauffeursLocaux().trouver(QStringLiteral("ch-1"))->permisExpireLe(), std::nullopt);

    bienPulle(QStringLiteral("b-auto"));
    const QString bail = service.louer({.bienUuid = QStringLiteral("b-auto"),
                                        .clientUuid = QStringLiteral("cli-1"),
                                        .debut = QDate(2024, 1, 1),
                                        .loyerMineur = 100,
                                        .chauffeurUuid = QStringLiteral("ch-1")});
    // The lease is ended before the deletion is tried, to show that even a past lease naming the
    // driver prevents it.
    service.resilier(bail);
    verifierRefus([&] { service.supprimerChauffeur(QStringLiteral("ch-1")); },
                  "chauffeur_affecte");
    // Deactivating remains open for a driver who cannot be deleted, and again sends just the one
    // field.
    service.modifierChauffeur(QStringLiteral("ch-1"), QStringLiteral("Modou"), std::nullopt, QStringLiteral("P-123"),
                              std::nullopt, false);
    EXPECT_EQ(dernierPayload(), R"({"uuid":"ch-1","champs":{"actif":false}})");
    EXPECT_FALSE(base.chauffeursLocaux().trouver(QStringLiteral("ch-1"))->actif());

    service.creerChauffeur(QStringLiteral("Libre"), std::nullopt, std::nullopt, std::nullopt);
    // Rebuilds the new driver's id from the bench's counter, which has already moved on by one:
    // with uuids at 8 the id is u-7. This must stay right after the creation, before another id is
    // drawn.
    const QString libre = QStringLiteral("u-%1").arg(uuids - 1);
    service.supprimerChauffeur(libre);
    EXPECT_FALSE(base.chauffeursLocaux().trouver(libre));

    verifierRefus([&] { service.creerChauffeur(QStringLiteral("  "), std::nullopt, std::nullopt, std::nullopt); },
                  "nom_requis");
    // The blank name would be refused too, so the code shows that the driver is looked up before
    // the input is checked.
    verifierRefus([&] { service.modifierChauffeur(QStringLiteral("ch-x"), QStringLiteral(" "), std::nullopt, std::nullopt,
                                                  std::nullopt, true); },
                  "chauffeur_introuvable");
}

// The payload has no status: the row starts at the leading status listed for its kind, so the
// order of the lists in statutsIntervention matters and moving an entry would change how new
// interventions start.
TEST_F(Suivi, creerInterventionPartDuPremierStatutDeSonGenreSansLEnvoyer)
{
    baseEn(QStringLiteral("EUR"));
    uuidsPrevus = {QStringLiteral("i-1")};
    InterventionSaisie s = intervention("maintenance", 1999);
    s.titre = QStringLiteral("  Fuite d'eau ");
    s.contactNom = QStringLiteral(" Plombier ");
    service.creerIntervention(s);
    EXPECT_EQ(dernierPayload(), R"({"uuid":"i-1","bien_uuid":"b-1","genre":"maintenance","titre":"Fuite d'eau",)"
                                R"("description":null,"montant":19.99,"date_operation":"2024-06-01",)"
                                R"("contact_nom":"Plombier","contact_telephone":null})");
    EXPECT_EQ(lue(QStringLiteral("i-1")).statut(), QStringLiteral("ouverte"));
    for (const GenreIntervention &g : statutsIntervention()) {
        SCOPED_TRACE(g.genre.toStdString());
        // An amount of 10 is given because the loop also meets expenses, which are refused at 0.
        // The temporary from toUtf8 lasts until the end of the full expression, by which time
        // intervention has copied its text.
        const QString uuid = service.creerIntervention(intervention(g.genre.toUtf8().constData(), 10));
        EXPECT_EQ(lue(uuid).statut(), g.statuts.front());
    }
    // Kinds other than an expense accept an amount of 0, as this visit shows.
    EXPECT_EQ(lue(service.creerIntervention(intervention("visite", 0))).statut(), QStringLiteral("planifiee"));
}

// Here the input is checked before the property is looked up, the reverse of a reservation: an
// expense of 0 on an unknown property is reported for its missing amount. The unknown kind comes
// with -1 and is still reported as the kind, so that check precedes the one on the amount.
TEST_F(Suivi, creerInterventionControleLaSaisieAvantLeBien)
{
    struct Cas
    {
        const char *nom;
        InterventionSaisie saisie;
        const char *code;
    };
    InterventionSaisie sansBien = intervention("depense", 0);
    sansBien.bienUuid = QStringLiteral("b-x");
    InterventionSaisie sansTitre = intervention("visite");
    sansTitre.titre = QStringLiteral("   ");
    // This input is right in all but the property, so the lookup is reached and its own code comes
    // back.
    InterventionSaisie bienInconnu = intervention("visite");
    bienInconnu.bienUuid = QStringLiteral("b-x");
    const Cas cas[] = {
        {"genre inconnu", intervention("reparation", -1), "genre_invalide"},
        {"titre vide", sansTitre, "titre_requis"},
        {"montant negatif", intervention("maintenance", -1), "montant_negatif"},
        {"depense sans montant, bien inconnu", sansBien, "depense_sans_montant"},
        {"bien inconnu", bienInconnu, "bien_introuvable"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.creerIntervention(c.saisie); }, c.code);
    }
}

// A status is accepted only if it belongs to the kind: terminee closes a maintenance job but is
// refused for a visit, which ends with effectuee. Once closed, an intervention takes no further
// status, not even a cancellation.
TEST_F(Suivi, unStatutDoitAppartenirAuGenreEtUneInterventionClotureeNeChangePlus)
{
    const QString visite = service.creerIntervention(intervention("visite", 300));
    verifierRefus([&] { service.changerStatutIntervention(visite, QStringLiteral("terminee"), std::nullopt); },
                  "statut_intervention_invalide");
    // An amount on a visit is dropped.
    service.changerStatutIntervention(visite, QStringLiteral("effectuee"), 999);
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + visite.toStdString() + R"(","statut":"effectuee"})");
    // The 999 is neither sent nor stored, so the visit keeps the 300 it was created with.
    EXPECT_EQ(lue(visite).montantMineur(), 300);
    verifierRefus([&] { service.changerStatutIntervention(visite, QStringLiteral("annulee"), std::nullopt); },
                  "intervention_cloturee");

    const QString travaux = service.creerIntervention(intervention("maintenance"));
    service.changerStatutIntervention(travaux, QStringLiteral("en_cours"), std::nullopt);
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + travaux.toStdString() + R"(","statut":"en_cours"})");
    // Until it is closed, a job may also go back to an earlier status, here from en_cours to
    // ouverte.
    service.changerStatutIntervention(travaux, QStringLiteral("ouverte"), std::nullopt);
    // Taken after the return to ouverte and just before closing, as the undo record must hold the
    // row from right before the last change.
    const InterventionBienLocale avant = lue(travaux);
    service.changerStatutIntervention(travaux, QStringLiteral("terminee"), 45000);
    // The amount is sent along with the status because one was given; the change to en_cours above
    // had none and left the key out. With no switch to EUR, 45000 goes out undivided as 45000.0.
    EXPECT_EQ(dernierPayload(), R"({"uuid":")" + travaux.toStdString() + R"(","statut":"terminee","montant":45000.0})");
    EXPECT_EQ(derniereAnnulation()["multi"][0]["ligne"], avant.toJson());
    EXPECT_EQ(lue(travaux).montantMineur(), 45000);
    EXPECT_EQ(lue(travaux).statut(), QStringLiteral("terminee"));

    const QString ouverte = service.creerIntervention(intervention("maintenance"));
    // The status itself would be accepted here, which leaves the amount of -1 as the reason for
    // the refusal.
    verifierRefus([&] { service.changerStatutIntervention(ouverte, QStringLiteral("en_cours"), -1); },
                  "montant_negatif");
    verifierRefus([&] { service.changerStatutIntervention(QStringLiteral("i-x"), QStringLiteral("ouverte"), std::nullopt); },
                  "intervention_introuvable");

    // Closed ones can still be deleted.
    service.supprimerIntervention(travaux);
    EXPECT_FALSE(base.interventionsBiensLocales().trouver(travaux));
    EXPECT_EQ(derniere().type(), QStringLiteral("intervention.supprimer"));
}

// The arguments are unknown ids, empty inputs and amounts of 0 or -1, which would draw other
// refusals if the rights were checked later. Getting droitRefuse for each row therefore shows that
// the rights come before them, so a user without rights learns nothing about what exists.
TEST_F(Suivi, sansSesDroitsChaqueOperationRefuseAvantToutAutreControle)
{
    retirerTousLesDroits();
    // Each call is wrapped in a lambda so that it runs only inside verifierRefus. An operation
    // added to the service is covered here only once it has a row of its own.
    const std::vector<std::pair<const char *, std::function<void()>>> operations_ = {
        {"creerBien", [&] { service.creerBien({}); }},
        {"modifierBien", [&] { service.modifierBien(QStringLiteral("b-x"), {}, {}); }},
        {"supprimerBien", [&] { service.supprimerBien(QStringLiteral("b-x")); }},
        {"vendre", [&] { service.vendre(QStringLiteral("b-x"), {}, 0, 0, std::nullopt); }},
        {"payerVente", [&] { service.payerVente(QStringLiteral("v-x"), 0); }},
        {"annulerVente", [&] { service.annulerVente(QStringLiteral("v-x")); }},
        {"louer", [&] { service.louer({}); }},
        {"resilier", [&] { service.resilier(QStringLiteral("l-x")); }},
        {"payerEcheance", [&] { service.payerEcheance(QStringLiteral("e-x"), 0); }},
        {"creerProprietaire", [&] { service.creerProprietaire({}, std::nullopt, std::nullopt, -1, std::nullopt); }},
        {"modifierProprietaire", [&] { service.modifierProprietaire(QStringLiteral("p-x"), {}, std::nullopt, std::nullopt, -1, std::nullopt); }},
        {"supprimerProprietaire", [&] { service.supprimerProprietaire(QStringLiteral("p-x")); }},
        {"creerReversement", [&] { service.creerReversement(QStringLiteral("p-x"), 0, {}, std::nullopt); }},
        {"creerReservation", [&] { service.creerReservation(QStringLiteral("b-x"), {}, {}, {}, -1, std::nullopt); }},
        {"validerReservation", [&] { service.validerReservation(QStringLiteral("r-x")); }},
        {"annulerReservation", [&] { service.annulerReservation(QStringLiteral("r-x")); }},
        {"creerChauffeur", [&] { service.creerChauffeur({}, std::nullopt, std::nullopt, std::nullopt); }},
        {"modifierChauffeur", [&] { service.modifierChauffeur(QStringLiteral("c-x"), {}, std::nullopt, std::nullopt, std::nullopt, true); }},
        {"supprimerChauffeur", [&] { service.supprimerChauffeur(QStringLiteral("c-x")); }},
        {"creerIntervention", [&] { service.creerIntervention({}); }},
        {"changerStatutIntervention", [&] { service.changerStatutIntervention(QStringLiteral("i-x"), {}, std::nullopt); }},
        {"supprimerIntervention", [&] { service.supprimerIntervention(QStringLiteral("i-x")); }},
    };
    for (const auto &[nom, operation] : operations_) {
        // The name of the operation is attached to a failure, as the expected code is the same for
        // all rows.
        SCOPED_TRACE(nom);
        verifierRefus(operation, droitRefuse);
    }
}

// Any one of an operation's codes suffices, and a neighbour's code does not.
TEST_F(Suivi, unSeulDesCodesDeLOperationSuffit)
{
    // Starting from no rights at all makes the single code granted next the only possible reason
    // for the reservation to pass.
    retirerTousLesDroits();
    accorder({QStringLiteral("immobilier.reservations.manage")});
    reserver(juin(1), juin(2));
    // The name and type are filled in so that the refusal comes from the missing right and not
    // from the input.
    verifierRefus([&] { service.creerBien({.nom = QStringLiteral("A"), .typeBien = QStringLiteral("autre")}); },
                  droitRefuse);
    // Cleared again so that the reservation code does not carry over; the last check expects a
    // reservation to be refused.
    retirerTousLesDroits();
    accorder({QStringLiteral("immobilier.paiements.manage")});
    // Not finding the instalment is the proof wanted here: the call got past the check on rights
    // and as far as the lookup.
    verifierRefus([&] { service.payerEcheance(QStringLiteral("e-x"), 1); }, "echeance_introuvable");
    verifierRefus([&] { service.creerReservation(QStringLiteral("b-1"), {}, {}, {}, 0, std::nullopt); }, droitRefuse);
}
