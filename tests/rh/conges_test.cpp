/*
 * Exercises leave requests, decisions, cancellations, balances and the leave list through the
 * service, on a local database. An accepted write is followed on two tracks: the row in the leave
 * table, and the operation in the outbox with its payload and undo snapshot. A refusal is expected
 * to carry its code. The suite names are aliases of one bench, apart from the calendar tests,
 * which run in the Paris time zone and work on dates alone. Tests that loop over writes clear the
 * tables between cases, so that each case counts its own rows.
 */
#include "tests/rh/banc_conges.h"

#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "tests/support/fuseau_paris.h"

namespace {

using Json = nlohmann::ordered_json;

using Refus = BancConges::Refus;
constexpr Refus droitRefuse = BancConges::sansDroit;
constexpr Refus introuvable = "conge_introuvable";

// Reads year-month-day text. Text that is no such date gives an invalid QDate rather than an
// error, so a mistyped case would show up as a wrong result further on.
QDate jour(const char *texte)
{
    return QDate::fromString(QString::fromLatin1(texte), Qt::ISODate);
}

// Adds nothing to the time zone fixture; it gives the calendar tests a suite name of their own.
class JoursOuvrablesParis : public FuseauParis
{
};

} // namespace

// Calendar days, in a zone whose days of 23 and 25 hours trip a count made
// in seconds.
TEST_F(JoursOuvrablesParis, chaqueJourCompteSaufLeDimanche)
{
    struct Cas
    {
        const char *nom;
        const char *debut;
        const char *fin;
        qint64 jours;
    };
    // Both ends count and Sundays are taken off. From Saturday 27 December 2025 to Monday 5
    // January 2026 there are ten days, less the Sundays 28 December and 4 January, so 8. February
    // 2024 has 29 days and four Sundays, so 25. A period whose end comes before its start gives 0,
    // not a negative count.
    const Cas cas[] = {
        {"du lundi au dimanche suivant", "2025-03-10", "2025-03-16", 6},
        {"d'un dimanche au même dimanche", "2025-03-09", "2025-03-09", 0},
        {"du samedi au lundi", "2025-03-08", "2025-03-10", 2},
        {"à cheval sur la fin de janvier", "2025-01-30", "2025-02-03", 4},
        {"à cheval sur deux années", "2025-12-27", "2026-01-05", 8},
        {"février bissextile entier", "2024-02-01", "2024-02-29", 25},
        {"la semaine du passage à l'heure d'hiver", "2025-10-20", "2025-10-27", 7},
        {"le week-end du passage à l'heure d'été", "2026-03-28", "2026-03-30", 2},
        {"le dernier jour avant le premier", "2025-03-10", "2025-03-09", 0},
    };
    // The summer change shows why seconds would not do: from midnight on 28 March 2026 to midnight
    // on 30 March is 47 hours, which holds one whole day of 24 hours where the calendar has two.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RhService::joursOuvrables(jour(c.debut), jour(c.fin)), c.jours);
    }
}

// The form's first day: a Sunday, changes of hour and of year included,
// moves to the next calendar day.
TEST_F(JoursOuvrablesParis, uneDemandeNeCommencePasUnDimanche)
{
    // Saturday 28 March stays where it is, since Saturday is a working day in this count; a Sunday
    // alone is moved, and by one day. 31 December 2028 is a Sunday, so the move also has to carry
    // into the next month and year.
    const std::pair<const char *, const char *> cas[] = {
        {"2026-03-29", "2026-03-30"}, // Sunday of the change to summer time
        {"2026-10-25", "2026-10-26"}, // Sunday of 25 hours
        {"2028-12-31", "2029-01-01"},
        {"2026-03-28", "2026-03-28"},
        {"2026-03-30", "2026-03-30"},
    };
    for (const auto &[aujourdhui, premier] : cas) {
        SCOPED_TRACE(aujourdhui);
        EXPECT_EQ(premierJourOuvrable(jour(aujourdhui)), jour(premier));
    }
}

