/*
 * Exercises projects, their movements and the figures drawn from them, through the service and on
 * a real database. The refusal tests run tables of faulty inputs and require an error code with
 * the contents left untouched. The accepted changes are followed to three places: the payload
 * queued for the server, the undo snapshot, and the local row. The remaining tests check sums,
 * rounding and the order of the observed list. Amounts go in as integers in minor units and leave
 * in the payload as decimals, according to the company's currency.
 */
#include "gestion/droits.h"
#include "tests/projets/banc_projets.h"
#include "tests/support/ligne_egale.h"

namespace {

using Json = BancProjets::Json;

// The project most tests work on. Rows the service creates get "u-1" instead, so seeded and
// created rows can't be confused.
const QString p1 = QStringLiteral("p-1");

// Shortens the tables of cases to the fields the checks look at. The amounts are in minor units,
// and an omitted date stays absent rather than becoming an invalid one.
ProjetSaisie saisie(const QString &nom, qint64 budget = 0, qint64 revenu = 0, std::optional<QDate> debut = {},
                    std::optional<QDate> fin = {})
{
    return {.nom = nom, .dateDebut = debut, .dateFinPrevue = fin, .budgetPrevuMineur = budget, .revenuPrevuMineur = revenu};
}

// Gives these tests a suite name of their own. GoogleTest builds a new fixture for each test, so
// the rows, the rights and the uuid counter start over from one test to the next, though not from
// one case to the next inside a loop.
class Projets : public BancProjets
{
};

} // namespace

