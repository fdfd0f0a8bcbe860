/*
 * Drives a SessionController through startup, presence mark, sign-out, reset, server change,
 * forced update and rejected token, then compares its state with what is left in the local
 * database, the secure store, the data folder and the requests a test server received. A test
 * builds a BancSession, puts secrets, files and scripted answers in place, takes the controller
 * from it and waits on the asynchronous calls with attendre. The order matters, since initialiser
 * decides the state from what it finds at that moment. Tables of cases build a new bench for each
 * row, so files, secrets and counters do not pass from one row to the next.
 */
#include "session/services_societe.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "tests/support/disque_plein.h"
#include "tests/support/impression.h"
#include "core/stockage_securise_exception.h"
#include "rapports/rapports_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <gmock/gmock.h>

using testing::StartsWith;

namespace {

using Valeurs = std::map<QString, QString>;

// Replaces the whole content, so empty bytes leave a file of zero length. The ASSERT returns from
// this helper only: after a failed open the test is marked failed but its caller goes on. The file
// is closed when the QFile goes out of scope.
void ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(octets);
}

// Searches the controller's QObject tree at any depth, so a timer created without a parent in that
// tree would not be counted. The pointers are borrowed and must not be used once the controller
// has destroyed its timers.
std::vector<QTimer *> minuteries(SessionController &controleur)
{
    const auto trouvees = controleur.findChildren<QTimer *>();
    return {trouvees.begin(), trouvees.end()};
}

// The error text the opening gives, to compare with the controller's.
QString messageDe(const std::function<void()> &ouverture)
{
    try {
        ouverture();
    } catch (const OrvantisException &erreur) {
        return erreur.message();
    }
    // An opening that does not throw gives an empty text, which the startup table reads as "no
    // error expected". Exceptions of other types pass through.
    return {};
}

} // namespace