using DemandeConge = BancConges;

TEST_F(DemandeConge, laDemandeEcritSaLigneEtSonOperation)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        const char *debut;
        const char *fin;
        QString motif;
        qint64 jours;
        // Serves twice: as the value expected in the payload, and, with JSON null read as an
        // absent value, as the reason expected in the stored row.
        Json motifEnvoye;
    };
    // The day counts follow the Sunday rule: 28 to 30 March 2026 is three days less Sunday the
    // 29th, so 2; 28 December to 4 January is eight days less Sunday 3 January, so 7. A reason is
    // trimmed, and one made of blanks is sent as null, the same as an empty one.
    const Cas cas[] = {
        {"du samedi au lundi, motif rogné", "annuel", "2026-03-28", "2026-03-30", QStringLiteral("  Mariage  "), 2,
         "Mariage"},
        {"un seul jour, motif blanc", "maladie", "2026-04-02", "2026-04-02", QStringLiteral("   "), 1, nullptr},
        {"sur deux années", "sans_solde", "2026-12-28", "2027-01-04", QString(), 7, nullptr},
    };
    employe(QStringLiteral("e1"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The employee stays from case to case, but leave and operations go, because the checks
        // below expect exactly one of each.
        base.supprimerTout(base.congesLocaux());
        base.supprimerTout(base.outboxOps());
        const QString uuid = service.demanderConge(QStringLiteral("e1"), QString::fromLatin1(c.type), jour(c.debut),
                                                   jour(c.fin), c.motif);
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QStringLiteral("conge.demander"));
        // Compared as dumped text, so the order of the keys is checked along with their values.
        // The day count is absent from the payload: it is written in the local row alone.
        EXPECT_EQ(payload(ops[0]).dump(), Json({{"uuid", uuid.toStdString()},
                                                {"employe_uuid", "e1"},
                                                {"type_conge", c.type},
                                                {"date_debut", c.debut},
                                                {"date_fin", c.fin},
                                                {"motif", c.motifEnvoye}})
                                              .dump());
        // A null row in the snapshot says that the leave did not exist before the operation, so
        // undoing it means removing the row.
        EXPECT_EQ(instantane(ops[0]).dump(),
                  Json({{"table", "conges_locaux"}, {"uuid", uuid.toStdString()}, {"ligne", nullptr}}).dump());
        const auto lignes = conges();
        ASSERT_EQ(lignes.size(), 1u);
        // The whole row is compared, which also proves that a new request starts in the status
        // demande and that the fields not listed here stay at their defaults.
        EXPECT_EQ(lignes[0],
                  CongeLocal({.uuid = uuid,
                              .employeUuid = QStringLiteral("e1"),
                              .typeConge = QString::fromLatin1(c.type),
                              .dateDebut = QString::fromLatin1(c.debut),
                              .dateFin = QString::fromLatin1(c.fin),
                              .nombreJours = c.jours,
                              .motif = c.motifEnvoye.is_null() ? std::nullopt
                                                               : std::optional(QString::fromStdString(c.motifEnvoye)),
                              .statut = QStringLiteral("demande")}));
    }
}