// The checks a creation and a modification share, in their order, on both.
TEST_F(Projets, chaqueControleDuProjetRefuseDansSonOrdreSansRienEcrire)
{
    // The project has to exist: otherwise the modification could be refused for a missing project
    // instead of for its input.
    projet(p1);
    const QDate d(2026, 4, 10);
    struct Cas
    {
        const char *nom;
        ProjetSaisie saisie;
        const char *code;
    };
    // Where a case has several faults, the expected code tells which check comes first. With an
    // empty name, a budget of -1 and an end before the start, the name wins; with a valid name and
    // a budget of -5, the amounts win over the dates.
    const Cas cas[] = {
        {"nom vide", saisie({}), "nom_projet_requis"},
        {"nom de blancs", saisie(QStringLiteral(" \t ")), "nom_projet_requis"},
        // The name is looked at before the amounts and the dates.
        {"nom vide et budget négatif", saisie({}, -1, 0, d, d.addDays(-1)), "nom_projet_requis"},
        {"budget négatif", saisie(QStringLiteral("Siège"), -1), "montants_negatifs"},
        {"revenu négatif", saisie(QStringLiteral("Siège"), 0, -1), "montants_negatifs"},
        {"montant avant dates", saisie(QStringLiteral("Siège"), -5, 0, d, d.addDays(-1)),
         "montants_negatifs"},
        {"fin un jour avant le début", saisie(QStringLiteral("Siège"), 0, 0, d, d.addDays(-1)),
         "fin_avant_debut"},
        // Calendar days, across a month's end.
        {"fin le 31 mars pour un début le 1er avril", saisie(QStringLiteral("Siège"), 0, 0, QDate(2026, 4, 1), QDate(2026, 3, 31)),
         "fin_avant_debut"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The same input goes through both entry points, so a check dropped from one of them fails
        // here even if the other still has it.
        verifierRefus([&] { service.creerProjet(c.saisie); }, c.code);
        verifierRefus([&] { service.modifierProjet(p1, c.saisie, std::nullopt); }, c.code);
    }
}

TEST_F(Projets, chaqueChangementDemandeSonDroitAvantTout)
{
    struct Cas
    {
        const char *nom;
        QLatin1String droit;
        std::function<void()> action;
    };
    // The arguments are faulty on purpose: an empty name, a missing project, an unknown status or
    // type. If a right were looked at after them, another code would come out than the one for a
    // missing right.
    const Cas cas[] = {
        {"création", droits::projets_manage, [&] { service.creerProjet(saisie({}, -1)); }},
        {"modification", droits::projets_manage,
         [&] { service.modifierProjet(QStringLiteral("absent"), saisie({}), std::nullopt); }},
        {"statut", droits::projets_manage, [&] { service.changerStatutProjet(QStringLiteral("absent"), QStringLiteral("x")); }},
        {"suppression", droits::projets_supprimer, [&] { service.supprimerProjet(QStringLiteral("absent")); }},
        {"mouvement", droits::projets_finances_manage,
         [&] { service.ajouterMouvement({}, 0, QStringLiteral("absent"), QStringLiteral("x")); }},
        {"suppression de mouvement", droits::projets_finances_manage,
         [&] { service.supprimerMouvement(QStringLiteral("absent")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString droit = c.droit;
        // One right is taken away at a time and given back at the end of the round, so a case
        // fails for its own right and not for one a previous case removed.
        retirer(droit);
        verifierRefus(c.action, droitRefuse);
        accorder({droit});
    }
}

TEST_F(Projets, laCreationEnvoieSesClesDansLOrdreEtLesMontantsEnDecimales)
{
    struct Cas
    {
        const char *nom;
        const char *devise;
        ProjetSaisie saisie;
        const char *payload;
    };
    // The payloads are compared as text, so the order of the keys and the explicit nulls count
    // too. The year 987 must be written "0987". In XOF 150000 stays 150000.0, whereas in EUR 250
    // becomes 2.5 and 1 becomes 0.01. An end on the very day of the start is accepted.
    const Cas cas[] = {
        {"tout renseigné, sans décimales", "XOF",
         {.nom = QStringLiteral("  Siège social "),
          .description = QStringLiteral(" Rénovation "),
          .responsableUuid = QStringLiteral("user-1"),
          .dateDebut = QDate(987, 3, 5),
          .dateFinPrevue = QDate(2026, 12, 31),
          .budgetPrevuMineur = 150000,
          .revenuPrevuMineur = 0},
         R"({"uuid":"u-1","nom":"Siège social","description":"Rénovation","client_uuid":null,"responsable_uuid":"user-1","date_debut":"0987-03-05","date_fin_prevue":"2026-12-31","budget_prevu":150000.0,"revenu_prevu":0.0})"},
        // Blank description, no dates, no one in charge: nulls; cents of a currency with decimals.
        {"le minimum, en euros", "EUR",
         {.nom = QStringLiteral("Site"), .description = QStringLiteral("   "), .budgetPrevuMineur = 250, .revenuPrevuMineur = 1},
         R"({"uuid":"u-1","nom":"Site","description":null,"client_uuid":null,"responsable_uuid":null,"date_debut":null,"date_fin_prevue":null,"budget_prevu":2.5,"revenu_prevu":0.01})"},
        {"fin le jour du début", "XOF",
         {.nom = QStringLiteral("Site"), .dateDebut = QDate(2026, 4, 1), .dateFinPrevue = QDate(2026, 4, 1)},
         R"({"uuid":"u-1","nom":"Site","description":null,"client_uuid":null,"responsable_uuid":null,"date_debut":"2026-04-01","date_fin_prevue":"2026-04-01","budget_prevu":0.0,"revenu_prevu":0.0})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The tables are emptied and the counter put back to 0 so that every case creates "u-1"
        // again, the uuid written in the expected payloads. Without this the second case would get
        // "u-2" and find two operations queued.
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.projetsLocaux());
        uuids = 0;
        baseEn(QString::fromUtf8(c.devise));
        EXPECT_EQ(service.creerProjet(c.saisie), QStringLiteral("u-1"));
        const OutboxOp op = seuleOperation();
        EXPECT_EQ(op.type(), QStringLiteral("projet.creer"));
        EXPECT_EQ(op.payload().toStdString(), c.payload);
        // A creation replaces no row, so the snapshot names the new uuid with a null row.
        EXPECT_EQ(op.annulation().value_or(QString()).toStdString(), instantane("projets_locaux", QStringLiteral("u-1"), nullptr));
        const auto ligne = service.projet(QStringLiteral("u-1"));
        // Fatal, because the lines below dereference the row.
        ASSERT_TRUE(ligne);
        EXPECT_EQ(ligne->statut(), QStringLiteral("planifie"));
        EXPECT_EQ(ligne->nom(), c.saisie.nom.trimmed());
        // The local row keeps the integer it was given; the conversion to decimals concerns the
        // payload.
        EXPECT_EQ(ligne->budgetPrevuMineur(), c.saisie.budgetPrevuMineur);
        EXPECT_FALSE(ligne->clientUuid());
        EXPECT_FALSE(ligne->dateFinReelle());
    }
}

TEST_F(Projets, laModificationNEnvoieQueCeQuiChangeEtRecritToutLeRang)
{
    const ProjetSaisie initiale{.nom = QStringLiteral("Siège"),
                                .description = QStringLiteral("Rénovation"),
                                .responsableUuid = QStringLiteral("user-1"),
                                .dateDebut = QDate(2026, 4, 1),
                                .budgetPrevuMineur = 5000};
    service.creerProjet(initiale);
    // Moves the project away from its initial status, so that the row compared at the end shows
    // whether a modification keeps a status the input doesn't carry.
    service.changerStatutProjet(QStringLiteral("u-1"), QStringLiteral("en_cours"));
    // Copied before the modification: it serves as the expected undo row and as the base of the
    // expected final row.
    const ProjetLocal stocke = *service.projet(QStringLiteral("u-1"));
    // Drops the creation and the status change from the queue, so the checks below see the
    // modifications alone.
    base.supprimerTout(base.outboxOps());

    // The same values, the name padded and the description blank-padded: nothing to send.
    ProjetSaisie pareille = initiale;
    // The comparison with the stored row is made on trimmed text; otherwise the padding would
    // count as a change and queue an operation.
    pareille.nom = QStringLiteral("  Siège ");
    pareille.description = QStringLiteral(" Rénovation ");
    service.modifierProjet(QStringLiteral("u-1"), pareille, std::nullopt);
    EXPECT_TRUE(operations().empty());

    // Four fields differ. The blank description and the removed date become null, the client is
    // new, and the income goes from 0 to 7000. The name, the person in charge and the budget are
    // unchanged and so missing from "champs".
    ProjetSaisie changee = initiale;
    changee.description = QStringLiteral("  ");
    changee.dateDebut.reset();
    changee.revenuPrevuMineur = 7000;
    service.modifierProjet(QStringLiteral("u-1"), changee, QStringLiteral("client-9"));
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("projet.modifier"));
    EXPECT_EQ(op.payload().toStdString(),
              R"({"uuid":"u-1","champs":{"description":null,"client_uuid":"client-9","date_debut":null,"revenu_prevu":7000.0}})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(),
              instantane("projets_locaux", QStringLiteral("u-1"), stocke.toJson()));
    // Built from the stored row rather than from the input, so a field that the modification has
    // no business touching, such as the status, must come out as it was.
    ProjetLocal::Champs attendu = stocke.champs();
    attendu.description.reset();
    attendu.clientUuid = QStringLiteral("client-9");
    attendu.dateDebut.reset();
    attendu.revenuPrevuMineur = 7000;
    EXPECT_TRUE(memeLigne(*service.projet(QStringLiteral("u-1")), ProjetLocal(attendu)));
}

// A project deleted meanwhile (by the pull, another page) is not created again.
TEST_F(Projets, modifierUnProjetDisparuLeDitAuLieuDeLeRecreer)
{
    // The name is valid here, so the refusal comes from looking up the project and not from the
    // checks on the input.
    verifierRefus([&] { service.modifierProjet(QStringLiteral("disparu"), saisie(QStringLiteral("Siège")), std::nullopt); },
                  "projet_introuvable");
}

TEST_F(Projets, leStatutSuitSesReglesEtLaFinReelleEstLeJourDuPassageATermine)
{
    // Three outcomes are told apart: refused with a code, accepted without writing, and accepted
    // with an operation queued.
    struct Cas
    {
        const char *nom;
        const char *depuis;
        const char *vers;
        const char *refus; // none when accepted
        bool ecrit;
    };
    // The same status is recognised before the closed project is refused: "annule" to "annule"
    // passes silently, while "annule" to "termine" gives "projet_clos". Status names are
    // case-sensitive, and a suspended project may go back to "planifie".
    const Cas cas[] = {
        {"statut inconnu", "planifie", "ferme", "statut_invalide", false},
        {"statut en majuscules", "planifie", "EN_COURS", "statut_invalide", false},
        {"planifié vers en cours", "planifie", "en_cours", nullptr, true},
        {"suspendu de retour à planifié", "suspendu", "planifie", nullptr, true},
        {"en cours vers terminé", "en_cours", "termine", nullptr, true},
        {"planifié vers annulé", "planifie", "annule", nullptr, true},
        {"même statut", "en_cours", "en_cours", nullptr, false},
        {"terminé est final", "termine", "en_cours", "projet_clos", false},
        {"annulé est final", "annule", "termine", "projet_clos", false},
        {"annulé vers annulé ne fait rien", "annule", "annule", nullptr, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The same project is inserted again with another starting status, so the previous row and
        // its operation have to go first.
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.projetsLocaux());
        projet(p1, QString::fromUtf8(c.depuis));
        const QString vers = QString::fromUtf8(c.vers);
        if (c.refus) {
            verifierRefus([&] { service.changerStatutProjet(p1, vers); }, c.refus);
            continue;
        }
        const ProjetLocal avant = *service.projet(p1);
        service.changerStatutProjet(p1, vers);
        const ProjetLocal apres = *service.projet(p1);
        // Asking for the current status is not an error, but it must queue nothing and leave the
        // row equal to what it was.
        if (!c.ecrit) {
            EXPECT_TRUE(operations().empty());
            EXPECT_EQ(apres, avant);
            continue;
        }
        const OutboxOp op = seuleOperation();
        EXPECT_EQ(op.type(), QStringLiteral("projet.statut"));
        EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"p-1","statut":")" + vers.toStdString() + R"("})");
        EXPECT_EQ(op.annulation().value_or(QString()).toStdString(), instantane("projets_locaux", p1, avant.toJson()));
        EXPECT_EQ(apres.statut(), vers);
        // The actual end comes from the test's clock, as a day without a time, when the project
        // becomes "termine". Cancelling also closes the project but leaves this date empty.
        EXPECT_EQ(apres.dateFinReelle(),
                  vers == QStringLiteral("termine") ? std::optional(QStringLiteral("2026-03-29")) : std::nullopt);
    }
}

TEST_F(Projets, unProjetNeSeSupprimeQueSansTacheNiMouvement)
{
    // One project has a movement, one has a task and the third has neither: either link is enough
    // to block the deletion.
    projet(p1);
    projet(QStringLiteral("p-2"));
    projet(QStringLiteral("p-3"));
    mouvement(QStringLiteral("m-1"), p1, QStringLiteral("depense"), 10);
    tache(QStringLiteral("t-1"), QStringLiteral("p-2"));
    const char *const bloque = "projet_lie";
    verifierRefus([&] { service.supprimerProjet(p1); }, bloque);
    verifierRefus([&] { service.supprimerProjet(QStringLiteral("p-2")); }, bloque);
    verifierRefus([&] { service.supprimerProjet(QStringLiteral("absent")); }, "projet_introuvable");

    // Read before the deletion, since the snapshot must hold the full row that disappears.
    const ProjetLocal avant = *service.projet(QStringLiteral("p-3"));
    service.supprimerProjet(QStringLiteral("p-3"));
    EXPECT_FALSE(service.projet(QStringLiteral("p-3")));
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("projet.supprimer"));
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"p-3"})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(),
              instantane("projets_locaux", QStringLiteral("p-3"), avant.toJson()));
}