// Each row prepares a data folder and a store, runs initialiser once and checks the state, the
// open database, the company name, the synchronisation and the error together. Rows that end
// without a database must also leave the folder as it was.
TEST(SessionDemarrage, chaqueSituationDuDemarrageDonneSonEtat)
{
    struct Cas
    {
        const char *nom;
        // Runs before the controller is requested, so the startup sees its files and secrets from
        // the first read.
        std::function<void(BancSession &)> preparer;
        EtatApp etat;
        bool base = false;
        std::optional<QString> societeNom{};
        // Serves two checks: the number of times the synchronisation started, and whether
        // synchro() gives an object, which is expected only for 1.
        int demarrages = 0;
        // The error text, or the beginning of it.
        QString erreur{};
    };
    const Cas cas[] = {
        {"sans jeton", [](BancSession &b) { b.creerBase(QStringLiteral("orvantis.db"), {}); }, EtatApp::bienvenue},
        {"clé de 63 caractères : aucune base ouverte",
         [](BancSession &b) {
             b.connecte();
             // Written after connecte so that the short key is the value left in the store. One
             // character under 64 sends the user back to bienvenue without an error, while a key
             // of 64 wrong characters, further down, gets as far as erreurBase.
             b.appareil.store.valeurs[QStringLiteral("db_key_hex")] = AppTemporaire::cle().left(63);
         },
         EtatApp::bienvenue},
        {"premier chargement fait : services construits d'abord",
         [](BancSession &b) {
             b.connecte();
             b.creerBase(QStringLiteral("orvantis.db"),
                         {{QStringLiteral("societe_code"), QStringLiteral("SOC")},
                          {QStringLiteral("premier_chargement_ok"), QStringLiteral("1")}},
                         QStringLiteral("Boutique Awa"));
         },
         EtatApp::pret, true, QStringLiteral("Boutique Awa"), 1},
        {"premier chargement à faire",
         [](BancSession &b) {
             b.connecte();
             // The stored value counts, not just the presence of the entry: "0" leads to
             // chargement, "1" in the row above leads to pret. No company name is given here, so
             // societeNom stays empty.
             b.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("premier_chargement_ok"), QStringLiteral("0")}});
         },
         EtatApp::chargement, true},
        {"le fichier que nomme le pointeur",
         [](BancSession &b) {
             b.connecte();
             // A decoy: if the startup ignored the pointer and opened this file, the "1" would
             // lead to pret with no company name. The file the pointer names has no
             // premier_chargement_ok entry, hence chargement and "Societe du pointeur".
             b.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("premier_chargement_ok"), QStringLiteral("1")}});
             b.creerBase(QStringLiteral("orvantis_SOC.db"), {{QStringLiteral("societe_code"), QStringLiteral("SOC")}},
                         QStringLiteral("Societe du pointeur"));
             // The pointer holds the bare code, and "SOC" leads to orvantis_SOC.db.
             ecrireFichier(b.chemin(QStringLiteral("base_courante.txt")), "SOC");
         },
         EtatApp::chargement, true, QStringLiteral("Societe du pointeur")},
        {"fichier endommagé",
         [](BancSession &b) {
             b.connecte();
             // The file has a plausible size but its content cannot be read with the key, so this
             // row reaches the unreadable database error and not the empty file one.
             ecrireFichier(b.chemin(QStringLiteral("orvantis.db")), QByteArray(8192, 'x'));
         },
         EtatApp::erreurBase, false, std::nullopt, 0, QStringLiteral("Base illisible (clé incorrecte ou fichier corrompu)")},
        // SQLite would take it for a new database and fill it with an empty company.
        {"fichier vide alors que le poste a la clé",
         [](BancSession &b) {
             b.connecte();
             ecrireFichier(b.chemin(QStringLiteral("orvantis.db")), QByteArray());
         },
         EtatApp::erreurBase, false, std::nullopt, 0, QStringLiteral("Base vide : le fichier « ")},
        {"clé de 64 caractères qui ne sont pas hexadécimaux",
         [](BancSession &b) {
             b.connecte();
             // The length is right, so only the content can be refused. The expected text is taken
             // from a direct call to ouvrirBaseChiffree with the same key, which keeps the test
             // valid if the wording changes.
             b.appareil.store.valeurs[QStringLiteral("db_key_hex")] = QString(64, u'z');
         },
         EtatApp::erreurBase, false, std::nullopt, 0,
         messageDe([] { ouvrirBaseChiffree(QStringLiteral("x.db"), QString(64, u'z')); })},
        {"stockage sécurisé en panne",
         [](BancSession &b) {
             b.connecte();
             // Only the read of api_token fails. The startup must report this as an error and not
             // take it for a missing token, which would lead to bienvenue as in the first row.
             b.appareil.store.lecturesEnPanne.insert(QStringLiteral("api_token"));
         },
         EtatApp::erreurBase, false, std::nullopt, 0, StockageSecuriseException(QStringLiteral("lecture refusee")).message()},
        {"fichier pointeur illisible",
         [](BancSession &b) {
             b.connecte();
             // A directory under the pointer's name exists but cannot be read as a file, which
             // provokes the failure without touching permissions.
             QDir(b.dossier.path()).mkdir(QStringLiteral("base_courante.txt"));
         },
         EtatApp::erreurBase, false, std::nullopt, 0, QStringLiteral("Impossible de lire")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        c.preparer(banc);
        // Taken after the preparation and before the startup, so any difference found later comes
        // from the controller.
        const QStringList avant = banc.fichiers();
        // QFileInfo gives a size of 0 for a missing file, so the comparison also holds for rows
        // without orvantis.db. A file created empty would escape it, but the list of names catches
        // that.
        const qint64 tailleAvant = QFileInfo(banc.chemin(QStringLiteral("orvantis.db"))).size();
        auto &controleur = banc.controleur();
        // Failures must come out through the state and erreur(), not as an exception.
        EXPECT_NO_THROW(attendre(controleur.initialiser()));
        EXPECT_EQ(controleur.etat(), c.etat);
        EXPECT_EQ(controleur.db() != nullptr, c.base);
        EXPECT_EQ(controleur.societeNom(), c.societeNom);
        EXPECT_EQ(banc.synchro.demarrages, c.demarrages);
        EXPECT_EQ(controleur.synchro() != nullptr, c.demarrages == 1);
        if (c.erreur.isEmpty()) {
            EXPECT_EQ(controleur.erreur(), std::nullopt);
        } else {
            ASSERT_TRUE(controleur.erreur());
            // Only the beginning is compared, because some messages go on with a part the table
            // does not give, such as the file name after "Base vide".
            EXPECT_THAT(controleur.erreur()->toStdString(), StartsWith(c.erreur.toStdString()));
        }
        // Limited to the rows without a database, since a successful opening may write to the
        // folder.
        if (!c.base) {
            EXPECT_EQ(banc.fichiers(), avant) << "aucun fichier ouvert ni créé";
            EXPECT_EQ(QFileInfo(banc.chemin(QStringLiteral("orvantis.db"))).size(), tailleAvant)
                << "rien n'est écrit dans le fichier";
        }
    }
}

// The same controller is initialised twice: an error state is not final, and the second run starts
// again from the store.
TEST(SessionDemarrage, reessayerApresLaReparationQuitteLErreurBase)
{
    BancSession banc;
    banc.connecte();
    banc.appareil.store.lecturesEnPanne.insert(QStringLiteral("api_token"));
    auto &controleur = banc.controleur();
    attendre(controleur.initialiser());
    ASSERT_EQ(controleur.etat(), EtatApp::erreurBase);

    banc.appareil.store.lecturesEnPanne.clear();
    attendre(controleur.initialiser());
    // No database was prepared, so the retry ends in a new one whose first load is still to be
    // done.
    EXPECT_EQ(controleur.etat(), EtatApp::chargement);
    EXPECT_EQ(controleur.erreur(), std::nullopt);
}

