/*
 * Drives the sync service against a scripted server and checks what one run leaves behind: the
 * paths requested, the journal, the stored state and the published status. A scenario first makes
 * each step due, scripts the answers, then overrides the state or the answer it is about; all this
 * has to be in place before the run starts. Table tests build a new bench per case so that stored
 * state and request logs do not carry over. The remaining tests use the fixture's own bench to
 * follow several runs, a shared run or a failing one.
 */
#include "data/app_database.h"
#include "data/donnees_serveur.h"
#include "tests/support/attendre.h"
#include "tests/support/capture_traces.h"
#include "tests/sync/banc_synchro.h"
#include "sync/horodatage.h"
#include "tests/support/impression.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Json = nlohmann::ordered_json;

ReponseEssai erreur(int statut, const char *message)
{
    return ReponseEssai::json(statut, {{"message", message}});
}

// With "a_suite" false the table ends on its first page, which is why the expected paths hold a
// single history request.
ReponseEssai historiqueVide()
{
    return ReponseEssai::json(200, {{"lignes", Json::array()}, {"apres", 0}, {"a_suite", false}});
}

// Qt sends a GET again, once, when the server closes a kept-alive connection
// without answering: the paths asked, each repetition counted once.
QStringList sansRepetitions(const QStringList &chemins)
{
    QStringList uniques;
    // Only neighbours are compared: a, a, b, a gives a, b, a. A path asked again after another one
    // still shows up.
    for (const QString &chemin : chemins)
        if (uniques.isEmpty() || uniques.back() != chemin)
            uniques.append(chemin);
    return uniques;
}

// The cursor given here comes back as "since" in the next pull: after pageFinale(8) the service
// asks for since=8.
ReponseEssai pageFinale(qint64 curseur)
{
    return ReponseEssai::json(200, pageVide(curseur));
}

struct BancExecution : BancSynchro
{
    // A company loaded, with one readable history table and a snapshot due:
    // a run asks for every step.
    void toutEstDu()
    {
        chargementFait();
        ecrire("tables_pull", QStringLiteral("[\"coffres_forts\"]"));
        // A blank stamp counts as a snapshot never taken, so the snapshot is due whatever the
        // clock says.
        ecrire("gestion.instantane_le", QString());
    }

    // The answers of one run; each path answers the next run with its last one.
    void repondreATout(ReponseEssai pull = pageFinale(1), ReponseEssai historique = historiqueVide(),
                       ReponseEssai instantane = ReponseEssai::json(200, Json::object()))
    {
        repondre(QStringLiteral("/sync/pull"), std::move(pull));
        repondre(QStringLiteral("/sync/historique"), std::move(historique));
        repondre(QStringLiteral("/gestion/instantane"), std::move(instantane));
    }

    // Blocks until the run is over. An exception raised by the run comes out here, which the
    // unusable journal test relies on.
    void synchroniser() { attendre(service().synchroniser()); }
};

// Inherits a bench for the single-scenario tests. In the table tests each case has its own bench
// "e", so a call without "e." would act on this one instead.
class Execution : public testing::Test, public BancExecution
{
};

// In the order a run asks for them, since the comparisons are ordered. Its first two entries are
// what remains of a run cut during the history step.
const QStringList tousLesPas
    = {"/sync/pull?since=0", "/sync/historique?table=coffres_forts&apres=0", "/gestion/instantane"};

} // namespace

