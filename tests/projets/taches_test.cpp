/*
 * Covers tasks from creation to deletion, along with their comments, progress, lateness and
 * observed lists. The rule tying status to progress is first tested as a plain function, then
 * through the service, where the payload keeps what the caller gave and the local row takes what
 * follows from it. Other tests check who may act, the order of refusals, and the undo snapshots.
 * The user is read from the database state, so signing in halfway through a test changes the
 * outcome of later calls.
 */
#include "gestion/droits.h"
#include "projets/avancement_tache.h"
#include "tests/projets/banc_projets.h"
#include "tests/support/ligne_egale.h"

#include <QTimeZone>

#include <limits>

namespace {

using Json = BancProjets::Json;

// Seeded directly by the tests; tasks and comments made by the service take "u-1" instead.
const QString t1 = QStringLiteral("t-1");

// The priority is filled in because a creation refuses an unknown one. The hours are optional, as
// no duration and zero hours are stored differently.
TacheSaisie saisie(const QString &titre, std::optional<double> heures = std::nullopt,
                   std::optional<QString> projet = std::nullopt)
{
    return {.titre = titre, .projetUuid = std::move(projet), .priorite = QStringLiteral("normale"), .dureeEstimeeHeures = heures};
}

class Taches : public BancProjets
{
};

} // namespace

// Needs no database: the function takes a starting point and what is asked, and returns the
// resulting pair.
TEST(AvancementTache, laProgressionEtLeStatutSeSuivent)
{
    struct Cas
    {
        const char *nom;
        AvancementTache depart;
        std::optional<QString> statut;
        std::optional<qint64> progression;
        AvancementTache attendu;
    };
    const QString aFaire = QStringLiteral("a_faire");
    const QString enCours = QStringLiteral("en_cours");
    const QString bloque = QStringLiteral("bloque");
    const QString termine = QStringLiteral("termine");
    // Progress alone drives the status: 100 finishes the task, and less starts or reopens it,
    // except that 0 leaves a task still to do as it is and a blocked one stays blocked. A status
    // drives the progress: "a_faire" brings it to 0, "termine" to 100, and the other two hold it
    // at 90 at most, so that 100 goes with a finished task.
    const Cas cas[] = {
        {"à faire, 100 la finit", {aFaire, 0}, {}, 100, {termine, 100}},
        {"à faire, 50 la démarre", {aFaire, 0}, {}, 50, {enCours, 50}},
        {"à faire, 0 la laisse à faire", {aFaire, 0}, {}, 0, {aFaire, 0}},
        {"à faire, 1 la démarre", {aFaire, 0}, {}, 1, {enCours, 1}},
        {"terminée, 40 la rouvre", {termine, 100}, {}, 40, {enCours, 40}},
        {"terminée, 0 la rouvre", {termine, 100}, {}, 0, {enCours, 0}},
        {"bloquée, 70 la laisse bloquée", {bloque, 20}, {}, 70, {bloque, 70}},
        {"bloquée, 100 la finit", {bloque, 20}, {}, 100, {termine, 100}},
        {"à 100, bloquée redescend à 90", {enCours, 100}, bloque, {}, {bloque, 90}},
        {"à 60, bloquée reste à 60", {enCours, 60}, bloque, {}, {bloque, 60}},
        {"à faire remet à 0", {enCours, 60}, aFaire, {}, {aFaire, 0}},
        {"terminée monte à 100", {aFaire, 10}, termine, {}, {termine, 100}},
        // The status given wins over the progress given with it.
        {"en cours et 100 ensemble", {aFaire, 0}, enCours, 100, {enCours, 90}},
        {"à faire et 50 ensemble", {enCours, 10}, aFaire, 50, {aFaire, 0}},
        // A status the server wrote that the workstation does not know.
        {"statut inconnu, 30", {QStringLiteral("revue"), 10}, {}, 30, {QStringLiteral("revue"), 30}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(avancer(c.depart, c.statut, c.progression), c.attendu);
    }
}

TEST_F(Taches, avancerSeControleDansSonOrdre)
{
    // The task exists, so the first four cases are refused for their arguments; the last one has
    // valid arguments and a missing task.
    tache(t1, std::nullopt);
    struct Cas
    {
        const char *nom;
        QString uuid;
        std::optional<QString> statut;
        std::optional<qint64> progression;
        const char *code;
    };
    // The progress range is 0 to 100 inclusive, tested one step outside at each end. Giving
    // neither a status nor a progress is an error of its own, not a change without effect.
    const Cas cas[] = {
        {"rien donné", t1, {}, {}, "avancement_vide"},
        {"statut inconnu", t1, QStringLiteral("fini"), 50, "statut_invalide"},
        {"101", t1, {}, 101, "progression_invalide"},
        {"-1", t1, {}, -1, "progression_invalide"},
        {"tâche absente", QStringLiteral("absent"), {}, 10, "tache_introuvable"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.avancerTache(c.uuid, c.statut, c.progression); }, c.code);
    }
}