// Only data proven lost is worth the reset: a full disk keeps every sale.
TEST(SessionDemarrage, leResetNEstProposeQuePourDesDonneesPerdues)
{
    // Each row breaks the startup in its own way. All reach erreurBase, and
    // reinitialisationProposee alone tells lost data from a lack of space.
    struct Cas
    {
        const char *nom;
        std::function<void(BancSession &, DisquePlein &)> preparer;
        bool reinitialisation;
    };
    const Cas cas[] = {
        {"base intacte sur un disque plein",
         [](BancSession &b, DisquePlein &d) {
             // The database is created before the disk is filled, because its creation needs the
             // space.
             b.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("premier_chargement_ok"), QStringLiteral("0")}});
             d.remplir();
         },
         false},
        {"base à créer sur un disque plein", [](BancSession &, DisquePlein &d) { d.remplir(); }, false},
        {"fichier endommagé",
         [](BancSession &b, DisquePlein &) { ecrireFichier(b.chemin(QStringLiteral("orvantis.db")), QByteArray(8192, 'x')); },
         true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        DisquePlein disque(banc.dossier.path());
        // When the full disk cannot be simulated here, the reason is shown and the whole test
        // stops, including the rows that do not need it.
        if (disque.refus())
            GTEST_SKIP() << disque.refus()->toStdString();
        // Comes before the row's preparation, which may leave no room to write anything.
        banc.connecte();
        c.preparer(banc, disque);
        auto &controleur = banc.controleur();
        attendre(controleur.initialiser());
        ASSERT_EQ(controleur.etat(), EtatApp::erreurBase);
        EXPECT_EQ(controleur.reinitialisationProposee(), c.reinitialisation);
        // Freeing space would not mend a damaged file, so the retry below concerns only the full
        // disk rows.
        if (c.reinitialisation)
            continue;
        EXPECT_EQ(controleur.erreur(),
                  QStringLiteral("Le disque de cet ordinateur est plein : libérez de la place puis réessayez."));
        // With space back, the same controller leaves the error without a reset. Both rows end in
        // chargement: one database holds "0", the other has just been created.
        disque.liberer();
        attendre(controleur.initialiser());
        EXPECT_EQ(controleur.etat(), EtatApp::chargement);
    }
}

// Checks the app_active_le entry and the timer behind it: a first write when the services start,
// one more at each tick, a single timer whatever the number of loads, and none after the sign-out.
TEST(SessionPresence, laMarqueSEcritAussitotPuisChaqueMinuteParUneSeuleMinuterie)
{
    BancSession banc;
    banc.pret();
    auto &controleur = banc.controleur();
    ASSERT_EQ(controleur.etat(), EtatApp::pret);
    // Written before any tick, with the time of the bench clock and not the real one.
    EXPECT_EQ(controleur.db()->lireEtat(QStringLiteral("app_active_le")), QStringLiteral("2026-03-29T10:00:00.000"));

    const auto premieres = minuteries(controleur);
    ASSERT_EQ(premieres.size(), 1u);
    EXPECT_EQ(premieres[0]->interval(), 60000);
    EXPECT_TRUE(premieres[0]->isActive());
    EXPECT_FALSE(premieres[0]->isSingleShot());

    // Moves the bench clock only: 10:00:00.000 plus 60 s and 250 ms gives the 10:01:00.250
    // expected below, milliseconds included.
    banc.maintenant = banc.maintenant.addSecs(60).addMSecs(250);
    // Raising the signal by name runs the tick at once, without waiting a real minute.
    QMetaObject::invokeMethod(premieres[0], "timeout");
    EXPECT_EQ(controleur.db()->lireEtat(QStringLiteral("app_active_le")), QStringLiteral("2026-03-29T10:01:00.250"));

    // A second preparation of the services (a first load run again) builds nothing more.
    banc.repondre("GET", QStringLiteral("/sync/referentiels"),
                  ReponseEssai::json(200, {{"societe", {{"code", "SOC"}, {"nom", "Boutique Awa"}}}}));
    attendre(controleur.lancerChargement());
    EXPECT_EQ(banc.synchro.demarrages, 1);
    EXPECT_EQ(minuteries(controleur).size(), 1u);

    // The timer has to go with the services, otherwise it would go on marking the application as
    // active with nobody signed in.
    attendre(controleur.deconnecter());
    EXPECT_TRUE(minuteries(controleur).empty());
}