TEST_F(Execution, lesPasSeSuiventEtSeSautentSelonLEtat)
{
    struct Cas
    {
        const char *nom;
        // Called after toutEstDu() and the scripted answers, so a case only states how it departs
        // from a run where everything is due.
        std::function<void(BancExecution &)> preparer;
        QStringList chemins;
        // nullopt here, or for the snapshot below, means the ordinary successful answer.
        std::optional<ReponseEssai> historique = std::nullopt;
        std::optional<ReponseEssai> instantane = std::nullopt;
        // Drives three checks at once: the stored success date, the success in the status, and
        // whether the earlier block is lifted.
        bool reussie;
        EtatReseau reseau = EtatReseau::enLigne;
        std::vector<QString> erreurs{};
        bool rechargement = false;
    };
    const auto rien = [](BancExecution &) {};
    // An HTTP error on the history or the snapshot goes to the journal and the run still succeeds.
    // A cut connection is different: the run stops at that step, ends offline without success and
    // writes nothing in the journal.
    const Cas cas[] = {
        {"premier chargement jamais fait : rien que l'envoi",
         [](BancExecution &e) { e.ecrire("premier_chargement_ok", QString()); },
         {},
         std::nullopt,
         std::nullopt,
         true},
        {"premier chargement a refaire : ni historique ni instantane",
         [](BancExecution &e) { e.ecrire("premier_chargement_ok", QStringLiteral("0")); },
         {},
         std::nullopt,
         std::nullopt,
         true,
         EtatReseau::enLigne,
         {},
         true},
        {"tout est du", rien, tousLesPas, std::nullopt, std::nullopt, true},
        {"historique complet et instantane recent",
         [](BancExecution &e) {
             e.ecrire("historique.coffres_forts", QStringLiteral("ok"));
             // Stamped with the bench's own clock, the snapshot is zero seconds old and therefore
             // not due.
             e.ecrire("gestion.instantane_le", horodatageLocal(e.app.maintenant));
         },
         {"/sync/pull?since=0"},
         std::nullopt,
         std::nullopt,
         true},
        {"historique en erreur 500 : journal, instantane quand meme",
         rien,
         tousLesPas,
         erreur(500, "Panne"),
         std::nullopt,
         true,
         EtatReseau::enLigne,
         {"Historique de consultation non chargé : Panne"}},
        {"historique en 401 : absorbe sans bloquer",
         rien,
         tousLesPas,
         erreur(401, "Jeton expire"),
         std::nullopt,
         true,
         EtatReseau::enLigne,
         {"Historique de consultation non chargé : Jeton expire"}},
        {"historique hors ligne : la run finit hors ligne", rien, tousLesPas.mid(0, 2), ReponseEssai{.couper = true},
         std::nullopt, false, EtatReseau::horsLigne},
        {"instantane en erreur 500 : journal",
         rien,
         tousLesPas,
         std::nullopt,
         erreur(500, "Panne"),
         true,
         EtatReseau::enLigne,
         {"Instantané de gestion non chargé : Panne"}},
        {"instantane hors ligne : la run finit hors ligne", rien, tousLesPas, std::nullopt,
         ReponseEssai{.couper = true}, false, EtatReseau::horsLigne},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancExecution e;
        e.toutEstDu();
        e.repondreATout(pageFinale(1), c.historique.value_or(historiqueVide()),
                        c.instantane.value_or(ReponseEssai::json(200, Json::object())));
        // A block is set beforehand so that the check on "bloque" means something: a successful
        // run has to remove it, and a run lost to the network has to leave it.
        e.service().rafraichirStatut({.bloque = QStringLiteral("Bloque avant")});
        c.preparer(e);
        e.synchroniser();

        // The first load makes requests of its own: only what would follow the pull is compared then.
        const QStringList chemins = c.rechargement
            ? e.chemins().filter(QRegularExpression(QStringLiteral("historique|gestion")))
            : sansRepetitions(e.chemins());
        EXPECT_EQ(chemins, c.chemins);
        EXPECT_EQ(e.journal(), c.erreurs);
        EXPECT_EQ(e.etat("dernier_sync_reussi").has_value(), c.reussie);
        const StatutSynchro &statut = e.service().statut();
        EXPECT_FALSE(statut.enCours);
        EXPECT_EQ(statut.reseau, c.reseau);
        EXPECT_EQ(statut.bloque.has_value(), !c.reussie);
        EXPECT_EQ(statut.dernierSucces.has_value(), c.reussie);
        // A 401 on the history does not report a refused token, unlike a 401 on the pull, which
        // the next test counts once.
        EXPECT_EQ(e.jetonsRefuses, 0);
    }
}