TEST_F(Projets, unMouvementSeControleDansSonOrdrePuisSEnregistreDateDuJour)
{
    // One project is finished and the other cancelled, because movements treat the two
    // differently: the first accepts them, the second refuses.
    projet(p1, QStringLiteral("termine"));
    projet(QStringLiteral("p-annule"), QStringLiteral("annule"));
    const QString depense = QStringLiteral("depense");
    struct Cas
    {
        const char *nom;
        QString libelle;
        qint64 montant;
        QString projet;
        QString type;
        const char *code;
    };
    // The checks run from the cheapest to those that need the project: type, label, amount, then
    // the project's existence and status. The second case is wrong on all counts and must still
    // report the type. Zero is refused like a negative amount.
    const Cas cas[] = {
        {"type inconnu", QStringLiteral("Ciment"), 10, p1, QStringLiteral("achat"), "type_invalide"},
        {"type avant libellé", {}, 0, QStringLiteral("absent"), {}, "type_invalide"},
        {"libellé de blancs", QStringLiteral("  "), 10, p1, depense, "libelle_requis"},
        {"montant nul", QStringLiteral("Ciment"), 0, p1, depense, "montant_requis"},
        {"montant négatif", QStringLiteral("Ciment"), -3, p1, depense, "montant_requis"},
        {"projet absent", QStringLiteral("Ciment"), 10, QStringLiteral("absent"), depense, "projet_introuvable"},
        {"projet annulé", QStringLiteral("Ciment"), 10, QStringLiteral("p-annule"), QStringLiteral("recette"),
         "projet_annule"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.ajouterMouvement(c.libelle, c.montant, c.projet, c.type); }, c.code);
    }

    // A finished project still takes movements.
    baseEn(QStringLiteral("EUR"));
    // The uuid is "u-1" although seven attempts came before, so a refused call doesn't draw one.
    // An amount of 1 in EUR leaves as 0.01, and the movement is dated with the clock's day.
    EXPECT_EQ(service.ajouterMouvement(QStringLiteral(" Ciment "), 1, p1, depense), QStringLiteral("u-1"));
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("projet.mouvement"));
    EXPECT_EQ(op.payload().toStdString(),
              R"({"uuid":"u-1","projet_uuid":"p-1","type":"depense","libelle":"Ciment","montant":0.01,"date_mouvement":"2026-03-29"})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(),
              instantane("projet_mouvements_locaux", QStringLiteral("u-1"), nullptr));
    // The row holds the trimmed label and the amount as the integer 1, not the 0.01 of the
    // payload.
    EXPECT_TRUE(memeLigne(*base.projetMouvementsLocaux().trouver(QStringLiteral("u-1")),
                          ProjetMouvementLocal({.uuid = QStringLiteral("u-1"),
                                                .projetUuid = p1,
                                                .type = depense,
                                                .libelle = QStringLiteral("Ciment"),
                                                .montantMineur = 1,
                                                .dateMouvement = QStringLiteral("2026-03-29")})));
}