TEST_F(Taches, lePayloadPorteCeQuiEstDonneEtLaLigneCeQuiEnDecoule)
{
    tache(t1, std::nullopt, QStringLiteral("a_faire"), 0);
    // Read before the change, to compare with the undo snapshot.
    const TacheLocale avant = *service.tache(t1);
    // The two values disagree on purpose. The payload sends "en_cours" and 100 as given, while the
    // row ends at 90 because the status wins.
    service.avancerTache(t1, QStringLiteral("en_cours"), 100);
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("tache.avancer"));
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"t-1","statut":"en_cours","progression":100})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(), instantane("taches_locales", t1, avant.toJson()));
    EXPECT_EQ(service.tache(t1)->statut(), QStringLiteral("en_cours"));
    EXPECT_EQ(service.tache(t1)->progression(), 90);

    // Clears the queue between steps, since seuleOperation throws when two operations are waiting.
    base.supprimerTout(base.outboxOps());
    // From "en_cours" at 90, progress alone finishes the task. The payload has no "statut" key,
    // although the local status changes.
    service.avancerTache(t1, std::nullopt, 100);
    EXPECT_EQ(seuleOperation().payload().toStdString(), R"({"uuid":"t-1","progression":100})");
    EXPECT_EQ(service.tache(t1)->statut(), QStringLiteral("termine"));

    base.supprimerTout(base.outboxOps());
    // Blocking a finished task brings it down from 100 to 90 in the row, and that derived progress
    // isn't sent.
    service.avancerTache(t1, QStringLiteral("bloque"), std::nullopt);
    EXPECT_EQ(seuleOperation().payload().toStdString(), R"({"uuid":"t-1","statut":"bloque"})");
    EXPECT_EQ(service.tache(t1)->progression(), 90);
}

TEST_F(Taches, leResponsableAvanceSaTacheSansDroitLesAutresNon)
{
    // Without this right, being the assignee is the remaining way to advance a task. The three
    // tasks belong to the user, to someone else and to nobody.
    retirer(droits::taches_manage);
    tache(QStringLiteral("a-moi"), std::nullopt, QStringLiteral("a_faire"), 0, QStringLiteral("user-1"));
    tache(QStringLiteral("a-lui"), std::nullopt, QStringLiteral("a_faire"), 0, QStringLiteral("user-2"));
    tache(QStringLiteral("a-personne"), std::nullopt);

    // Without a signed-in user nobody is the assignee.
    verifierRefus([&] { service.avancerTache(QStringLiteral("a-moi"), std::nullopt, 10); }, droitRefuse);
    // The same call on the same task was refused just before; the signed-in user is the one thing
    // that changed.
    connecte(QStringLiteral("user-1"));
    service.avancerTache(QStringLiteral("a-moi"), std::nullopt, 10);
    EXPECT_EQ(service.tache(QStringLiteral("a-moi"))->progression(), 10);
    verifierRefus([&] { service.avancerTache(QStringLiteral("a-lui"), std::nullopt, 10); }, droitRefuse);
    // A task without an assignee isn't open to everyone: it needs the right.
    verifierRefus([&] { service.avancerTache(QStringLiteral("a-personne"), std::nullopt, 10); }, droitRefuse);

    // With the right back, the same user can advance a task assigned to someone else.
    accorder({droits::taches_manage});
    service.avancerTache(QStringLiteral("a-lui"), std::nullopt, 10);
    EXPECT_EQ(service.tache(QStringLiteral("a-lui"))->progression(), 10);
}