// The local sign-out must give the same result whatever the server answers, so the four rows share
// all their expectations. Unsent operations and the database key survive, while the token and the
// cached figures do not.
TEST(SessionDeconnexion, laBaseResteOuverteSansLeCacheEtLEchecDuServeurEstIgnore)
{
    struct Cas
    {
        const char *nom;
        // Without a value nothing is scripted for /auth/logout and the test server answers 404.
        std::optional<ReponseEssai> logout;
    };
    const Cas cas[] = {
        {"le serveur accepte", ReponseEssai::json(200, Json::object())},
        {"le serveur échoue", ReponseEssai::json(500, {{"message", "panne"}})},
        {"connexion coupée", ReponseEssai{.couper = true}},
        {"jamais scripté : 404", std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")] = QStringLiteral("appareil-1");
        banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("empreinte-1");
        // Four entries to erase and two neighbours to keep. "rapports.autre" starts like
        // "rapport|" but lacks the bar, and "cache.autre" lacks "avance.", so an erasure on too
        // short a prefix would take them as well.
        banc.pret(QStringLiteral("SOC"), {{QStringLiteral("cache.avance.tableau"), QStringLiteral("{}")},
                                          {QStringLiteral("cache.avance.x"), QStringLiteral("1")},
                                          {QStringLiteral("rapport|tableau-de-bord|"), QStringLiteral("{}")},
                                          {QStringLiteral("rapport|ventes|au=2026-03-29&du=2026-03-01"), QStringLiteral("{}")},
                                          {QStringLiteral("rapports.autre"), QStringLiteral("garde")},
                                          {QStringLiteral("cache.autre"), QStringLiteral("garde")}});
        if (c.logout)
            banc.repondre("POST", QStringLiteral("/auth/logout"), *c.logout);
        auto &controleur = banc.controleur();
        // Kept to check later that the very same object is still open, not a database closed and
        // opened again.
        AppDatabase *base = controleur.db();
        for (const char *op : {"op-1", "op-2"}) {
            base->inserer(base->outboxOps(), OutboxOpsCompanion::insert(QString::fromLatin1(op), QStringLiteral("vente.creer"),
                                                                        QStringLiteral("{}"), banc.maintenant));
        }
        // Forgets the notifications of the startup, so that the single one expected below belongs
        // to the sign-out.
        banc.notifications = 0;

        attendre(controleur.deconnecter());
        EXPECT_EQ(controleur.etat(), EtatApp::bienvenue);
        EXPECT_EQ(banc.notifications, 1);
        EXPECT_EQ(controleur.db(), base);
        // Sales not yet sent wait in the database for the next sign-in.
        EXPECT_EQ(controleur.operationsNonEnvoyees(), 2);
        EXPECT_EQ(base->lireEtat(QStringLiteral("cache.avance.tableau")), std::nullopt);
        EXPECT_EQ(base->lireEtat(QStringLiteral("cache.avance.x")), std::nullopt);
        EXPECT_EQ(base->lireEtat(QStringLiteral("rapport|tableau-de-bord|")), std::nullopt);
        EXPECT_EQ(base->lireEtat(QStringLiteral("rapport|ventes|au=2026-03-29&du=2026-03-01")), std::nullopt);
        EXPECT_EQ(base->lireEtat(QStringLiteral("rapports.autre")), QStringLiteral("garde"));
        EXPECT_EQ(base->lireEtat(QStringLiteral("cache.autre")), QStringLiteral("garde"));
        EXPECT_EQ(controleur.synchro(), nullptr);
        EXPECT_EQ(banc.synchro.arrets, 1);
        // The whole map is compared, so a forgotten secret fails as surely as one erased by
        // mistake. The key has to stay, since the database could not be opened again without it.
        EXPECT_EQ(banc.appareil.store.valeurs,
                  (Valeurs{{QStringLiteral("appareil_uuid"), QStringLiteral("appareil-1")},
                           {QStringLiteral("societe_code"), QStringLiteral("SOC")},
                           {QStringLiteral("db_key_hex"), AppTemporaire::cle()},
                           {QStringLiteral("empreinte_token"), QStringLiteral("empreinte-1")}}));

        const auto logouts = banc.requetesVers(QStringLiteral("/auth/logout"));
        // The number of requests is left open. The first must carry the token and company of the
        // user who leaves, so both have to be read before the store is cleared.
        ASSERT_FALSE(logouts.empty());
        EXPECT_EQ(logouts[0].entete("Authorization"), "Bearer jeton-1");
        EXPECT_EQ(logouts[0].entete("X-Code-Societe"), "SOC");
        EXPECT_EQ(logouts[0].json(), Json::object());
    }
}

// Follows the same report from one user to the next in the same company: cached for the first,
// erased by the sign-out, then out of reach for the second while the server is failing.
TEST(SessionDeconnexion, lUtilisateurSuivantNeVoitPasLesRapportsDuPrecedent)
{
    BancSession banc;
    banc.pret();
    auto &controleur = banc.controleur();
    ASSERT_NE(controleur.services(), nullptr);
    const QString cle = QStringLiteral("ventes");
    const ParametresRapport params = {{QStringLiteral("du"), QStringLiteral("2026-03-01")},
                                      {QStringLiteral("au"), QStringLiteral("2026-03-29")}};
    // Served to the first user, then the server is in trouble.
    banc.repondre("GET", QStringLiteral("/rapports/ventes"), ReponseEssai::json(200, {{"donnees", {{"total", 5}}}}));
    // Answers are served in the order they were scripted: the first user gets the 200, the second
    // meets the 503.
    banc.repondre("GET", QStringLiteral("/rapports/ventes"), ReponseEssai::json(503, {{"message", "panne"}}));
    attendre(controleur.services()->rapports.charger(cle, params));
    // Proves that the copy existed. Without this check, its absence for the second user would
    // prove nothing about the sign-out.
    ASSERT_NE(controleur.db()->lireEtat(RapportsService::_cle(cle, params)), std::nullopt);

    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.services(), nullptr);
    banc.repondre("POST", QStringLiteral("/auth/login"),
                  ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"), QStringLiteral("Boutique Awa"),
                                                               QStringLiteral("u-2"), QStringLiteral("jeton-2"))));
    attendre(controleur.connecter(std::nullopt, QStringLiteral("binta"), QStringLiteral("secret")));
    // The services may appear after connecter has finished, so the test polls for them.
    ASSERT_TRUE(BancSession::attendreQue([&] { return controleur.services() != nullptr; }));
    try {
        attendre(controleur.services()->rapports.charger(cle, params));
        // Reached only if the report is served, which at this point could come only from a stored
        // copy.
        ADD_FAILURE() << "les chiffres du précédent utilisateur";
    } catch (const RapportIndisponible &erreur) {
        EXPECT_EQ(erreur.message(), QStringLiteral("Pas de connexion et aucun chiffre en mémoire pour ce rapport. "
                                                   "Connectez-vous une fois pour le charger."));
    }
}