// The pull comes first, and its failure ends the run: neither history nor snapshot is requested.
// Only 401 and 403 set a block; a cut connection, a 500 or an unreadable page leaves none.
TEST_F(Execution, chaqueEchecDeLaReceptionDonneSonStatut)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        EtatReseau reseau;
        std::optional<QString> bloque;
        std::vector<QString> erreurs;
        int jetonsRefuses = 0;
    };
    const Cas cas[] = {
        {"reseau", ReponseEssai{.couper = true}, EtatReseau::horsLigne, std::nullopt, {}},
        {"401",
         erreur(401, "Jeton expire"),
         EtatReseau::enLigne,
         QStringLiteral("Session expirée : reconnectez-vous."),
         {"Jeton refusé par le serveur : reconnexion nécessaire."},
         1},
        {"403",
         erreur(403, "Module non autorise"),
         EtatReseau::enLigne,
         QStringLiteral("Module non autorise"),
         {"Accès refusé : Module non autorise"}},
        {"500", erreur(500, "Panne"), EtatReseau::enLigne, std::nullopt, {"Erreur serveur 500 : Panne"}},
        {"erreur hors du serveur",
         ReponseEssai::json(200, {{"changements", Json::array()}}),
         EtatReseau::inconnu,
         std::nullopt,
         {"Synchronisation interrompue : Page du serveur illisible : \"curseur\" manque ou n'est pas un nombre."}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancExecution e;
        e.toutEstDu();
        e.repondreATout();
        // Read by the handler at each request, so one bench can fail and then succeed while
        // keeping the state left by the failure.
        bool enEchec = true;
        const ReponseEssai echec = c.reponse;
        // Takes the place of the pull answer set by repondreATout(). The path is the full one
        // here, with /api/v1, whereas repondre() and chemins() use the short form.
        e.serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/pull"),
                                [&](const RequeteRecue &) { return enEchec ? echec : pageFinale(1); });
        e.synchroniser();

        EXPECT_EQ(sansRepetitions(e.chemins()), QStringList({"/sync/pull?since=0"}));
        EXPECT_EQ(e.journal(), c.erreurs);
        EXPECT_FALSE(e.etat("dernier_sync_reussi"));
        const StatutSynchro &statut = e.service().statut();
        EXPECT_FALSE(statut.enCours);
        EXPECT_EQ(statut.reseau, c.reseau);
        EXPECT_EQ(statut.bloque, c.bloque);
        EXPECT_EQ(e.jetonsRefuses, c.jetonsRefuses);

        // The next run that succeeds lifts the block.
        enEchec = false;
        e.serveur.oublierRequetes();
        e.synchroniser();
        EXPECT_EQ(e.service().statut().bloque, std::nullopt);
        EXPECT_EQ(e.service().statut().reseau, EtatReseau::enLigne);
        EXPECT_TRUE(e.etat("dernier_sync_reussi"));
        // The total is unchanged by the second run: the 401 case stays at 1 and the others at 0.
        EXPECT_EQ(e.jetonsRefuses, c.jetonsRefuses);
    }
}

TEST_F(Execution, unEchecInattenduSeTraceAvecSonCodeEtUnRefusConnuNon)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        std::vector<QString> traces;
    };
    // The answers carry "jeton-secret" in the message or in an extra field. The expected traces
    // keep the status and the code but none of the server's text; known refusals and network cuts
    // leave no trace.
    const Cas cas[] = {
        {"500 et son code",
         ReponseEssai::json(500, {{"message", "Panne pendant jeton-secret"}, {"code", "panne_base"}}),
         {"Synchronisation en échec : HTTP 500, code panne_base"}},
        {"page illisible",
         ReponseEssai::json(200, {{"changements", Json::array()}, {"note", "jeton-secret"}}),
         {"Synchronisation interrompue : " + DonneesServeur::codeRefus}},
        {"403 : un refus connu", erreur(403, "Module non autorise"), {}},
        {"401 : un refus connu", erreur(401, "Jeton expire"), {}},
        {"réseau coupé", ReponseEssai{.couper = true}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancExecution e;
        e.toutEstDu();
        e.repondreATout(c.reponse);
        // Has to exist before the run, whose traces it collects.
        CaptureTraces capture;
        e.synchroniser();

        std::vector<QString> traces;
        for (const auto &trace : CaptureTraces::traces())
            if (trace.categorie == QStringLiteral("orvantis.sync"))
                traces.push_back(trace.texte);
        EXPECT_EQ(traces, c.traces);
        // Looks at the traces of every category, not just the one filtered above.
        EXPECT_FALSE(CaptureTraces::tout().contains(QStringLiteral("jeton-secret")));
    }
}