TEST_F(Taches, laCreationSeControleDansSonOrdreSansRienEcrire)
{
    // Both closed statuses are covered: a finished project refuses new tasks just as a cancelled
    // one does, although it still accepts movements.
    projet(QStringLiteral("p-fini"), QStringLiteral("termine"));
    projet(QStringLiteral("p-annule"), QStringLiteral("annule"));
    const QDate d(2026, 4, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const char *const dureeRefusee = "duree_invalide";
    // Starts from a valid input and spoils one field, so the refusal can't come from another
    // check. The due date falls one day before the start.
    TacheSaisie echeanceAvant = saisie(QStringLiteral("Plans"));
    echeanceAvant.dateDebut = d;
    echeanceAvant.dateEcheance = d.addDays(-1);
    TacheSaisie prioriteInconnue = saisie(QStringLiteral("Plans"));
    prioriteInconnue.priorite = QStringLiteral("critique");
    struct Cas
    {
        const char *nom;
        TacheSaisie saisie;
        const char *code;
    };
    // The duration must be finite, not negative, and small enough for its hundredths to fit in a
    // 64-bit integer: 1e300 hours is finite but far beyond that. NaN needs a case of its own,
    // because it compares false with every bound.
    const Cas cas[] = {
        {"titre de blancs", saisie(QStringLiteral("  ")), "titre_requis"},
        {"priorité inconnue", prioriteInconnue, "priorite_invalide"},
        {"échéance la veille du début", echeanceAvant, "echeance_avant_debut"},
        {"durée négative", saisie(QStringLiteral("Plans"), -0.5), dureeRefusee},
        {"durée nan", saisie(QStringLiteral("Plans"), nan), dureeRefusee},
        {"durée infinie", saisie(QStringLiteral("Plans"), inf), dureeRefusee},
        {"durée moins l'infini", saisie(QStringLiteral("Plans"), -inf), dureeRefusee},
        {"durée au-delà d'un compte", saisie(QStringLiteral("Plans"), 1e300), dureeRefusee},
        // The duration is looked at before the project is read.
        {"durée négative sur un projet absent", saisie(QStringLiteral("Plans"), -1, QStringLiteral("absent")), dureeRefusee},
        {"projet absent", saisie(QStringLiteral("Plans"), 1, QStringLiteral("absent")), "projet_introuvable"},
        {"projet terminé", saisie(QStringLiteral("Plans"), {}, QStringLiteral("p-fini")),
         "projet_ferme"},
        {"projet annulé", saisie(QStringLiteral("Plans"), {}, QStringLiteral("p-annule")),
         "projet_ferme"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.creerTache(c.saisie); }, c.code);
    }
    // The title is empty too, so getting the code for the missing right shows that the right is
    // checked before the input.
    retirer(droits::taches_manage);
    verifierRefus([&] { service.creerTache(saisie({})); }, droitRefuse);
}