// An empty store has no token to revoke, so the sign-out stays local and ends in the state it
// started from.
TEST(SessionDeconnexion, sansJetonAucuneRequeteNePart)
{
    BancSession banc;
    auto &controleur = banc.controleur();
    attendre(controleur.initialiser());
    attendre(controleur.deconnecter());
    EXPECT_EQ(controleur.etat(), EtatApp::bienvenue);
    EXPECT_TRUE(banc.requetesVers(QStringLiteral("/auth/logout")).empty());
}

// Unlike a sign-out, the reset closes and erases the databases along with the key, the token and
// the company code. What belongs to the device and its display stays.
TEST(SessionReinitialisation, effaceFichiersEtSecretsMaisGardeAppareilLangueEtDevise)
{
    BancSession banc;
    banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")] = QStringLiteral("appareil-1");
    banc.appareil.store.valeurs[QStringLiteral("langue")] = QStringLiteral("en");
    banc.appareil.store.valeurs[QStringLiteral("devise_affichage")] = QStringLiteral("EUR");
    banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("empreinte-1");
    // A database the session does not use, to show that the reset goes beyond the open one.
    banc.creerBase(QStringLiteral("orvantis_AUTRE.db"), {});
    banc.pret();
    auto &controleur = banc.controleur();
    AppDatabase *base = controleur.db();
    base->inserer(base->outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-1"), QStringLiteral("vente.creer"),
                                                                QStringLiteral("{}"), banc.maintenant));
    // Written once the session is ready, so it has no part in choosing the database. It is there
    // to be erased.
    ecrireFichier(banc.chemin(QStringLiteral("base_courante.txt")), "");
    ecrireFichier(banc.chemin(QStringLiteral("notes.txt")), "a garder");

    attendre(controleur.reinitialiserAppareil());
    EXPECT_EQ(controleur.etat(), EtatApp::bienvenue);
    EXPECT_EQ(controleur.db(), nullptr);
    EXPECT_EQ(controleur.societeNom(), std::nullopt);
    // The pending operation went with its file, and the count must give 0 without a database
    // rather than fail.
    EXPECT_EQ(controleur.operationsNonEnvoyees(), 0);
    EXPECT_EQ(controleur.synchro(), nullptr);
    EXPECT_EQ(banc.synchro.arrets, 1);
    QStringList restants = banc.fichiers();
    // This file may be present or not without failing the test. Apart from it, only the foreign
    // notes.txt may remain.
    restants.removeAll(QStringLiteral("preferences.ini"));
    EXPECT_EQ(restants, QStringList({QStringLiteral("notes.txt")}));
    // empreinte_token, which a sign-out keeps, disappears here.
    EXPECT_EQ(banc.appareil.store.valeurs, (Valeurs{{QStringLiteral("appareil_uuid"), QStringLiteral("appareil-1")},
                                                    {QStringLiteral("langue"), QStringLiteral("en")},
                                                    {QStringLiteral("devise_affichage"), QStringLiteral("EUR")}}));
    // The reset tells the server nothing, even though a token was in the store.
    EXPECT_TRUE(banc.requetesVers(QStringLiteral("/auth/logout")).empty());
    EXPECT_EQ(controleur.urlServeur(), banc.serveur.adresse());
}

