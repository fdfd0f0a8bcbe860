/*
 * Exercises the inventory mandate calls of the stock service against seeded tables. The fixture
 * inserts three mandates and three users; each test then sets rights or state values, calls the
 * service and reads the outcome from the outbox, the error code raised or the list returned.
 * Rights, state values and outbox rows persist within one test, so loops over cases must reset
 * them. Changing a seeded status or date affects the expectations of several tests.
 */
#include "tests/stocks/banc_stocks.h"

#include "gestion/droits.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

// Mandates as the company history writes them, and two users.
class Mandats : public BancStocks
{
public:
    // The three mandates cover the states the tests need: m-1 and m-3 still ask for a decision,
    // m-2 is already validated, and m-3 has no code.
    Mandats()
    {
        mandat("m-1", "demande", QStringLiteral("MI-1"), 1);
        mandat("m-2", "valide", QStringLiteral("MI-2"), 2);
        mandat("m-3", "demande", std::nullopt, 3);
        // Zoé goes in before Awa so that a list sorted by name differs from the insertion order,
        // and us-3 carries another status so that the list of counters can be seen to leave it
        // out.
        for (const auto &[uuid, nom, statut] : {std::tuple{"us-1", "Zoé", "ac"}, std::tuple{"us-2", "Awa", "ac"},
                                                std::tuple{"us-3", "Ancien", "in"}})
            base.inserer(base.utilisateursLocaux(),
                         UtilisateursLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                             QString::fromUtf8(uuid),
                                                             {.statut = QString::fromUtf8(statut)}));
    }
    // The day is pasted after a fixed digit, so it must stay between 1 and 9: 4 gives 2026-03-04,
    // 2026-03-14 and a creation time of 4 March at 9:00. A higher day means a later creation,
    // which the order of the list depends on.
    void mandat(const char *uuid, const char *statut, std::optional<QString> code, int jour)
    {
        base.inserer(base.mandatsInventaireLocaux(),
                     MandatsInventaireLocauxCompanion::insert(
                         QString::fromUtf8(uuid), QStringLiteral("2026-03-0%1").arg(jour),
                         QStringLiteral("2026-03-1%1").arg(jour),
                         {.code = code,
                          .statut = QString::fromUtf8(statut),
                          .creeLe = QDateTime(QDate(2026, 3, jour), QTime(9, 0))}));
    }
    void etatCle(const char *cle, const char *valeur)
    {
        base.ecrireEtat(QString::fromUtf8(cle), QString::fromUtf8(valeur));
    }
    // Stands in for the synchronisation by rewriting the state of this one operation, matched by
    // its id; the payload and the other rows stay as they were.
    void regler(const OutboxOp &operation, const char *etat)
    {
        base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QString::fromUtf8(etat)},
                         base.outboxOps().id().egal(operation.id()));
    }
    // The ordered JSON type keeps the keys as written, so comparing dumps also checks the order of
    // the fields.
    static Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
    // Each line as "uuid code statut attente".
    std::vector<std::string> liste()
    {
        std::vector<std::string> resultat;
        for (const StocksService::MandatVue &vue : service.mandats())
            resultat.push_back((vue.uuid + QLatin1Char(' ') + vue.code.value_or(QStringLiteral("-")) + QLatin1Char(' ')
                                + vue.statut + QLatin1Char(' ') + vue.enAttente.value_or(QStringLiteral("-")))
                                   .toStdString());
        return resultat;
    }
};

} // namespace