TEST_F(Taches, laCreationEnvoieLesHeuresTellesQuellesEtStockeDesCentiemesArrondis)
{
    projet(QStringLiteral("p-1"), QStringLiteral("en_cours"));
    struct Cas
    {
        const char *nom;
        TacheSaisie saisie;
        const char *payload;
        std::optional<qint64> centiemes;
    };
    // The payload carries the hours as typed, the row their hundredths rounded: 2.346 gives 235,
    // 0.333 gives 33, and 0.125, exactly 12.5 hundredths, gives 13. Zero hours are stored as 0,
    // while no duration stays null in the payload and empty in the row. A due date on the day of
    // the start is accepted.
    const Cas cas[] = {
        {"tout renseigné",
         {.titre = QStringLiteral(" Plans "),
          .description = QStringLiteral(" Étage 2 "),
          .projetUuid = QStringLiteral("p-1"),
          .responsableUuid = QStringLiteral("user-2"),
          .priorite = QStringLiteral("urgente"),
          .dateDebut = QDate(2026, 4, 1),
          .dateEcheance = QDate(2026, 4, 1),
          .dureeEstimeeHeures = 2.346},
         R"({"uuid":"u-1","titre":"Plans","description":"Étage 2","projet_uuid":"p-1","responsable_uuid":"user-2","priorite":"urgente","date_debut":"2026-04-01","date_echeance":"2026-04-01","duree_estimee_heures":2.346})",
         235},
        {"un tiers d'heure", saisie(QStringLiteral("Appel"), 0.333),
         R"({"uuid":"u-1","titre":"Appel","description":null,"projet_uuid":null,"responsable_uuid":null,"priorite":"normale","date_debut":null,"date_echeance":null,"duree_estimee_heures":0.333})",
         33},
        {"une demi-centième arrondie loin de zéro", saisie(QStringLiteral("Appel"), 0.125),
         R"({"uuid":"u-1","titre":"Appel","description":null,"projet_uuid":null,"responsable_uuid":null,"priorite":"normale","date_debut":null,"date_echeance":null,"duree_estimee_heures":0.125})",
         13},
        {"zéro heure", saisie(QStringLiteral("Appel"), 0.0),
         R"({"uuid":"u-1","titre":"Appel","description":null,"projet_uuid":null,"responsable_uuid":null,"priorite":"normale","date_debut":null,"date_echeance":null,"duree_estimee_heures":0.0})",
         0},
        {"sans durée", saisie(QStringLiteral("Appel")),
         R"({"uuid":"u-1","titre":"Appel","description":null,"projet_uuid":null,"responsable_uuid":null,"priorite":"normale","date_debut":null,"date_echeance":null,"duree_estimee_heures":null})",
         std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case must create "u-1" again, so the earlier task and its operation are removed and
        // the counter goes back to 0.
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.tachesLocales());
        uuids = 0;
        EXPECT_EQ(service.creerTache(c.saisie), QStringLiteral("u-1"));
        const OutboxOp op = seuleOperation();
        EXPECT_EQ(op.type(), QStringLiteral("tache.creer"));
        EXPECT_EQ(op.payload().toStdString(), c.payload);
        // The row is null in the snapshot, as the task didn't exist before.
        EXPECT_EQ(op.annulation().value_or(QString()).toStdString(), instantane("taches_locales", QStringLiteral("u-1"), nullptr));
        const TacheLocale ligne = *service.tache(QStringLiteral("u-1"));
        EXPECT_EQ(ligne.dureeEstimeeCentiemes(), c.centiemes);
        // The input has no status or progress: a new task starts to do, at 0.
        EXPECT_EQ(ligne.statut(), QStringLiteral("a_faire"));
        EXPECT_EQ(ligne.progression(), 0);
        EXPECT_EQ(ligne.titre(), c.saisie.titre.trimmed());
    }
}