// A refusal must leave session, address and queue untouched. An accepted change checks the new
// server, signs out of the old one, drops the pending operations and only then leaves the new
// address in use.
TEST(SessionServeur, changerDeServeurSuitSesRefusEtDeconnecteDAbordDeLAncien)
{
    struct Cas
    {
        const char *nom;
        bool adresseFixee = false;
        // The new address, "nouveau" standing for the second test server.
        QString adresse;
        // Number of operations put in the queue. With 2 the change is refused, unless abandonner
        // is true.
        int enAttente = 0;
        bool abandonner = false;
        std::optional<QString> refus{};
    };
    const Cas cas[] = {
        {"adresse fixée par l'application", true, QStringLiteral("nouveau"), 0, false,
         QStringLiteral("Adresse du serveur définie par l'application.")},
        {"même adresse après normalisation", false, QStringLiteral("actuel/"), 0, false,
         QStringLiteral("C'est déjà l'adresse utilisée.")},
        {"deux opérations en attente, sans abandon", false, QStringLiteral("nouveau"), 2, false,
         QStringLiteral("2 opérations n'ont pas encore été envoyées au serveur actuel : synchronisez d'abord.")},
        {"serveur injoignable", false, QStringLiteral("http://127.0.0.1:1"), 0, false,
         QStringLiteral("Serveur injoignable à cette adresse.")},
        {"deux opérations abandonnées", false, QStringLiteral("nouveau"), 2, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        ServeurEssai nouveau;
        nouveau.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai::json(200, {{"pong", true}}));
        banc.repondre("POST", QStringLiteral("/auth/logout"), ReponseEssai::json(200, Json::object()));
        // The controller takes its options at creation, so this comes before pret.
        banc.creer({.adresseFixee = c.adresseFixee});
        banc.pret();
        auto &controleur = banc.controleur();
        AppDatabase *base = controleur.db();
        for (int i = 0; i < c.enAttente; ++i) {
            base->inserer(base->outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(i), QStringLiteral("vente.creer"),
                                                                        QStringLiteral("{}"), banc.maintenant));
        }
        // Already confirmed, so it does not count as pending: operationsNonEnvoyees gives 2 where
        // the table holds three rows.
        base->inserer(base->outboxOps(),
                      OutboxOpsCompanion::insert(QStringLiteral("op-confirmee"), QStringLiteral("vente.creer"),
                                                 QStringLiteral("{}"), banc.maintenant,
                                                 {.etat = QStringLiteral("confirme")}));
        // The test servers' addresses are known only once they run, so the table holds words that
        // are replaced here. Other texts are used as they are.
        const QString adresse = c.adresse == QStringLiteral("nouveau") ? nouveau.adresse()
                                : c.adresse == QStringLiteral("actuel/") ? banc.serveur.adresse() + QLatin1Char('/')
                                                                         : c.adresse;
        // Drops the requests made while getting ready, so that an empty list after a refusal shows
        // the old server was not contacted.
        banc.serveur.oublierRequetes();

        const auto resultat = attendre(controleur.changerServeur(adresse, c.abandonner));
        EXPECT_EQ(resultat, c.refus);
        if (c.refus) {
            EXPECT_EQ(controleur.etat(), EtatApp::pret);
            EXPECT_EQ(controleur.urlServeur(), banc.serveur.adresse());
            EXPECT_EQ(controleur.operationsNonEnvoyees(), c.enAttente);
            EXPECT_TRUE(banc.serveur.requetes().empty());
            continue;
        }
        EXPECT_EQ(controleur.etat(), EtatApp::bienvenue);
        EXPECT_EQ(controleur.urlServeur(), nouveau.adresse());
        EXPECT_EQ(controleur.operationsNonEnvoyees(), 0);
        // Of the three rows, the two pending ones are deleted and the confirmed one stays.
        EXPECT_EQ(base->selectionner(base->outboxOps()).size(), 1u) << "seules les opérations en attente partent";
        EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("api_token")), 0u);
        // The old token went to the old server only.
        const auto logouts = banc.requetesVers(QStringLiteral("/auth/logout"));
        ASSERT_EQ(logouts.size(), 1u);
        EXPECT_EQ(logouts[0].entete("Authorization"), "Bearer jeton-1");
        // The new server sees a single request, the ping, without the token that belongs to the
        // old one.
        ASSERT_EQ(nouveau.requetes().size(), 1u);
        EXPECT_EQ(nouveau.requetes()[0].chemin, QStringLiteral("/api/v1/ping"));
        EXPECT_FALSE(nouveau.requetes()[0].aEntete("Authorization"));
    }
}