TEST_F(DemandeConge, uneDemandeIrrecevableNEcritRien)
{
    struct Cas
    {
        const char *nom;
        // Runs after the common setup of the case and may change it. Left empty when the common
        // setup is enough.
        std::function<void()> avant;
        const char *employe;
        const char *type;
        const char *debut;
        const char *fin;
        Refus refus;
    };
    const auto sansDroit = [this] { retirerDroits(); };
    // Takes the leave right away and grants two neighbouring HR rights, to show that neither of
    // them opens leave requests.
    const auto seulementPresences = [this] {
        retirerDroits();
        accorder({droits::rh_presences_manage, droits::rh_employes_manage});
    };
    // The blocking leave covers 10 to 14 March, both days included. The overlap cases below are
    // placed around these two dates.
    const auto approuve10au14 = [this] {
        conge(QStringLiteral("c-0"), QStringLiteral("e1"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-14"),
              QStringLiteral("approuve"), 5);
    };
    // Same period with the status left to the bench's default, for a request still waiting for its
    // decision.
    const auto demande10au14 = [this] {
        conge(QStringLiteral("c-0"), QStringLiteral("e1"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-14"));
    };
    constexpr Refus chevauche = "conge_chevauchant";
    constexpr Refus typeInvalide = "type_conge_invalide";
    constexpr Refus inactif = "employe_inactif";
    // The first case is wrong in three ways, with no right, an unknown employee and an unknown
    // type, and must still answer with the missing right. In the overlap cases, sharing a single
    // day is enough: a request starting on the 14th meets leave ending on the 14th, and one ending
    // on the 10th meets leave starting on the 10th. The type of leave does not matter, as sick
    // leave is blocked by annual leave too.
    const Cas cas[] = {
        {"sans droit, avant tout autre contrôle", sansDroit, "inconnu", "vacances", "2026-03-30", "2026-03-30",
         droitRefuse},
        {"le droit des présences ne suffit pas", seulementPresences, "e1", "annuel", "2026-03-30", "2026-03-30",
         droitRefuse},
        {"type inconnu", {}, "e1", "vacances", "2026-03-30", "2026-03-30", typeInvalide},
        {"type en majuscules", {}, "e1", "ANNUEL", "2026-03-30", "2026-03-30",
         typeInvalide},
        {"employé inconnu", {}, "inconnu", "annuel", "2026-03-30", "2026-03-30",
         "employe_introuvable"},
        {"employé suspendu", {}, "e-suspendu", "annuel", "2026-03-30", "2026-03-30",
         inactif},
        {"employé parti", {}, "e-parti", "annuel", "2026-03-30", "2026-03-30",
         inactif},
        {"fin avant le début", {}, "e1", "annuel", "2026-03-31", "2026-03-30",
         "fin_avant_debut"},
        {"un dimanche seul", {}, "e1", "annuel", "2026-03-29", "2026-03-29",
         "aucun_jour_ouvrable"},
        {"le dernier jour d'un congé approuvé", approuve10au14, "e1", "annuel", "2026-03-14", "2026-03-20", chevauche},
        {"le premier jour d'un congé approuvé", approuve10au14, "e1", "maladie", "2026-03-07", "2026-03-10",
         chevauche},
        {"autour d'un congé approuvé", approuve10au14, "e1", "annuel", "2026-03-09", "2026-03-16", chevauche},
        {"dans un congé approuvé", approuve10au14, "e1", "annuel", "2026-03-11", "2026-03-12", chevauche},
        {"sur une demande en attente", demande10au14, "e1", "autre", "2026-03-12", "2026-03-12", chevauche},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts from the same three employees, no leave and the leave right alone.
        // Without this, the leave put in by one case would block the next, and the rights removed
        // by the first would stay removed.
        base.supprimerTout(base.employesLocaux());
        base.supprimerTout(base.congesLocaux());
        retirerDroits();
        accorder({droits::rh_conges_manage});
        employe(QStringLiteral("e1"));
        employe(QStringLiteral("e-suspendu"), QStringLiteral("suspendu"));
        employe(QStringLiteral("e-parti"), QStringLiteral("parti"));
        // An empty std::function throws when called, hence the test. The hook comes last so that
        // its rights and rows win over the common setup.
        if (c.avant)
            c.avant();
        verifierRefus(
            [&] {
                service.demanderConge(QString::fromLatin1(c.employe), QString::fromLatin1(c.type), jour(c.debut),
                                      jour(c.fin), QString());
            },
            c.refus);
    }
}

// Only the employee's leave still asked for or approved blocks a period.
TEST_F(DemandeConge, ceQuiNeChevauchePasEstAccepte)
{
    struct Cas
    {
        const char *nom;
        const char *employe;
        const char *statut;
        const char *debut;
        const char *fin;
    };
    // The existing leave runs from 10 to 14 March, so the 15th and the 9th are the nearest days
    // that do not touch it. The first period starts on Sunday 15 March and is accepted all the
    // same, because working days follow in it.
    const Cas cas[] = {
        {"le lendemain d'un congé approuvé", "e1", "approuve", "2026-03-15", "2026-03-20"},
        {"la veille d'un congé approuvé", "e1", "approuve", "2026-03-03", "2026-03-09"},
        {"sur un congé refusé", "e1", "refuse", "2026-03-10", "2026-03-14"},
        {"sur un congé annulé", "e1", "annule", "2026-03-10", "2026-03-14"},
        {"sur le congé approuvé d'un autre", "e2", "approuve", "2026-03-10", "2026-03-14"},
    };
    employe(QStringLiteral("e1"));
    employe(QStringLiteral("e2"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.congesLocaux());
        conge(QStringLiteral("c-0"), QString::fromLatin1(c.employe), QStringLiteral("2026-03-10"),
              QStringLiteral("2026-03-14"), QString::fromLatin1(c.statut), 5);
        EXPECT_NO_THROW(service.demanderConge(QStringLiteral("e1"), QStringLiteral("annuel"), jour(c.debut),
                                              jour(c.fin), QString()));
        // Two rows are the existing leave and the new request; the table was emptied at the top of
        // the loop.
        EXPECT_EQ(conges().size(), 2u);
    }
}

using DecisionConge = BancConges;

// Each status against each operation: the row written, or the refusal.
TEST_F(DecisionConge, chaqueStatutNeMeneQuOuIlDoit)
{
    enum class Action { approuver, refuser, annuler };
    struct Cas
    {
        const char *nom;
        const char *avant;
        Action action;
        // Empty when the operation must be refused; refus then holds the expected code. Otherwise
        // this is the status expected in the row.
        std::optional<const char *> apres;
        Refus refus;
    };
    constexpr Refus traitee = "deja_traitee";
    constexpr Refus nonAnnulable = "annulation_impossible";
    // A request can be approved or refused while its status is demande, and no later. Cancelling
    // is possible from demande and from approuve. A status this code has no name for, such as
    // en_revue, cannot be cancelled either.
    const Cas cas[] = {
        {"approuver une demande", "demande", Action::approuver, "approuve", {}},
        {"refuser une demande", "demande", Action::refuser, "refuse", {}},
        {"annuler une demande", "demande", Action::annuler, "annule", {}},
        {"annuler un congé approuvé", "approuve", Action::annuler, "annule", {}},
        {"approuver un congé approuvé", "approuve", Action::approuver, std::nullopt, traitee},
        {"refuser un congé refusé", "refuse", Action::refuser, std::nullopt, traitee},
        {"approuver un congé annulé", "annule", Action::approuver, std::nullopt, traitee},
        {"annuler un congé refusé", "refuse", Action::annuler, std::nullopt, nonAnnulable},
        {"annuler un congé annulé", "annule", Action::annuler, std::nullopt, nonAnnulable},
        {"annuler un statut venu du serveur", "en_revue", Action::annuler, std::nullopt, nonAnnulable},
    };
    // The name that a decision is expected to write in decidePar comes from this stored state.
    base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa Koné"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.congesLocaux());
        base.supprimerTout(base.outboxOps());
        conge(QStringLiteral("c-1"), QStringLiteral("e1"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-14"),
              QString::fromLatin1(c.avant), 5);
        // Filled in so that the two operations can be told apart: a decision must clear the old
        // comment, a cancellation must keep it, and the reason has to survive both.
        base.mettreAJour(base.congesLocaux(), CongesLocauxCompanion{.motif = QStringLiteral("Voyage"),
                                                                    .commentaireDecision = QStringLiteral("vu")},
                         base.congesLocaux().uuid().egal(QStringLiteral("c-1")));
        // Read after the update above, so that it is the exact row the snapshot must hold and the
        // base from which the expected row is built.
        const CongeLocal avant = conges().at(0);
        const auto agir = [&] {
            if (c.action == Action::annuler)
                service.annulerConge(QStringLiteral("c-1"));
            else
                service.deciderConge(QStringLiteral("c-1"), c.action == Action::approuver);
        };
        if (!c.apres) {
            verifierRefus(agir, c.refus);
            continue;
        }
        agir();
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(instantane(ops[0]).dump(),
                  Json({{"table", "conges_locaux"}, {"uuid", "c-1"}, {"ligne", avant.toJson()}}).dump());
        // The expected row starts as a copy of the old one and receives just the changes allowed
        // to the operation, so a change to any other column makes the comparison fail.
        CongeLocal::Champs attendu = avant.champs();
        attendu.statut = QString::fromLatin1(*c.apres);
        if (c.action == Action::annuler) {
            EXPECT_EQ(ops[0].type(), QStringLiteral("conge.annuler"));
            EXPECT_EQ(payload(ops[0]).dump(), Json({{"uuid", "c-1"}}).dump());
        } else {
            EXPECT_EQ(ops[0].type(), QStringLiteral("conge.decider"));
            EXPECT_EQ(payload(ops[0]).dump(),
                      Json({{"uuid", "c-1"}, {"decision", *c.apres}, {"commentaire", nullptr}}).dump());
            // Approving and refusing both sign the row and drop the former comment. A cancellation
            // does neither, which is why this is set in this branch alone.
            attendu.decidePar = QStringLiteral("Awa Koné");
            attendu.commentaireDecision = std::nullopt;
        }
        EXPECT_EQ(conges(), std::vector<CongeLocal>({CongeLocal(attendu)}));
    }
}

TEST_F(DecisionConge, uneDecisionSansNomOuSansDemandeConnue)
{
    employe(QStringLiteral("e1"));
    conge(QStringLiteral("c-1"), QStringLiteral("e1"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-14"));
    // No user name has been stored in this test, and the decision goes through all the same, with
    // decidePar left absent.
    service.deciderConge(QStringLiteral("c-1"), false);
    EXPECT_EQ(conges().at(0).decidePar(), std::nullopt);
    EXPECT_EQ(conges().at(0).statut(), QStringLiteral("refuse"));

    // The leave right is still granted here, so the code returned can only speak of the unknown
    // leave.
    verifierRefus([&] { service.deciderConge(QStringLiteral("c-9"), true); }, introuvable);
    verifierRefus([&] { service.annulerConge(QStringLiteral("c-9")); }, introuvable);
    // A fresh request that could be decided or cancelled, so that the missing right is the one
    // reason left to refuse.
    conge(QStringLiteral("c-2"), QStringLiteral("e1"), QStringLiteral("2026-04-10"), QStringLiteral("2026-04-14"));
    retirerDroits();
    accorder({droits::rh_presences_manage, droits::rh_employes_manage});
    verifierRefus([&] { service.deciderConge(QStringLiteral("c-2"), true); }, droitRefuse);
    verifierRefus([&] { service.annulerConge(QStringLiteral("c-2")); }, droitRefuse);
}

// What the synchronisation does when the server refuses: each operation's
// snapshot puts the table back as it was before it.
TEST_F(DecisionConge, lInstantaneRendLaTableDAvant)
{
    employe(QStringLiteral("e1"));
    base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
    conge(QStringLiteral("c-1"), QStringLiteral("e1"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-14"),
          QStringLiteral("demande"), 5);
    // Gives the attendance step of 10 March a row to replace, while the step of 11 March has to
    // create one. Undoing the first must bring the old row back; undoing the second must remove
    // the new one.
    presence(QStringLiteral("p-1"), QStringLiteral("e1"), QStringLiteral("2026-03-10"), QStringLiteral("present"),
             QStringLiteral("08:00"));
    // The steps build on one another and their order matters: c-1 is approved first, then
    // cancelled from that approved state, so the snapshot of the cancellation must bring back an
    // approved leave.
    const std::pair<const char *, std::function<void()>> etapes[] = {
        {"demande", [&] { service.demanderConge("e1", "annuel", jour("2026-04-06"), jour("2026-04-07"), "x"); }},
        {"décision", [&] { service.deciderConge("c-1", true); }},
        {"annulation", [&] { service.annulerConge("c-1"); }},
        {"présence d'un jour déjà tenu", [&] { service.enregistrerPresence("e1", jour("2026-03-10"), "absent"); }},
        {"présence d'un jour nouveau", [&] { service.enregistrerPresence("e1", jour("2026-03-11"), "retard"); }},
    };
    // Each step runs twice, with a restore in between. The second run also needs a proper restore:
    // a leave request left in the table would overlap its own repetition and be refused.
    for (const auto &[nom, etape] : etapes) {
        SCOPED_TRACE(nom);
        const auto congesAvant = conges();
        const auto presencesAvant = presences();
        etape();
        // Taken from the end of the queue, which keeps growing because the operations of earlier
        // steps are not removed.
        const OutboxOp derniere = operations().back();
        base.transaction([&] { RestaurationAnnulation(base).restaurer(*derniere.annulation()); });
        EXPECT_EQ(conges(), congesAvant);
        EXPECT_EQ(presences(), presencesAvant);
        // Done again, for the next step to start from it.
        etape();
    }
}

using Solde = BancConges;

TEST_F(Solde, lesJoursAcquisSuiventLEmbaucheDeLAnnee)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> embauche;
        double acquis;
    };
    // Each month brings 2.5 days, counted from January or from the month of hiring, up to and
    // including the current one. Hired on 20 February and read in March: two months, so 5. The
    // month of hiring counts whole once the day has come, so 15 March gives 2.5 on the 15th while
    // 16 March gives 0. A missing or unreadable date counts from January, three months, so 7.5.
    const Cas cas[] = {
        {"embauché le 20 février : février et mars", QStringLiteral("2026-02-20"), 5.0},
        {"embauché l'an passé : depuis janvier", QStringLiteral("2025-06-01"), 7.5},
        {"embauché le 31 janvier : janvier compte entier", QStringLiteral("2026-01-31"), 7.5},
        {"embauché aujourd'hui : ce mois", QStringLiteral("2026-03-15"), 2.5},
        {"embauché le 1er mai : rien encore", QStringLiteral("2026-05-01"), 0},
        {"embauché le 16 mars : rien encore", QStringLiteral("2026-03-16"), 0},
        {"embauché l'an prochain", QStringLiteral("2027-01-10"), 0},
        {"sans date d'embauche", std::nullopt, 7.5},
        {"date illisible", QStringLiteral("mars 2026"), 7.5},
    };
    // One minute before the 16th: a hiring dated the 15th has begun and one dated the 16th has
    // not.
    app.maintenant = QDateTime(QDate(2026, 3, 15), QTime(23, 59));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.employesLocaux());
        employe(QStringLiteral("e1"), QStringLiteral("actif"), c.embauche);
        EXPECT_EQ(service.soldeConges(QStringLiteral("e1")).joursAcquis, c.acquis);
    }
    // An unknown employee is not refused: the balance is that of someone without a hiring date,
    // with nothing taken or waiting.
    EXPECT_EQ(service.soldeConges(QStringLiteral("inconnu")), SoldeConges{.joursAcquis = 7.5});
    // The whole year, twelve months of 2.5 days. These values are exact in a double, so plain
    // equality is enough.
    app.maintenant = QDateTime(QDate(2026, 12, 31), QTime(12, 0));
    EXPECT_EQ(service.soldeConges(QStringLiteral("inconnu")).joursAcquis, 30.0);
}

// Annual leave counts in the year it starts in, taken when approved and
// waiting while asked for; nothing else counts.
TEST_F(Solde, seulsLesCongesAnnuelsDeLAnneeComptent)
{
    app.maintenant = QDateTime(QDate(2026, 3, 15), QTime(10, 0));
    employe(QStringLiteral("e1"), QStringLiteral("actif"), QStringLiteral("2020-01-01"));
    // Taken days are c-3 and c-9, 4 + 10 = 14, and waiting days are c-2 alone, 2. c-1 is left out
    // because it starts in 2025, while c-9 counts in full although it ends in 2027. Its dates span
    // 11 working days, yet 10 is what counts: the balance adds up the number held in the row and
    // does not work it out again from the dates.
    conge("c-1", "e1", "2025-12-28", "2026-01-02", "approuve", 3);
    conge("c-2", "e1", "2026-01-05", "2026-01-06", "demande", 2);
    conge("c-3", "e1", "2026-02-02", "2026-02-05", "approuve", 4);
    conge("c-4", "e1", "2026-02-09", "2026-02-13", "approuve", 5, "maladie");
    conge("c-5", "e1", "2026-02-16", "2026-02-21", "refuse", 6);
    conge("c-6", "e1", "2026-03-02", "2026-03-03", "annule", 2);
    conge("c-7", "e1", "2027-01-04", "2027-01-05", "demande", 2);
    conge("c-8", "e2", "2026-03-02", "2026-03-06", "approuve", 5);
    conge("c-9", "e1", "2026-12-28", "2027-01-08", "approuve", 10);
    EXPECT_EQ(service.soldeConges(QStringLiteral("e1")),
              (SoldeConges{.joursAcquis = 7.5, .joursPris = 14, .joursEnAttente = 2}));
}

using ListeCongesService = BancConges;

TEST_F(ListeCongesService, suitLaTableLeDernierDebutDAbord)
{
    employe(QStringLiteral("e1"));
    conge("c-1", "e1", "2026-03-10", "2026-03-14");
    conge("c-2", "e2", "2026-04-01", "2026-04-02");
    conge("c-3", "e1", "2026-01-05", "2026-01-06");
    conge("c-4", "e2", "2026-03-10", "2026-03-11");
    std::vector<QString> tous;
    std::vector<QString> deE1;
    // Makes a callback that replaces the content of its target at each delivery, so the vector
    // shows the latest list and not a pile of successive ones. It keeps a reference, so the target
    // must outlive the subscription.
    const auto uuids = [](std::vector<QString> &cible) {
        return [&cible](const std::vector<CongeLocal> &lignes) {
            cible.clear();
            for (const CongeLocal &ligne : lignes)
                cible.push_back(ligne.uuid());
        };
    };
    const auto suiviTous = service.observerConges(uuids(tous));
    const auto suiviE1 = service.observerConges(uuids(deE1), QStringLiteral("e1"));
    // The first list arrives on subscribing, before any later write. The latest start comes first,
    // and c-1 precedes c-4, which starts on the same day.
    EXPECT_EQ(tous, std::vector<QString>({"c-2", "c-1", "c-4", "c-3"}));
    EXPECT_EQ(deE1, std::vector<QString>({"c-1", "c-3"}));

    const QString nouveau =
        service.demanderConge("e1", "annuel", jour("2026-05-04"), jour("2026-05-05"), QString());
    // Checked right after the call, with no wait: both lists have been delivered again by the time
    // the request returns. Its start in May puts it ahead of the others.
    EXPECT_EQ(tous.front(), nouveau);
    EXPECT_EQ(deE1, std::vector<QString>({nouveau, "c-1", "c-3"}));
}
