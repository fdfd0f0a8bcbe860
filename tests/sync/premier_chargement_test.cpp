/*
 * Runs the first load of a workstation against a test server and checks the rows, states, journal
 * and progress reports it leaves. The load fetches the reference data, then pulls pages of changes
 * from the stored cursor, saving the new cursor as it goes so that an interrupted load can resume.
 * The server makes its pages up from changements, unless a test sets an incident to answer in
 * their place. Runs share nothing but the database, so calling executer twice is how a restart is
 * played.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/impression.h"
#include "sync/premier_chargement.h"
#include "tests/serveur/serveur_essai.h"

#include <gmock/gmock.h>

#include <QTimer>

#include <algorithm>

#include <functional>
#include <optional>

// GoogleTest finds this function through the namespace of its argument, so it has to stay outside
// the unnamed namespace below. Without it a failed comparison would not show the step and the
// count in readable form.
inline void PrintTo(const Progression &progression, std::ostream *flux)
{
    *flux << '(' << progression.etape.toStdString() << ", " << progression.nombre << ')';
}

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::StartsWith;

// societe is a single object, while the extra braces around tvas make it a list of one.
const Json referentiels = {{"societe", {{"code", "ORV"}, {"nom", "Orvantis"}}},
                           {"tvas", {{{"code", "TVA18"}, {"taux", 18}}}}};

// What the test server makes of one pull request, before the data set
// answers it: nothing, or an answer of its own.
using Incident = std::function<std::optional<ReponseEssai>(int numero, qint64 depuis)>;

// Each incident receives the number of the pull, from 1, and the cursor asked for. A test can thus
// fail one particular request or one particular position.
class ChargementEssai : public testing::Test
{
protected:
    ChargementEssai()
    {
        // The member is read at each request, so a test can change the reference data after the
        // fixture is built.
        serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/referentiels"),
                              [this](const RequeteRecue &) { return ReponseEssai::json(200, reponseReferentiels); });
        // The data set: client i is the change after cursor i; a page ends where the next one starts.
        serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/pull"), [this](const RequeteRecue &requete) {
            const qint64 depuis = requete.query.queryItemValue(QStringLiteral("since")).toLongLong();
            const qint64 limite = requete.query.queryItemValue(QStringLiteral("limit")).toLongLong();
            // Pulls are numbered only while an incident is set. One that returns nothing lets the
            // data set answer as usual.
            if (incident)
                if (auto reponse = incident(++numeroPull, depuis))
                    return *reponse;
            // With 1120 changes and pages of 500, the cursors 0, 500 and 1000 give the ends 500,
            // 1000 and 1120. The last page is short, and a_suite is false because its end is no
            // longer below the total.
            const qint64 fin = std::min(depuis + limite, changements);
            Json page = Json::array();
            for (qint64 i = depuis; i < fin; ++i)
                page.push_back({{"table", "clients"},
                                {"uuid", QStringLiteral("client-%1").arg(i).toStdString()},
                                {"operation", "upsert"},
                                {"data", {{"nom", QStringLiteral("Client %1").arg(i).toStdString()}}}});
            return ReponseEssai::json(200, {{"changements", page}, {"curseur", fin}, {"a_suite", fin < changements}});
        });
    }

    void executer(Garde garde)
    {
        ApiV1 api(serveur.adresse());
        PremierChargement chargement(api, base, 500, std::move(garde));
        // The report is recorded before the hook runs, so the list also holds the report during
        // which a hook ends the session.
        attendre(chargement.executer([this](const Progression &p) {
            progressions.push_back(p);
            if (surProgression)
                surProgression(p);
        }));
    }
    // No test here invalidates the fixture's source, so this form runs a load whose session lasts.
    void executer() { executer(source.garde()); }

    // Keeps the cursors of the pull requests in the order sent and leaves out the request for the
    // reference data. It also checks the page size of each pull on the way, so calling it can fail
    // a test.
    std::vector<qint64> depuisDemandes() const
    {
        std::vector<qint64> depuis;
        for (const auto &requete : serveur.requetes())
            if (requete.chemin == QStringLiteral("/api/v1/sync/pull")) {
                EXPECT_EQ(requete.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));
                depuis.push_back(requete.query.queryItemValue(QStringLiteral("since")).toLongLong());
            }
        return depuis;
    }

    // Lines come back in the order they were written, each as its level, a space and its message.
    std::vector<QString> journal()
    {
        std::vector<QString> lignes;
        for (const auto &ligne : base.selectionner(base.syncJournaux(), {.ordre = {{QStringLiteral("id")}}}))
            lignes.push_back(ligne.niveau() + QStringLiteral(" ") + ligne.message());
        return lignes;
    }

    std::optional<QString> etat(const char *cle) { return base.lireEtat(QString::fromUtf8(cle)); }

    // Must stay declared before base, which is a reference into it.
    AppTemporaire app;
    AppDatabase &base = app.base();
    ServeurEssai serveur;
    Garde::Source source;
    Json reponseReferentiels = referentiels;
    // The number of changes the server holds, and therefore the cursor at the end of its last
    // page.
    qint64 changements = 0;
    Incident incident;
    int numeroPull = 0;
    std::vector<Progression> progressions;
    // Runs inside the load's own progress callback, which lets a test act at an exact point
    // between two steps.
    std::function<void(const Progression &)> surProgression;
};

// The load starts over on this code, not on the status 409 alone.
ReponseEssai curseurInvalide()
{
    return ReponseEssai::json(409, {{"code", "curseur_invalide"}, {"message", "Curseur inconnu."}});
}

TEST_F(ChargementEssai, troisPagesSignalentLeurProgressionEtMarquentLePosteCharge)
{
    changements = 1120;
    executer();

    // A report gives the rows loaded so far: 0 before the first page, then 500 and 1000. The last
    // 120 rows have no catalogue report of their own and appear in the total of termine.
    EXPECT_EQ(progressions,
              (std::vector<Progression>{{QStringLiteral("referentiels"), 0},
                                        {QStringLiteral("catalogue"), 0},
                                        {QStringLiteral("catalogue"), 500},
                                        {QStringLiteral("catalogue"), 1000},
                                        {QStringLiteral("termine"), 1120}}));
    EXPECT_THAT(depuisDemandes(), ElementsAre(0, 500, 1000));
    EXPECT_EQ(base.selectionner(base.clientsLocaux()).size(), 1120u);
    EXPECT_EQ(base.selectionner(base.tvasLocales()).size(), 1u);
    EXPECT_EQ(etat("curseur"), QStringLiteral("1120"));
    EXPECT_EQ(etat("premier_chargement_ok"), QStringLiteral("1"));
    EXPECT_TRUE(QDateTime::fromString(etat("dernier_sync_reussi").value_or(QString()), Qt::ISODateWithMs).isValid());
    // The next run refreshes the reference data at once.
    EXPECT_EQ(etat("referentiels_le"), std::nullopt);
    EXPECT_THAT(journal(),
                ElementsAre(QStringLiteral("info Référentiels chargés."),
                            QStringLiteral("info Premier chargement terminé (1120 enregistrements).")));
}

// Each case starts with one family, one product and one client already stored. What remains of
// them tells a load that carries on from one that starts over.
TEST_F(ChargementEssai, lesCasDUnChargement)
{
    struct Cas
    {
        const char *nom;
        qint64 changements;
        qint64 curseurAvant;
        // The default lets a case leave the incident out; the empty function then tests false in
        // the server's handler.
        Incident incident{};
        bool reussit;
        // The cursors the pulls must ask for, in order. A cursor asked twice or a missing restart
        // at 0 shows up here.
        std::vector<qint64> depuis;
        QString curseurApres;
        // Rows of clients_locaux at the end, the one an earlier load left included.
        qint64 clients;
        std::vector<QString> journal;
    };
    const QString referentielsCharges = QStringLiteral("info Référentiels chargés.");
    const QString rechargement = QStringLiteral("erreur Curseur inconnu du serveur : rechargement complet.");
    // The total is what this call loaded, not what the table holds: resuming at 500 of 620 gives
    // 120.
    const auto termine = [](int total) {
        return QStringLiteral("info Premier chargement terminé (%1 enregistrements).").arg(total);
    };
    const auto interrompu = [](const char *message) {
        return QStringLiteral("erreur Premier chargement interrompu : ") + QString::fromUtf8(message);
    };
    // A load that carries on keeps the older client, hence 120 + 1 = 121 rows, while a reload
    // after curseur_invalide ends with 120. The reload happens once per call: a second refusal
    // ends the load with the tables already emptied and the cursor at 0, so the next call starts
    // from the beginning.
    const Cas cas[] = {
        {.nom = "une seule page", .changements = 120, .curseurAvant = 0, .reussit = true, .depuis = {0},
         .curseurApres = QStringLiteral("120"), .clients = 121,
         .journal = {referentielsCharges, termine(120)}},
        {.nom = "reprise au curseur stocké", .changements = 620, .curseurAvant = 500, .reussit = true, .depuis = {500},
         .curseurApres = QStringLiteral("620"), .clients = 121,
         .journal = {referentielsCharges, termine(120)}},
        {.nom = "un 409 curseur_invalide : tout recommence à 0", .changements = 120, .curseurAvant = 700,
         .incident = [](int numero, qint64) { return numero == 1 ? std::optional(curseurInvalide()) : std::nullopt; },
         .reussit = true, .depuis = {700, 0}, .curseurApres = QStringLiteral("120"), .clients = 120,
         .journal = {referentielsCharges, rechargement, termine(120)}},
        {.nom = "un second 409 dans le même appel fait échouer le chargement", .changements = 120,
         .curseurAvant = 700, .incident = [](int, qint64) { return std::optional(curseurInvalide()); },
         .reussit = false, .depuis = {700, 0}, .curseurApres = QStringLiteral("0"), .clients = 0,
         .journal = {referentielsCharges, rechargement, interrompu("Curseur inconnu.")}},
        {.nom = "un 409 d'un autre code n'est pas un rechargement", .changements = 120, .curseurAvant = 0,
         .incident =
             [](int, qint64) {
                 // The same status with another code: no second pull, nothing emptied, and the
                 // server's message goes to the journal.
                 return std::optional(ReponseEssai::json(409, {{"code", "conflit"}, {"message", "Non."}}));
             },
         .reussit = false, .depuis = {0}, .curseurApres = QStringLiteral("0"), .clients = 1,
         .journal = {referentielsCharges, interrompu("Non.")}},
        {.nom = "une page sans changements garde son curseur", .changements = 0, .curseurAvant = 0,
         .incident =
             [](int, qint64) {
                 // The missing list counts as an empty one. The cursor 5 is still stored, and the
                 // load succeeds with a total of 0.
                 return std::optional(ReponseEssai::json(200, {{"curseur", 5}, {"a_suite", false}}));
             },
         .reussit = true, .depuis = {0}, .curseurApres = QStringLiteral("5"), .clients = 1,
         .journal = {referentielsCharges, termine(0)}},
        {.nom = "une erreur serveur à la deuxième page garde la première", .changements = 620, .curseurAvant = 0,
         .incident =
             [](int numero, qint64) {
                 // The first page was stored with its cursor before the failure: 500 rows and the
                 // older client make 501, and the next call would resume at 500.
                 return numero == 2 ? std::optional(ReponseEssai::json(500, {{"message", "Panne."}})) : std::nullopt;
             },
         .reussit = false, .depuis = {0, 500}, .curseurApres = QStringLiteral("500"), .clients = 501,
         .journal = {referentielsCharges, interrompu("Panne.")}},
        // Asking again would bring the same page back for ever.
        {.nom = "une suite annoncée sans que le curseur avance", .changements = 0, .curseurAvant = 3,
         .incident =
             [](int, qint64) {
                 // The answer returns the cursor it was asked with, 3, together with a promise of
                 // more. The load must stop after this single request.
                 return std::optional(
                     ReponseEssai::json(200, {{"changements", Json::array()}, {"curseur", 3}, {"a_suite", true}}));
             },
         .reussit = false, .depuis = {3}, .curseurApres = QStringLiteral("3"), .clients = 1,
         .journal = {referentielsCharges, interrompu("Le serveur annonce une suite sans avancer le curseur.")}},
        // An unreadable page is not an error of the server's: no journal line.
        {.nom = "une page sans curseur n'écrit rien", .changements = 0, .curseurAvant = 0,
         .incident =
             [](int, qint64) {
                 // The page holds a usable client but no cursor. Storing the row would leave it
                 // without a position to resume from, so the count stays at 1.
                 return std::optional(ReponseEssai::json(
                     200, {{"changements", {{{"table", "clients"}, {"uuid", "x"}, {"data", {{"nom", "X"}}}}}},
                           {"a_suite", false}}));
             },
         .reussit = false, .depuis = {0}, .curseurApres = QStringLiteral("0"), .clients = 1,
         .journal = {referentielsCharges}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM sync_etats"), {}, {"sync_etats"});
        base.executerSql(QStringLiteral("DELETE FROM sync_journaux"), {}, {"sync_journaux"});
        base.supprimerTout(base.clientsLocaux());
        serveur.oublierRequetes();
        // Incidents recognise a request by its number, so the count starts again with each case.
        numeroPull = 0;
        changements = c.changements;
        incident = c.incident;
        // What an earlier load left: the reload of a forgotten cursor empties it.
        base.inserer(base.famillesLocales(),
                     FamillesLocalesCompanion::insert(QStringLiteral("f"), QStringLiteral("F")));
        base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(QStringLiteral("p"), QStringLiteral("P")));
        base.inserer(base.clientsLocaux(),
                     ClientsLocauxCompanion::insert(QStringLiteral("ancien"), QStringLiteral("A")));
        // Written after the states were cleared. It sets the since of the first pull.
        base.ecrireEtat(QStringLiteral("curseur"), QString::number(c.curseurAvant));

        if (c.reussit)
            EXPECT_NO_THROW(executer());
        else
            EXPECT_ANY_THROW(executer());
        // The mark must be absent after a failure, however many pages were stored, or a partly
        // loaded workstation would pass for a loaded one.
        EXPECT_EQ(etat("premier_chargement_ok"), c.reussit ? std::optional(QStringLiteral("1")) : std::nullopt);
        EXPECT_EQ(depuisDemandes(), c.depuis);
        EXPECT_EQ(etat("curseur"), c.curseurApres);
        // The cursor 700 appears only in the two cases that reload, so it serves as their sign. A
        // new case starting at 700 would be expected to reload as well.
        const bool recharge = c.curseurAvant == 700;
        EXPECT_EQ(base.selectionner(base.clientsLocaux()).size(), size_t(c.clients));
        EXPECT_EQ(base.selectionner(base.famillesLocales()).empty(), recharge);
        EXPECT_EQ(base.selectionner(base.produitsLocaux()).empty(), recharge);
        EXPECT_EQ(journal(), c.journal);
        // The next case inserts the same family and product again, so they must be gone by then.
        base.supprimerTout(base.famillesLocales());
        base.supprimerTout(base.produitsLocaux());
    }
}

TEST_F(ChargementEssai, unChargementCoupeReprendAuCurseurDeLaDernierePageEcrite)
{
    changements = 1120;
    // The connection drops on the third page for as long as the network is down.
    bool reseauCoupe = true;
    // It goes by the cursor, not the request number, so a repeated request for the third page
    // would be cut too. The flag is captured by reference: clearing it below brings the network
    // back without a new incident.
    incident = [&reseauCoupe](int, qint64 depuis) {
        ReponseEssai coupure;
        coupure.couper = true;
        return reseauCoupe && depuis == 1000 ? std::optional(coupure) : std::nullopt;
    };
    try {
        executer();
        ADD_FAILURE() << "la coupure n'a pas arrêté le chargement";
    } catch (const ApiException &erreur) {
        EXPECT_TRUE(erreur.reseau());
        EXPECT_THAT(journal().back().toStdString(), StartsWith("erreur Premier chargement interrompu : "));
    }
    // Two full pages were written before the cut, so the cursor and the row count both stand at
    // 1000.
    EXPECT_EQ(etat("curseur"), QStringLiteral("1000"));
    EXPECT_EQ(etat("premier_chargement_ok"), std::nullopt);
    EXPECT_EQ(base.selectionner(base.clientsLocaux()).size(), 1000u);

    reseauCoupe = false;
    serveur.oublierRequetes();
    progressions.clear();
    executer();
    EXPECT_THAT(depuisDemandes(), ElementsAre(1000));
    // Only the 120 rows of the second call are reported, although the table now holds all 1120.
    EXPECT_EQ(progressions.back(), (Progression{QStringLiteral("termine"), 120}));
    EXPECT_EQ(base.selectionner(base.clientsLocaux()).size(), 1120u);
    EXPECT_EQ(etat("premier_chargement_ok"), QStringLiteral("1"));
}

// A page is written beside the event loop, as the pull writes its pages:
// the loop turns meanwhile and sees the page's first rows before its last,
// and the watchers hear of what it wrote.
TEST_F(ChargementEssai, laBoucleTournePendantQuUnePageSEcrit)
{
    // Pages of 500: a count between two of their boundaries is one of a page
    // not yet all written.
    changements = 5000;
    const auto compter = [this] {
        return std::get<qint64>(
            base.requeteSql(QStringLiteral("SELECT count(*) FROM clients_locaux")).at(0).valeurs().at(0));
    };
    QSet<QString> entendues;
    // Gathers the tables named by all the notifications during the load, since they may arrive in
    // several parts.
    const Abonnement abonnement = base.ecouterChangements([&](const QSet<QString> &tables) { entendues += tables; });
    std::vector<qint64> lues;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] { lues.push_back(compter()); });
    // A timer of 0 ms fires each time the event loop comes round. If the load blocked the loop
    // while writing, no sample could fall in the middle of a page.
    sonde.start(0);
    executer();
    sonde.stop();
    // After whole pages the count is 500, 1000 and so on, with a remainder of 0. A sample such as
    // 1234 can only come from a page still being written. One is enough, because the number of
    // samples depends on timing.
    EXPECT_TRUE(std::any_of(lues.begin(), lues.end(), [](qint64 n) { return n % 500 != 0; }));
    EXPECT_EQ(compter(), 5000);
    EXPECT_TRUE(entendues.contains(QStringLiteral("clients_locaux")));
    EXPECT_EQ(progressions.back(), (Progression{QStringLiteral("termine"), 5000}));
}

TEST_F(ChargementEssai, unChargementDontLaSessionSeTermineNEcritPlusRien)
{
    struct Cas
    {
        const char *nom;
        // The report during which the session ends.
        Progression fin;
        // Rows of clients_locaux at the end, the one an earlier load left included.
        qint64 clients;
        QString curseur;
        size_t lignesJournal;
    };
    // Ending at the first report leaves nothing: no rate, no client, no journal line. The report
    // at 500 comes once the first page is stored, so its 500 rows and its cursor remain, and the
    // one journal line is that of the reference data.
    const Cas cas[] = {
        {"pendant les référentiels", {QStringLiteral("referentiels"), 0}, 0, QStringLiteral("0"), 0},
        {"pendant la deuxième page", {QStringLiteral("catalogue"), 500}, 500, QStringLiteral("500"), 1},
    };
    changements = 1120;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM sync_etats"), {}, {"sync_etats"});
        base.executerSql(QStringLiteral("DELETE FROM sync_journaux"), {}, {"sync_journaux"});
        base.supprimerTout(base.clientsLocaux());
        base.supprimerTout(base.tvasLocales());
        // Each case ends its own session, so the next one starts with a guard that is still valid.
        Garde::Source session;
        // The hook refers to variables of this iteration. It is replaced before the next load
        // runs.
        surProgression = [&](const Progression &p) {
            if (p == c.fin)
                session.invalider();
        };
        EXPECT_THROW(executer(session.garde()), OperationInterrompueException);
        EXPECT_EQ(base.selectionner(base.clientsLocaux()).size(), size_t(c.clients));
        // The journal count doubles as the sign that the reference data was stored: its line is
        // written only when it was.
        EXPECT_EQ(base.selectionner(base.tvasLocales()).empty(), c.lignesJournal == 0);
        // No cursor is stored in the first case, so a missing one is read as 0.
        EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")).value_or(QStringLiteral("0")), c.curseur);
        // The end of a session is not journalled as an interrupted load.
        EXPECT_EQ(journal().size(), c.lignesJournal);
        EXPECT_EQ(etat("premier_chargement_ok"), std::nullopt);
    }
}

TEST_F(ChargementEssai, lesReferentielsSontDemandesAvecLeHashDuLogoDuPoste)
{
    // The hash sent with the request is the one stored beside the logo in the local company row.
    base.inserer(
        base.societesLocales(),
        SocietesLocalesCompanion::insert(QStringLiteral("ORV"), QStringLiteral("Orvantis"),
                                         {.logoBase64 = QStringLiteral("TE9HTw=="), .logoHash = QStringLiteral("h1")}));
    executer();
    // The first request of all, which also shows that the reference data comes before any page.
    const auto &demande = serveur.requetes().front();
    ASSERT_EQ(demande.chemin, QStringLiteral("/api/v1/sync/referentiels"));
    EXPECT_EQ(demande.query.queryItemValue(QStringLiteral("logo_hash")), QStringLiteral("h1"));
    // The answer gave no logo hash: the workstation's logo goes with the old row.
    EXPECT_EQ(base.selectionner(base.societesLocales()).at(0).logoBase64(), std::nullopt);
}

TEST_F(ChargementEssai, desReferentielsIllisiblesArretentLeChargementAvantLesPages)
{
    // A text where a list is expected makes the whole answer unreadable.
    reponseReferentiels = {{"tvas", "TVA18"}};
    base.inserer(base.tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("TVA9"), 9));
    EXPECT_THROW(executer(), DonneesException);
    EXPECT_TRUE(depuisDemandes().empty());
    // The rate already stored is still there: the old reference data is not removed before the new
    // data has been read.
    EXPECT_EQ(base.selectionner(base.tvasLocales()).size(), 1u);
    EXPECT_TRUE(journal().empty());
    // The load stops inside its first step, so no catalogue report follows.
    EXPECT_EQ(progressions, (std::vector<Progression>{{QStringLiteral("referentiels"), 0}}));
}

} // namespace