// Movements of a cancelled project can still be deleted: its status is not looked at.
TEST_F(Projets, unMouvementSeSupprimeAvecSonInstantaneQuelQueSoitLeProjet)
{
    projet(p1, QStringLiteral("annule"));
    mouvement(QStringLiteral("m-1"), p1, QStringLiteral("recette"), 40);
    verifierRefus([&] { service.supprimerMouvement(QStringLiteral("absent")); }, "mouvement_introuvable");
    // Kept aside because the row can't be read any more once deleted, and the undo snapshot must
    // match it.
    const ProjetMouvementLocal avant = *base.projetMouvementsLocaux().trouver(QStringLiteral("m-1"));
    service.supprimerMouvement(QStringLiteral("m-1"));
    EXPECT_FALSE(base.projetMouvementsLocaux().trouver(QStringLiteral("m-1")));
    const OutboxOp op = seuleOperation();
    EXPECT_EQ(op.type(), QStringLiteral("projet.mouvement_supprimer"));
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"m-1"})");
    EXPECT_EQ(op.annulation().value_or(QString()).toStdString(),
              instantane("projet_mouvements_locaux", QStringLiteral("m-1"), avant.toJson()));
}

TEST_F(Projets, laConsommationDuBudgetArrondiLesMoitiesVersLeHautSansPlafond)
{
    struct Cas
    {
        const char *nom;
        qint64 budget;
        qint64 depenses;
        qint64 attendu;
    };
    // The percentage is expenses times 100 over budget, rounded. 2 out of 3 is 66.67 and gives 67;
    // 1 out of 200 is exactly 0.5 and gives 1; 1 out of 201 is just under and gives 0.
    // Overspending shows as 150 rather than being capped at 100, and a zero budget gives 0
    // whatever was spent.
    const Cas cas[] = {
        {"au-delà du budget", 100, 150, 150},
        {"deux tiers", 3, 2, 67},
        {"une demie", 200, 1, 1},
        {"juste sous une demie", 201, 1, 0},
        {"sans budget", 0, 500, 0},
        {"rien dépensé", 1000, 0, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ((BilanProjet{.budgetPrevu = c.budget, .totalDepenses = c.depenses}.consommationPct()), c.attendu);
    }
}

TEST_F(Projets, leBilanSommeLesMouvementsDuProjetParType)
{
    // Inserted directly because the projet helper doesn't set an expected income.
    base.inserer(base.projetsLocaux(), ProjetsLocauxCompanion::insert(p1, QStringLiteral("Siège"),
                                                                      {.budgetPrevuMineur = 1000, .revenuPrevuMineur = 3000}));
    mouvement(QStringLiteral("m-1"), p1, QStringLiteral("depense"), 300);
    mouvement(QStringLiteral("m-2"), p1, QStringLiteral("depense"), 45);
    mouvement(QStringLiteral("m-3"), p1, QStringLiteral("recette"), 800);
    // A type the server may send that is not an expense counts as income.
    mouvement(QStringLiteral("m-4"), p1, QStringLiteral("avance"), 7);
    // Belongs to another project; the amount is large so that it would stand out in the sums of
    // p-1.
    mouvement(QStringLiteral("m-5"), QStringLiteral("p-2"), QStringLiteral("depense"), 99999);
    // Expenses are 300 + 45 = 345, income is 800 + 7 = 807. The planned figures come from the
    // project's row, the totals from its movements.
    EXPECT_EQ(service.bilan(p1), (BilanProjet{.budgetPrevu = 1000, .totalDepenses = 345, .totalRecettes = 807, .revenuPrevu = 3000}));
    // The movements of a project the workstation does not hold.
    EXPECT_EQ(service.bilan(QStringLiteral("p-2")), (BilanProjet{.totalDepenses = 99999}));
}

TEST_F(Projets, lAvancementEstLaMoyenneArrondieDesTachesDuProjet)
{
    struct Cas
    {
        const char *nom;
        std::vector<qint64> progressions;
        qint64 attendu;
    };
    // The progress values are averaged, then rounded: (25 + 50) / 2 = 37.5 gives 38, and (0 + 50 +
    // 75) / 3 = 41.67 gives 42. A project without tasks is at 0.
    const Cas cas[] = {
        {"37,5 arrondi à 38", {25, 50}, 38},
        {"41,67 arrondi à 42", {0, 50, 75}, 42},
        {"sans tâche", {}, 0},
        {"toutes finies", {100, 100}, 100},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Removes the tasks of the previous case, which would otherwise enter the average and
        // clash with the uuids "t-1", "t-2" used again.
        base.supprimerTout(base.tachesLocales());
        int i = 0;
        for (qint64 p : c.progressions)
            tache(QStringLiteral("t-%1").arg(++i), p1, QStringLiteral("en_cours"), p);
        // A free task and another project's task take no part.
        tache(QStringLiteral("libre"), std::nullopt, QStringLiteral("en_cours"), 3);
        // With progress values of 3, either of these two extra tasks would visibly pull the
        // average down if it were counted.
        tache(QStringLiteral("autre"), QStringLiteral("p-2"), QStringLiteral("en_cours"), 3);
        EXPECT_EQ(service.avancement(p1), c.attendu);
    }
}

TEST_F(Projets, laListeDesProjetsVaDuDebutLePlusRecentAuxProjetsSansDebut)
{
    // Sets the name and the start date, the two values the order depends on, which the projet
    // helper can't do.
    const auto avec = [&](const char *uuid, const char *nom, std::optional<QString> debut) {
        base.inserer(base.projetsLocaux(), ProjetsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                                          {.dateDebut = std::move(debut)}));
    };
    avec("a", "Zèbre", QStringLiteral("2026-01-10"));
    avec("b", "Sans date", std::nullopt);
    avec("c", "Alpha", QStringLiteral("2026-01-10"));
    avec("d", "Récent", QStringLiteral("2026-03-01"));
    std::vector<QString> vus;
    // The callback receives the whole list at each emission, hence the clear. It has already run
    // once when the call returns, since the first order is checked before anything changes.
    const auto surveillance = service.observerProjets([&](const std::vector<ProjetLocal> &projets) {
        vus.clear();
        for (const auto &p : projets)
            vus.push_back(p.uuid());
    });
    // Most recent start first. "c" and "a" start the same day and are separated by name, Alpha
    // before Zèbre. The project without a date comes last.
    EXPECT_EQ(vus, (std::vector<QString>{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    // The creation alone must bring a new emission. Starting on 1 February, the project belongs
    // between March's and January's.
    service.creerProjet(saisie(QStringLiteral("Nouveau"), 0, 0, QDate(2026, 2, 1)));
    EXPECT_EQ(vus, (std::vector<QString>{QStringLiteral("d"), QStringLiteral("u-1"), QStringLiteral("c"), QStringLiteral("a"),
                                         QStringLiteral("b")}));
}