TEST_F(Taches, laSuppressionLaisseLesCommentaires)
{
    tache(t1, std::nullopt);
    // Goes through the service, so it also queues an operation, which is cleared before the
    // deletion is checked.
    service.commenter(t1, QStringLiteral("Vu"));
    base.supprimerTout(base.outboxOps());
    verifierRefus([&] { service.supprimerTache(QStringLiteral("absent")); }, "tache_introuvable");
    const TacheLocale avant = *service.tache(t1);
    service.supprimerTache(t1);
    EXPECT_FALSE(service.tache(t1));
    // The comment stays in its table after its task is gone, and the single operation queued below
    // says nothing about it.
    EXPECT_EQ(base.selectionner(base.tacheCommentairesLocaux()).size(), 1u);
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("tache.supprimer"));
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"t-1"})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(), instantane("taches_locales", t1, avant.toJson()));
    // Deleting has its own right: here the one to manage tasks is still granted, and it isn't
    // enough.
    retirer(droits::taches_supprimer);
    tache(QStringLiteral("t-2"), std::nullopt);
    verifierRefus([&] { service.supprimerTache(QStringLiteral("t-2")); }, droitRefuse);
}

TEST_F(Taches, unCommentaireEstSigneEtDateEnUtc)
{
    tache(t1, std::nullopt);
    // The comma with void() discards the uuid that commenter returns, so the lambda returns
    // nothing. Spaces around a line break count as blank.
    verifierRefus([&] { service.commenter(t1, QStringLiteral(" \n ")), void(); }, "commentaire_vide");
    verifierRefus([&] { service.commenter(QStringLiteral("absent"), QStringLiteral("Vu")), void(); }, "tache_introuvable");

    // Seeing the tasks is enough to comment on them.
    retirer(droits::taches_manage);
    // The name is what the comment will be signed with in the local row.
    connecte(QStringLiteral("user-1"), QStringLiteral("Awa Diop"));
    // A clock one hour ahead of UTC, so that local time and UTC differ: 23:30 must be stored as
    // 22:30.
    app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(23, 30), QTimeZone(3600));
    EXPECT_EQ(service.commenter(t1, QStringLiteral("  Livré  ")), QStringLiteral("u-1"));
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("tache.commenter"));
    // The author and the time are in the local row but not in the payload, which holds the
    // comment's uuid, its task and the trimmed text.
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"u-1","tache_uuid":"t-1","texte":"Livré"})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(),
              instantane("tache_commentaires_locaux", QStringLiteral("u-1"), nullptr));
    EXPECT_TRUE(memeLigne(*base.tacheCommentairesLocaux().trouver(QStringLiteral("u-1")),
                          TacheCommentaireLocal({.uuid = QStringLiteral("u-1"),
                                                 .tacheUuid = t1,
                                                 .auteurNom = QStringLiteral("Awa Diop"),
                                                 .texte = QStringLiteral("Livré"),
                                                 .creeLe = QStringLiteral("2026-03-29T22:30:00Z")})));

    // The right to see the tasks is the last one commenting relied on here; without it the same
    // call on the same task is refused.
    retirer(droits::taches_view);
    verifierRefus([&] { service.commenter(t1, QStringLiteral("Encore")), void(); }, droitRefuse);
}

TEST_F(Taches, uneTacheEstEnRetardDesLeLendemainDeSonEcheance)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        std::optional<QString> echeance;
        QDateTime maintenant;
        bool attendu;
    };
    const QDate jour(2026, 3, 31);
    // Days are compared, not hours: at 23:59 on the due date the task is still on time, and at
    // midnight it is late. A finished task isn't late even when due years ago. A missing or
    // unreadable date counts as no due date rather than as an error.
    const Cas cas[] = {
        {"le jour même, tard", "en_cours", QStringLiteral("2026-03-31"), QDateTime(jour, QTime(23, 59)), false},
        {"le lendemain, à minuit", "en_cours", QStringLiteral("2026-03-31"), QDateTime(jour.addDays(1), QTime(0, 0)), true},
        {"le mois suivant", "a_faire", QStringLiteral("2026-02-28"), QDateTime(QDate(2026, 3, 1), QTime(8, 0)), true},
        {"la veille", "bloque", QStringLiteral("2026-03-31"), QDateTime(jour.addDays(-1), QTime(12, 0)), false},
        {"terminée", "termine", QStringLiteral("2020-01-01"), QDateTime(jour, QTime(12, 0)), false},
        {"sans échéance", "en_cours", std::nullopt, QDateTime(jour, QTime(12, 0)), false},
        {"échéance illisible", "en_cours", QStringLiteral("bientôt"), QDateTime(jour, QTime(12, 0)), false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Built in memory, because the lateness depends on the row and the time passed in, and not
        // on the database or the fixture's clock.
        const TacheLocale tache({.uuid = t1,
                                 .titre = QStringLiteral("x"),
                                 .priorite = QStringLiteral("normale"),
                                 .statut = QString::fromUtf8(c.statut),
                                 .dateEcheance = c.echeance,
                                 .progression = 0});
        EXPECT_EQ(ProjetsService::enRetard(tache, c.maintenant), c.attendu);
    }
}