// Deciding and closing check the rights in the service: the page only
// steers the user.
TEST_F(Mandats, decisionsEtCloturesAvecEtSansDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool systeme;
        bool permis;
    };
    // The right to create inventories does not give the right to decide, while the system group
    // needs no right at all.
    const Cas cas[] = {
        {"valideur", {droits::inventaire_valider}, false, true},
        {"groupe système sans code", {}, true, true},
        {"créateur d'inventaires", {droits::inventaire_create}, false, false},
        {"aucun droit", {}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database: without this, the rights granted to the first would carry
        // over to the next ones.
        base.supprimerTout(base.droitsLocaux());
        base.supprimerTout(base.outboxOps());
        accorder(c.droits);
        // Written as "0" too, so that the "1" of the system group case does not last into the
        // cases after it.
        etatCle("groupe_systeme", c.systeme ? "1" : "0");
        EXPECT_EQ(service.peutValiderMandat(), c.permis);
        for (const bool valider : {true, false}) {
            // The approval queued by the first pass would otherwise block the refusal of the same
            // mandate with decision_en_attente.
            base.supprimerTout(base.outboxOps());
            if (c.permis) {
                service.deciderMandat(QStringLiteral("m-1"), valider);
                ASSERT_EQ(operations().size(), 1u);
                EXPECT_EQ(operations()[0].type(), QStringLiteral("mandat.decider"));
                EXPECT_EQ(payload(operations()[0]).dump(),
                          Json({{"uuid", "m-1"}, {"decision", valider ? "valider" : "refuser"}}).dump());
                EXPECT_FALSE(operations()[0].annulation());
            } else {
                EXPECT_THAT([&] { service.deciderMandat(QStringLiteral("m-1"), valider); },
                            LeveCode("droit_insuffisant"));
            }
        }
        // Drops the last decision, so that the count below covers the closing alone: one operation
        // when permitted, none when refused.
        base.supprimerTout(base.outboxOps());
        if (c.permis)
            service.cloturerMandat(QStringLiteral("m-2"));
        else
            EXPECT_THAT([&] { service.cloturerMandat(QStringLiteral("m-2")); },
                        LeveCode("droit_insuffisant"));
        EXPECT_EQ(operations().size(), c.permis ? 1u : 0u);
    }
}

// Both unsent states, waiting and to be retried, hold back a second decision on the same mandate;
// a rejected one releases it.
TEST_F(Mandats, uneDecisionEnAttenteBloqueLaSuivanteJusquALaReponseDuServeur)
{
    accorder({droits::inventaire_valider});
    service.deciderMandat(QStringLiteral("m-1"), true);
    // Another mandate is not held up.
    service.deciderMandat(QStringLiteral("m-3"), false);
    for (const char *etat : {"en_attente", "a_reessayer"}) {
        SCOPED_TRACE(etat);
        regler(operations()[0], etat);
        EXPECT_THAT([&] { service.deciderMandat(QStringLiteral("m-1"), false); },
                    LeveCode("decision_en_attente"));
    }
    // Still the decisions on m-1 and m-3: the two blocked attempts queued nothing.
    EXPECT_EQ(operations().size(), 2u);
    // Refused by the server, the row still asks for a decision.
    regler(operations()[0], "rejete");
    // The rejected operation stays in the outbox, so the new decision makes three rows rather than
    // replacing the first.
    service.deciderMandat(QStringLiteral("m-1"), false);
    EXPECT_EQ(operations().size(), 3u);
}

TEST_F(Mandats, lesEtatsQuiRefusentUneDecisionOuUneCloture)
{
    // With the right granted, the errors below can only come from the state of the mandate. An
    // unknown uuid gets the same code as a mandate in the wrong state.
    accorder({droits::inventaire_valider});
    for (const char *uuid : {"m-2", "m-inconnu"})
        EXPECT_THAT([&] { service.deciderMandat(QString::fromUtf8(uuid), true); },
                    LeveCode("mandat_deja_traite"));
    for (const char *uuid : {"m-1", "m-inconnu"})
        EXPECT_THAT([&] { service.cloturerMandat(QString::fromUtf8(uuid)); },
                    LeveCode("mandat_non_valide"));
    // Known only as a waiting request: no row to decide on.
    const QString demande = service.demanderMandat(std::nullopt, app.maintenant, app.maintenant, QString());
    EXPECT_THAT([&] { service.deciderMandat(demande, true); },
                LeveCode("mandat_deja_traite"));
}