TEST_F(Execution, lInstantaneEstDemandeAuPlusToutesLesCinqMinutes)
{
    struct Cas
    {
        const char *nom;
        // nullopt writes a blank stamp. A negative age puts the stamp ahead of the clock: -3600
        // gives one hour in the future, which does not make the snapshot due.
        std::optional<qint64> ageSecondes;
        QString aRafraichir;
        bool demande;
    };
    // The limit is inclusive: 299 s is too early, 300 s is enough. The refresh flag overrides the
    // age.
    const Cas cas[] = {
        {"299 s", 299, QString(), false},
        {"300 s", 300, QString(), true},
        {"299 s mais a rafraichir", 299, QStringLiteral("1"), true},
        {"dans le futur", -3600, QString(), false},
        {"jamais", std::nullopt, QString(), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancExecution e;
        e.toutEstDu();
        e.repondreATout();
        e.ecrire("historique.coffres_forts", QStringLiteral("ok"));
        e.ecrire("gestion.instantane_le",
                 c.ageSecondes ? horodatageLocal(e.app.maintenant.addSecs(-*c.ageSecondes)) : QString());
        e.ecrire("gestion.a_rafraichir", c.aRafraichir);
        e.synchroniser();
        EXPECT_EQ(e.chemins().contains(QStringLiteral("/gestion/instantane")), c.demande);
        if (c.demande) {
            // A snapshot received restarts the five minutes and clears the refresh flag, otherwise
            // the next run would ask again.
            EXPECT_EQ(e.etat("gestion.instantane_le"), horodatageLocal(e.app.maintenant));
            EXPECT_EQ(e.etat("gestion.a_rafraichir"), QString());
        }
    }
}

TEST_F(Execution, unInstantaneEnEchecNEstPasRedemandeAvantCinqMinutes)
{
    toutEstDu();
    ecrire("historique.coffres_forts", QStringLiteral("ok"));
    repondreATout(pageFinale(1), historiqueVide(), erreur(500, "Panne"));
    synchroniser();
    // A 500 stamps the attempt as a success would, which holds back the next request.
    EXPECT_EQ(etat("gestion.instantane_le"), horodatageLocal(app.maintenant));

    // Counts over all the runs of the test, as the request log is not cleared: 1 at 299 s, then 2
    // once the extra second makes 300.
    const auto demandes = [this] { return chemins().count(QStringLiteral("/gestion/instantane")); };
    app.maintenant = app.maintenant.addSecs(299);
    synchroniser();
    EXPECT_EQ(demandes(), 1);
    app.maintenant = app.maintenant.addSecs(1);
    synchroniser();
    EXPECT_EQ(demandes(), 2);
}

TEST_F(Execution, unInstantanePerduSurLeReseauLaisseLeTampon)
{
    toutEstDu();
    // 600 s is past the five-minute limit, so the snapshot is requested. As the cut leaves this
    // stamp alone, it stays due for the next run.
    const QString ancien = horodatageLocal(app.maintenant.addSecs(-600));
    ecrire("gestion.instantane_le", ancien);
    repondreATout(pageFinale(1), historiqueVide(), ReponseEssai{.couper = true});
    synchroniser();
    EXPECT_EQ(etat("gestion.instantane_le"), ancien);
}

TEST_F(Execution, troisAppelsPendantUneRunLaPartagent)
{
    toutEstDu();
    ecrire("historique.coffres_forts", QStringLiteral("ok"));
    ecrire("gestion.instantane_le", horodatageLocal(app.maintenant));
    ReponseEssai lente = pageFinale(8);
    // Keeps the first run going while the second and third calls arrive; with an instant answer
    // the overlap would be less certain.
    lente.delai = 100ms;
    repondre(QStringLiteral("/sync/pull"), lente);
    auto premier = service().synchroniser();
    auto deuxieme = service().synchroniser();
    auto troisieme = service().synchroniser();
    EXPECT_TRUE(service().enExecution());
    attendre(std::move(premier));
    attendre(std::move(deuxieme));
    attendre(std::move(troisieme));
    EXPECT_FALSE(service().enExecution());
    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=0"}));

    // Once the shared run is over, a call starts a new one, which resumes from the cursor 8
    // received before.
    attendre(service().synchroniser());
    EXPECT_EQ(chemins(), QStringList({"/sync/pull?since=0", "/sync/pull?since=8"}));
}

TEST_F(Execution, unJournalInutilisableNeLaissePasLaRunEnCours)
{
    toutEstDu();
    repondreATout();
    // Dropped once the bench is ready, so that the failure happens inside the run. The exception
    // reaches the caller, yet the running flags must be reset, or the service would look busy for
    // good.
    base().executerSql(QStringLiteral("DROP TABLE sync_journaux"));
    EXPECT_ANY_THROW(synchroniser());
    EXPECT_FALSE(service().statut().enCours);
    EXPECT_FALSE(service().enExecution());
    EXPECT_FALSE(etat("dernier_sync_reussi"));
}