TEST_F(Taches, mesTachesSontCellesDeLUtilisateurLuAChaqueEmission)
{
    // The titles and dates are chosen to tell the sort keys apart: "Zèbre" would come last by
    // title but has no due date, and "tot" and "tot-a" share a date with titles B and A.
    tache(QStringLiteral("sans-echeance"), std::nullopt, QStringLiteral("a_faire"), 0, QStringLiteral("user-1"),
          std::nullopt, QStringLiteral("Zèbre"));
    tache(QStringLiteral("tot"), QStringLiteral("p-1"), QStringLiteral("a_faire"), 0, QStringLiteral("user-1"),
          QStringLiteral("2026-04-01"), QStringLiteral("B"));
    tache(QStringLiteral("tot-a"), std::nullopt, QStringLiteral("a_faire"), 0, QStringLiteral("user-2"),
          QStringLiteral("2026-04-01"), QStringLiteral("A"));
    tache(QStringLiteral("tard"), QStringLiteral("p-1"), QStringLiteral("a_faire"), 0, QStringLiteral("user-1"),
          QStringLiteral("2026-05-01"), QStringLiteral("A"));
    // Reduces a list to its uuids in order, so the checks cover both the filter and the sort.
    const auto uuids = [](const std::vector<TacheLocale> &taches) {
        std::vector<QString> u;
        for (const auto &t : taches)
            u.push_back(t.uuid());
        return u;
    };
    std::vector<QString> toutes;
    std::vector<QString> duProjet;
    std::vector<QString> miennes;
    // Three watches on the same table: everything, one project, and the user's own tasks. Their
    // callbacks have run once by the time the expectations below are checked.
    const auto s1 = service.observerTaches(false, std::nullopt, [&](const auto &t) { toutes = uuids(t); });
    const auto s2 = service.observerTaches(false, QStringLiteral("p-1"), [&](const auto &t) { duProjet = uuids(t); });
    const auto s3 = service.observerTaches(true, std::nullopt, [&](const auto &t) { miennes = uuids(t); });
    // Tasks without a due date come first, then the earliest dates, and the title decides between
    // equal dates. Projects sort the other way, with those lacking a date at the end.
    EXPECT_EQ(toutes, (std::vector<QString>{QStringLiteral("sans-echeance"), QStringLiteral("tot-a"), QStringLiteral("tot"),
                                            QStringLiteral("tard")}));
    EXPECT_EQ(duProjet, (std::vector<QString>{QStringLiteral("tot"), QStringLiteral("tard")}));
    // Nobody signed in: no task is his.
    EXPECT_TRUE(miennes.empty());

    // The third watch was opened while nobody was signed in. If it had fixed the user at that
    // moment, its list would stay empty.
    connecte(QStringLiteral("user-2"));
    // Changes a task so that the lists are emitted again; the user is then read anew, and the one
    // task assigned to "user-2" appears.
    service.avancerTache(QStringLiteral("tot-a"), std::nullopt, 5);
    EXPECT_EQ(miennes, (std::vector<QString>{QStringLiteral("tot-a")}));
}