TEST_F(Mandats, uneDemandeCompareLesJoursEtNEnvoieQueCeQuiEstSaisi)
{
    accorder({droits::inventaire_create});
    const QDateTime debut(QDate(2026, 3, 29), QTime(18, 0));
    // Nineteen hours before 18:00 on 29 March falls on the 28th, so the end day precedes the start
    // day. One hour before stays on the 29th and passes, although the end time is earlier than the
    // start.
    EXPECT_THAT([&] { service.demanderMandat(std::nullopt, debut, debut.addSecs(-3600 * 19), QString()); },
                LeveCode("dates_invalides"));
    EXPECT_TRUE(operations().empty());

    // The same day, earlier in it, is accepted.
    service.demanderMandat(std::nullopt, debut, debut.addSecs(-3600), QStringLiteral("   "));
    // Seven days from 29 March cross the month end, to 5 April. The reason is sent without its
    // outer spaces, whereas the blank one of the request above leaves no "motif" key at all, just
    // as a missing counter leaves no "compteur_uuid".
    service.demanderMandat(QStringLiteral("us-2"), debut, debut.addDays(7), QStringLiteral("  Fin de trimestre "));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(payload(ops[0]).dump(), Json({{"uuid", "u-1"}, {"date_debut", "2026-03-29"}, {"date_fin", "2026-03-29"}}).dump());
    EXPECT_EQ(payload(ops[1]).dump(), Json({{"uuid", "u-3"},
                                            {"date_debut", "2026-03-29"},
                                            {"date_fin", "2026-04-05"},
                                            {"compteur_uuid", "us-2"},
                                            {"motif", "Fin de trimestre"}})
                                          .dump());

    // Start and end are now the same valid moment, so the refusal comes from the missing right and
    // not from the dates.
    base.supprimerTout(base.droitsLocaux());
    EXPECT_THAT([&] { service.demanderMandat(std::nullopt, debut, debut, QString()); },
                LeveCode("droit_insuffisant"));
    etatCle("groupe_systeme", "1");
    EXPECT_TRUE(service.peutDemanderMandat());
}

TEST_F(Mandats, laListeMetLesDemandesEnAttenteDevantEtLaDerniereActionSurChaqueMandat)
{
    accorder({droits::inventaire_valider});
    const QDateTime maintenant = app.maintenant;
    const QString premiere = service.demanderMandat(std::nullopt, maintenant, maintenant, QString());
    const QString seconde = service.demanderMandat(QStringLiteral("us-1"), maintenant, maintenant, QString());
    service.deciderMandat(QStringLiteral("m-1"), false);
    service.cloturerMandat(QStringLiteral("m-2"));
    // The server already has this request: its row speaks for it.
    mandat(premiere.toUtf8().constData(), "demande", QStringLiteral("MI-4"), 4);
    // The request without a row comes first, then the rows from the newest creation day to the
    // oldest: 4, 3, 2, 1. The first request is still in the outbox, yet it appears once, under its
    // row and with nothing waiting. The refusal of m-1 leaves its status at "demande" until the
    // server answers; only the last column shows the action.
    EXPECT_THAT(liste(), testing::ElementsAre((seconde + " - demande Demande").toStdString(),
                                              (premiere + " MI-4 demande -").toStdString(),
                                              "m-3 - demande -", "m-2 MI-2 valide Cloture",
                                              "m-1 MI-1 demande Refus"));
    // The front entry is the second request, whose counter us-1 is resolved to a name from the
    // local users.
    EXPECT_EQ(service.mandats().front().compteurNom, QStringLiteral("Zoé"));

    std::vector<QString> noms;
    for (const auto &compteur : service.compteursMandat())
        noms.push_back(compteur.nom);
    EXPECT_THAT(noms, testing::ElementsAre(QStringLiteral("Awa"), QStringLiteral("Zoé")));
}

TEST_F(Mandats, disponiblesUneFoisLHistoriqueChargePourUnUtilisateurQuiLesTire)
{
    struct Cas
    {
        const char *tables;
        const char *historique;
        bool attendu;
    };
    // Both conditions must hold: the table is named in a JSON array and its history is marked
    // "ok". Text that is not JSON, an object with the table as a key and an empty value all read
    // as unavailable instead of raising an error.
    const Cas cas[] = {
        {R"(["produits", "mandats_inventaire"])", "ok", true},
        {R"(["produits"])", "ok", false},
        {R"(["mandats_inventaire"])", "", false},
        {"pas du json", "ok", false},
        {R"({"mandats_inventaire": 1})", "ok", false},
        {"", "ok", false},
    };
    // Checked before the loop writes anything, to cover a database where neither state exists yet.
    EXPECT_FALSE(service.mandatsDisponibles());
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.tables);
        etatCle("tables_pull", c.tables);
        etatCle("historique.mandats_inventaire", c.historique);
        EXPECT_EQ(service.mandatsDisponibles(), c.attendu);
    }
}