// Sets the address without contacting the server. A refusal gives its reason and changes nothing,
// while an acceptance stores the normalised form and notifies once.
TEST(SessionServeur, configurerServeurRefuseOuEnregistreEtNotifie)
{
    struct Cas
    {
        const char *nom;
        bool adresseFixee;
        QString adresse;
        std::optional<QString> refus;
    };
    const Cas cas[] = {
        {"adresse fixée", true, QStringLiteral("https://autre.test"),
         QStringLiteral("Adresse du serveur définie par l'application.")},
        {"protocole refusé", false, QStringLiteral("ftp://autre.test"),
         QStringLiteral("Protocole non pris en charge : utilisez https://.")},
        {"acceptée, normalisée", false, QStringLiteral(" https://autre.test/ "), std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        auto &controleur = banc.creer({.adresseFixee = c.adresseFixee});
        attendre(controleur.initialiser());
        banc.notifications = 0;
        EXPECT_EQ(controleur.configurerServeur(c.adresse), c.refus);
        EXPECT_EQ(banc.notifications, c.refus ? 0 : 1);
        EXPECT_EQ(controleur.urlServeur(), c.refus ? banc.serveur.adresse() : QStringLiteral("https://autre.test"));
    }
}

// Tries an address without adopting it, and turns each kind of failure into its own sentence.
TEST(SessionServeur, testerServeurDonneLaDureeOuLaRaison)
{
    struct Cas
    {
        const char *nom;
        std::optional<ReponseEssai> ping;
        // Empty stands for the bench's own server, whose address is not known when the table is
        // built.
        QString adresse;
        bool reussi;
        QString message;
    };
    const Cas cas[] = {
        {"joignable", ReponseEssai::json(200, {{"version_minimale", "1.0.0"}}), {}, true, QStringLiteral("Serveur joignable (")},
        {"404 : pas un serveur Orvantis", ReponseEssai::json(404, {{"message", "introuvable"}}), {}, false,
         QStringLiteral("Ce serveur ne répond pas comme un serveur Orvantis (HTTP 404).")},
        {"injoignable", std::nullopt, QStringLiteral("http://127.0.0.1:1"), false,
         QStringLiteral("Serveur injoignable à cette adresse.")},
        {"adresse refusée", std::nullopt, QStringLiteral("http://exemple.com"), false,
         QStringLiteral("Utilisez une adresse https:// (http n'est accepté que sur un réseau local de test).")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        if (c.ping)
            banc.repondre("GET", QStringLiteral("/ping"), *c.ping);
        auto &controleur = banc.controleur();
        const auto resultat = attendre(controleur.testerServeur(c.adresse.isEmpty() ? banc.serveur.adresse() : c.adresse));
        EXPECT_EQ(resultat.reussi, c.reussi);
        if (c.reussi) {
            // The measured time changes from run to run, so the message is checked by its form.
            // The pattern is anchored at both ends and accepts nothing before or after it.
            EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("Serveur joignable \\(\\d+ ms\\)\\.")))
                            .match(resultat.message)
                            .hasMatch())
                << resultat.message.toStdString();
        } else {
            EXPECT_EQ(resultat.message, c.message);
        }
    }
    // The duration is cut, not rounded: 12999 microseconds give 12 ms, not 13.
    EXPECT_EQ(ResultatTestServeur::ok(std::chrono::microseconds(12999)).message, QStringLiteral("Serveur joignable (12 ms)."));
}

// The four calls report a 426 differently: two throw, the server test gives a failed result and
// the version check gives nothing. The controller must record the demand in all of them.
TEST(SessionMiseAJour, unStatut426DeNImporteQuelClientExigeLaMiseAJour)
{
    const Json reponse426 = {{"message", "Version trop ancienne"}, {"url_mise_a_jour", "https://exemple.test/maj.zip"}};
    struct Cas
    {
        const char *nom;
        const char *methode;
        QString chemin;
        std::function<void(SessionController &)> appeler;
    };
    const Cas cas[] = {
        {"client connecté", "GET", QStringLiteral("/support/tickets"),
         [](SessionController &c) {
             const auto api = attendre(c.apiConnectee());
             EXPECT_THROW(attendre(api->ticketsSupport()), ApiException);
         }},
        {"connexion", "POST", QStringLiteral("/auth/login"),
         [](SessionController &c) {
             EXPECT_THROW(attendre(c.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret"))), ApiException);
         }},
        {"test du serveur", "GET", QStringLiteral("/ping"),
         [](SessionController &c) { EXPECT_FALSE(attendre(c.testerServeur(c.urlServeur().value())).reussi); }},
        {"vérification de version", "GET", QStringLiteral("/mobile/version"),
         [](SessionController &c) { EXPECT_EQ(attendre(c.verifierMiseAJour()), std::nullopt); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        // Two answers with different links, one for each call below, so that the second link can
        // be told from the first.
        banc.repondre(c.methode, c.chemin, ReponseEssai::json(426, reponse426));
        banc.repondre(c.methode, c.chemin,
                      ReponseEssai::json(426, {{"url_mise_a_jour", "https://exemple.test/autre.zip"}}));
        banc.connecte();
        auto &controleur = banc.controleur();
        // This test does not run initialiser, so the address is set by hand. The server test row
        // reads it with value(), which throws on an empty optional.
        controleur.configurerServeur(banc.serveur.adresse());
        // An accepted address notifies too, and that notification must not be counted with those
        // of the 426.
        banc.notifications = 0;

        c.appeler(controleur);
        EXPECT_TRUE(controleur.miseAJourRequise());
        EXPECT_EQ(controleur.urlMiseAJour(), QStringLiteral("https://exemple.test/maj.zip"));
        EXPECT_EQ(banc.notifications, 1);

        c.appeler(controleur);
        // The latest link replaces the first, although the demand itself is already known and
        // stays silent.
        EXPECT_EQ(controleur.urlMiseAJour(), QStringLiteral("https://exemple.test/autre.zip"));
        EXPECT_EQ(banc.notifications, 1) << "une seconde demande ne notifie plus";
    }
}

// Two answers meet here: /ping gives the minimum version and the link that make the update
// compulsory, /mobile/version gives the version on offer.
TEST(SessionMiseAJour, laVersionMinimaleDuDemarrageExigeLaMiseAJour)
{
    BancSession banc;
    banc.repondre("GET", QStringLiteral("/ping"),
                  ReponseEssai::json(200, {{"version_minimale", "2.5.0"}, {"url_mise_a_jour", "https://exemple.test/m"}}));
    banc.repondre("GET", QStringLiteral("/mobile/version"),
                  ReponseEssai::json(200, {{"disponible", true}, {"version", "2.6.0"}}));
    auto &controleur = banc.controleur();
    attendre(controleur.initialiser());
    // These checks may end after initialiser, so the test waits for the offered version.
    ASSERT_TRUE(BancSession::attendreQue([&] { return controleur.miseAJourDisponible().has_value(); }));
    EXPECT_TRUE(controleur.miseAJourRequise());
    EXPECT_EQ(controleur.urlMiseAJour(), QStringLiteral("https://exemple.test/m"));
    EXPECT_EQ(controleur.miseAJourDisponible()->version, QStringLiteral("2.6.0"));
    const auto versions = banc.requetesVers(QStringLiteral("/mobile/version"));
    // A single startup asks for the version once, with the platform as the only parameter.
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].query.query(), QStringLiteral("plateforme=windows"));
}

// A refused token ends the session much as a sign-out does, but from the synchronisation. The
// database and its cursor stay, while the token and the user's cached copies go.
TEST(SessionJetonRefuse, un401DeLaSynchronisationRameneALAccueilEnGardantLaBase)
{
    BancSession banc;
    banc.repondre("POST", QStringLiteral("/sync/push"), ReponseEssai::json(401, {{"message", "Jeton expire"}}));
    banc.pret(QStringLiteral("SOC"), {{QStringLiteral("curseur"), QStringLiteral("42")},
                                      {QStringLiteral("rapport|tableau-de-bord|"), QStringLiteral("{}")},
                                      {QStringLiteral("cache.avance.tableau"), QStringLiteral("{}")}});
    auto &controleur = banc.controleur();
    AppDatabase *base = controleur.db();
    // The test's own class is needed to start a run on demand. The cast gives null for any other
    // type, which the next line turns into a clear failure.
    auto *synchro = dynamic_cast<SynchroSessionEssai *>(controleur.synchro());
    ASSERT_NE(synchro, nullptr);

    attendre(synchro->executer());
    // The return to bienvenue may come after the run has finished, so it is polled. The synchro
    // pointer is not used past this point, since the controller has dropped its synchronisation.
    ASSERT_TRUE(BancSession::attendreQue([&] { return controleur.etat() == EtatApp::bienvenue; }));
    EXPECT_EQ(controleur.synchro(), nullptr);
    EXPECT_EQ(banc.synchro.arrets, 1);
    EXPECT_TRUE(minuteries(controleur).empty());
    EXPECT_EQ(controleur.db(), base);
    // Keeping the cursor lets the next session resume from 42 instead of from the beginning.
    EXPECT_EQ(base->lireEtat(QStringLiteral("curseur")), QStringLiteral("42"));
    // The next user signing in must not read this user's copies offline.
    EXPECT_EQ(base->lireEtat(QStringLiteral("rapport|tableau-de-bord|")), std::nullopt);
    EXPECT_EQ(base->lireEtat(QStringLiteral("cache.avance.tableau")), std::nullopt);
    EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("api_token")), 0u);
    EXPECT_EQ(banc.appareil.store.valeurs.at(QStringLiteral("societe_code")), QStringLiteral("SOC"));
    const auto pushes = banc.requetesVers(QStringLiteral("/sync/push"));
    // The refused token is sent once and not tried again.
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].entete("Authorization"), "Bearer jeton-1");
}
