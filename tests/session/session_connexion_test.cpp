/*
 * Drives a session controller against a test server and a device store held in memory, and checks
 * sign-in, first load, registration, forgotten password, account calls and fingerprint sign-in.
 * Most tests run a table of cases: a fresh bench, replies and stored values put in place, the
 * controller started, one operation awaited, then the state, the store, the database files and the
 * requests compared. Replies and stored values come before the controller starts, because starting
 * it already reads them. The sign-in tests look closely at which database file a company gets, and
 * at what a failed sign-in must leave unchanged.
 */
#include "gestion/droits.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "data/base_illisible_exception.h"
#include "tests/support/matchers.h"
#include "socle/base/message_utilisateur.h"
#include "socle/base/session_exceptions.h"
#include "core/societe_a_choisir_exception.h"

#include <QFile>

#include <gmock/gmock.h>

using testing::StartsWith;

namespace {

using Valeurs = std::map<QString, QString>;

// The body of a 409 reply: the identifier fits two companies, and the caller has to name one.
const Json deuxSocietes = {{"message", "Plusieurs societes"},
                           {"code", "societe_a_choisir"},
                           {"societes", {{{"code", "A"}, {"nom", "Alpha"}}, {{"code", "B"}, {"nom", "Beta"}}}}};

QByteArray lireFichier(const QString &chemin)
{
    // A file that cannot be opened reads as empty, so a test that must tell an absent file from an
    // empty one checks its existence as well.
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

void ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    // A failed ASSERT leaves this helper only; the calling test goes on and is marked as failed.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(octets);
}

// The login body for the identifier "awa" and the password " Secret ".
Json corpsLogin(std::optional<const char *> code)
{
    // The code is left out when there is none, not sent as null. The identifier is expected
    // trimmed, while the password keeps its spaces.
    Json corps = Json::object();
    if (code)
        corps["code_societe"] = *code;
    corps["identifiant"] = "awa";
    corps["password"] = " Secret ";
    corps["appareil_uuid"] = "appareil-1";
    corps["appareil_nom"] = "Windows CAISSE-1";
    corps["plateforme"] = "android";
    corps["version_app"] = "2.4.1";
    return corps;
}

std::vector<Json> corpsDe(const std::vector<RequeteRecue> &requetes)
{
    // Keeps the order of the requests given, so comparing the result checks their number and
    // sequence as well as their content.
    std::vector<Json> corps;
    for (const auto &requete : requetes)
        corps.push_back(requete.json());
    return corps;
}

// A fingerprint reader with one fixed answer, used both for its presence and for the recognition;
// a co_return without a wait makes it answer at once.
class BiometrieEssai : public Biometrie
{
public:
    explicit BiometrieEssai(bool reponse) : _reponse(reponse) {}
    QCoro::Task<bool> disponible() override { co_return _reponse; }
    QCoro::Task<bool> authentifier() override { co_return _reponse; }

private:
    bool _reponse;
};

// A device as a sign-in finds it: its identifier and database key known, the
// server address read.
SessionController &pretAConnecter(BancSession &banc, BancSession::Reglages reglages = {})
{
    // Both values must be in the store before the controller is created. The uuid is the
    // "appareil-1" that the expected bodies contain, and the key is the one the temporary
    // databases use.
    banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")] = QStringLiteral("appareil-1");
    banc.appareil.store.valeurs[QStringLiteral("db_key_hex")] = AppTemporaire::cle();
    auto &controleur = banc.creer(std::move(reglages));
    attendre(controleur.initialiser());
    // The result is not checked: the wait only lets the start's background request go out, so that
    // it does not overlap with the operation under test.
    BancSession::attendreQue([&] { return !banc.requetesVers(QStringLiteral("/mobile/version")).empty(); });
    return controleur;
}

} // namespace

// Runs the sign-in with and without a company code, and checks which company is chosen, what is
// stored and which database opens. A 409 is answered by a second login when the device's stored
// code is among the companies offered; otherwise the choice goes back to the caller.
TEST(SessionConnexion, laConnexionChoisitLaSocieteEtOuvreSaBase)
{
    struct Cas
    {
        const char *nom;
        // The code typed by the user, which is separate from the one the device has stored from an
        // earlier session.
        std::optional<QString> code;
        std::optional<QString> codeStocke;
        // Given to the server in this order: the first login gets the first reply, a repeated
        // login the second.
        std::vector<ReponseEssai> reponses;
        // The login bodies expected, in order; their number also fixes how many attempts are made.
        std::vector<Json> corps;
        // The company signed in to, or none when the sign-in fails.
        std::optional<QString> societe;
        EtatApp etat = EtatApp::chargement;
        // The companies offered to the user; left empty when no choice is asked for.
        std::vector<SocieteChoix> choix{};
        // Runs before the controller exists, so a database made here is already on the disk when
        // the controller starts.
        std::function<void(BancSession &)> preparer = [](BancSession &) {};
    };
    const std::vector<SocieteChoix> lesDeux = {{QStringLiteral("A"), QStringLiteral("Alpha")},
                                               {QStringLiteral("B"), QStringLiteral("Beta")}};
    // With "B" stored, the first login carries no code and gets the 409; "B" is in the list, so a
    // second login carries code_societe "B" and succeeds. With "Z" stored, or nothing, there is
    // one login and both companies are offered.
    const Cas cas[] = {
        {"une seule société, sans code", std::nullopt, std::nullopt,
         {ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC")))}, {corpsLogin(std::nullopt)},
         QStringLiteral("SOC")},
        {"code donné, rogné", QStringLiteral("  SOC "), std::nullopt,
         {ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC")))}, {corpsLogin("SOC")}, QStringLiteral("SOC")},
        {"plusieurs sociétés dont celle de l'appareil", std::nullopt, QStringLiteral("B"),
         {ReponseEssai::json(409, deuxSocietes), ReponseEssai::json(200, BancSession::session(QStringLiteral("B")))},
         {corpsLogin(std::nullopt), corpsLogin("B")}, QStringLiteral("B")},
        {"plusieurs sociétés, aucune celle de l'appareil", std::nullopt, QStringLiteral("Z"),
         {ReponseEssai::json(409, deuxSocietes)}, {corpsLogin(std::nullopt)}, std::nullopt, EtatApp::bienvenue, lesDeux},
        {"plusieurs sociétés, aucun code sur l'appareil", std::nullopt, std::nullopt,
         {ReponseEssai::json(409, deuxSocietes)}, {corpsLogin(std::nullopt)}, std::nullopt, EtatApp::bienvenue, lesDeux},
        {"identifiants refusés", std::nullopt, std::nullopt,
         {ReponseEssai::json(422, {{"message", "Refuse"}, {"code", "identifiants_invalides"}})}, {corpsLogin(std::nullopt)},
         std::nullopt, EtatApp::bienvenue},
        {"base de la société déjà chargée : services construits d'abord", std::nullopt, std::nullopt,
         {ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC")))}, {corpsLogin(std::nullopt)},
         QStringLiteral("SOC"), EtatApp::pret, {},
         [](BancSession &b) {
             // The mark of a finished first load sends the sign-in straight to the ready state,
             // where the other successful cases stop at the loading state.
             b.creerBase(QStringLiteral("orvantis_SOC.db"), {{QStringLiteral("societe_code"), QStringLiteral("SOC")},
                                                             {QStringLiteral("premier_chargement_ok"), QStringLiteral("1")}});
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        c.preparer(banc);
        if (c.codeStocke)
            banc.appareil.store.valeurs[QStringLiteral("societe_code")] = *c.codeStocke;
        for (const auto &reponse : c.reponses)
            banc.repondre("POST", QStringLiteral("/auth/login"), reponse);
        auto &controleur = pretAConnecter(banc);

        // Stays unset unless the choice exception is caught, and then compares as an empty list
        // below.
        std::optional<std::vector<SocieteChoix>> offertes;
        try {
            attendre(controleur.connecter(c.code, QStringLiteral(" awa "), QStringLiteral(" Secret ")));
        } catch (const SocieteAChoisirException &erreur) {
            offertes = erreur.societes();
            EXPECT_EQ(erreur.message(), QStringLiteral("Plusieurs sociétés correspondent : choisissez la votre."));
        } catch (const ApiException &erreur) {
            // A server error is accepted only in the cases that expect no company.
            EXPECT_FALSE(c.societe) << erreur.message().toStdString();
        }
        EXPECT_EQ(corpsDe(banc.requetesVers(QStringLiteral("/auth/login"))), c.corps);
        EXPECT_EQ(controleur.etat(), c.etat);
        EXPECT_EQ(offertes.value_or(std::vector<SocieteChoix>()), c.choix);
        // A failed sign-in stores no token and leaves the device's company code there if it was
        // there before.
        if (!c.societe) {
            EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("api_token")), 0u);
            EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("societe_code")), c.codeStocke ? 1u : 0u);
            continue;
        }
        EXPECT_EQ(banc.appareil.store.valeurs.at(QStringLiteral("api_token")), QStringLiteral("jeton-1"));
        EXPECT_EQ(banc.appareil.store.valeurs.at(QStringLiteral("societe_code")), *c.societe);
        // The pointer names the company's file without its code.
        EXPECT_FALSE(lireFichier(banc.chemin(QStringLiteral("base_courante.txt"))).contains(c.societe->toUtf8()));
        AppDatabase *base = controleur.db();
        // Fatal, because the lines below read through this pointer.
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->lireEtat(QStringLiteral("societe_code")), *c.societe);
        EXPECT_EQ(base->lireEtat(QStringLiteral("utilisateur_uuid")), QStringLiteral("u-1"));
        EXPECT_EQ(base->lireEtat(QStringLiteral("utilisateur_nom")), QStringLiteral("Awa Kone"));
        EXPECT_EQ(controleur.societeNom(), QStringLiteral("Boutique Awa"));
        // The synchronisation starts with the sign-in only when the base was already loaded;
        // otherwise it has to wait for the first load.
        EXPECT_EQ(banc.synchro.demarrages, c.etat == EtatApp::pret ? 1 : 0);
        EXPECT_TRUE(QFile::exists(banc.chemin(banc.nomFichier(*c.societe))));
    }
}

// A 200 is not enough: without a token, or with a company that is not an object, the sign-in fails
// before anything is stored or opened.
TEST(SessionConnexion, uneReponseSansJetonOuSansSocieteEstRefusee)
{
    // The first body has a company and no token; the second has a token, but its "societe" is a
    // plain string instead of an object with a code.
    for (const Json &reponse : {Json{{"societe", {{"code", "SOC"}}}}, Json{{"token", "jeton-1"}, {"societe", "SOC"}}}) {
        SCOPED_TRACE(reponse.dump());
        BancSession banc;
        banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(200, reponse));
        auto &controleur = pretAConnecter(banc);
        try {
            attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
            // Reached only when no exception came, which is a failure here.
            ADD_FAILURE();
        } catch (const ApiException &erreur) {
            EXPECT_EQ(messageUtilisateur(erreur), QStringLiteral("Réponse du serveur invalide."));
        }
        EXPECT_EQ(controleur.db(), nullptr);
        EXPECT_TRUE(banc.appareil.store.valeurs.count(QStringLiteral("api_token")) == 0);
    }
}

// After a sign-out the database stays open. The next sign-in may go on using that object only if
// it is already the chosen company's file; otherwise it opens that company's file, or first takes
// over the single file when this company owns it.
TEST(SessionConnexion, laBaseOuverteNeSertQueSiElleEstLeFichierQueNommeLePointeur)
{
    struct Cas
    {
        const char *nom;
        // The database open before the sign-in, and whether the pointer names it;
        // a company's file is made under the earlier layout's name, which the
        // start moves to the company's own.
        QString fichierAvant;
        // The bytes put in the pointer file, or none to leave that file absent.
        std::optional<QByteArray> pointeur;
        // The company code written inside the database, which decides whose it is; none makes a
        // database without an owner.
        std::optional<QString> proprietaire;
        QString societe;
        // The file that holds the session afterwards, and whether the open object served again.
        QString fichierApres;
        // True only where the open database already is the company's own file.
        bool memeObjet;
    };
    const Cas cas[] = {
        {"même société : la base sert encore", QStringLiteral("orvantis_SOC.db"), "SOC", QStringLiteral("SOC"),
         QStringLiteral("SOC"), QStringLiteral("orvantis_SOC.db"), true},
        {"autre société : son propre fichier", QStringLiteral("orvantis_SOC.db"), "SOC", QStringLiteral("SOC"),
         QStringLiteral("AUTRE"), QStringLiteral("orvantis_AUTRE.db"), false},
        {"base unique sans société : le fichier de la société", QStringLiteral("orvantis.db"), std::nullopt, std::nullopt,
         QStringLiteral("C"), QStringLiteral("orvantis_C.db"), false},
        {"base unique de cette société : adoptée puis rouverte", QStringLiteral("orvantis.db"), std::nullopt,
         QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("orvantis_C.db"), false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.connecte();
        Valeurs etats = {{QStringLiteral("curseur"), QStringLiteral("7")}};
        if (c.proprietaire)
            etats[QStringLiteral("societe_code")] = *c.proprietaire;
        banc.creerBase(c.fichierAvant, etats);
        if (c.pointeur)
            ecrireFichier(banc.chemin(QStringLiteral("base_courante.txt")), *c.pointeur);
        banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(200, BancSession::session(c.societe)));
        // Turns a name of the earlier layout into the present one: for "orvantis_SOC.db", mid(9)
        // leaves "SOC.db" and chopped(3) leaves "SOC", which nomFichier() turns into a file name.
        // "orvantis.db" carries no company and stays as it is.
        const auto nom = [&banc](const QString &ancien) {
            return ancien == QStringLiteral("orvantis.db") ? ancien : banc.nomFichier(ancien.mid(9).chopped(3));
        };
        const QString fichierAvant = nom(c.fichierAvant);
        const QString fichierApres = nom(c.fichierApres);
        auto &controleur = banc.controleur();
        attendre(controleur.initialiser());
        // Ends the session but leaves the database open, the state the next sign-in has to deal
        // with.
        attendre(controleur.deconnecter());
        AppDatabase *avant = controleur.db();
        ASSERT_NE(avant, nullptr);
        // Committed just before, so still in the open file's log only.
        avant->ecrireEtat(QStringLiteral("avant_connexion"), QStringLiteral("1"));

        attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
        EXPECT_EQ(controleur.etat(), EtatApp::chargement);
        // Only equality is checked: a new object can be given the address of a destroyed one, so a
        // different address could not be demanded in the other cases.
        if (c.memeObjet) {
            EXPECT_EQ(controleur.db(), avant);
        }
        EXPECT_EQ(controleur.db()->lireEtat(QStringLiteral("societe_code")), c.societe);
        // Opened a second time by name, to show that the code is in the expected file and not just
        // in the object the controller holds.
        EXPECT_EQ(banc.ouvrir(fichierApres)->lireEtat(QStringLiteral("societe_code")), c.societe);
        EXPECT_EQ(std::get<QString>(
                      controleur.db()->requeteSql(QStringLiteral("PRAGMA journal_mode")).at(0).valeurs().at(0)),
                  QStringLiteral("wal"));
        // True in the last case only: the owner "C" is the company signing in, and "orvantis.db"
        // differs from its own file. In the first case the owner matches too, but the file is
        // already the right one.
        const bool adoptee = c.proprietaire == c.societe && fichierAvant != fichierApres;
        const QString fichierEcrit = adoptee ? fichierApres : fichierAvant;
        // The value written just before the sign-in must survive: in the renamed file after an
        // adoption, in the former file otherwise. Moving the database without its log would lose
        // it.
        EXPECT_EQ(banc.ouvrir(fichierEcrit)->lireEtat(QStringLiteral("avant_connexion")), QStringLiteral("1"));
        if (adoptee) {
            // An adoption is a move, so neither the old file nor its two companion files may stay
            // behind.
            EXPECT_FALSE(QFile::exists(banc.chemin(fichierAvant)));
            EXPECT_FALSE(QFile::exists(banc.chemin(fichierAvant + QStringLiteral("-wal"))));
            EXPECT_FALSE(QFile::exists(banc.chemin(fichierAvant + QStringLiteral("-shm"))));
        }
        // A file that was not adopted keeps its owner, or its lack of one; the sign-in must not
        // write the new company into it.
        if (fichierAvant != fichierApres && QFile::exists(banc.chemin(fichierAvant))) {
            EXPECT_EQ(banc.ouvrir(fichierAvant)->lireEtat(QStringLiteral("societe_code")), c.proprietaire);
        }
    }
}

// The server answers with company "AB", whose file already belongs to "A.B". The sign-in must be
// refused, and the pointer, the store, the state and the open database must be as they were before
// it.
TEST(SessionConnexion, uneSocieteDifferenteRemetLePointeurEtNeStockeRien)
{
    struct Cas
    {
        const char *nom;
        // None leaves the pointer file out, and the refused sign-in must not create one.
        std::optional<QByteArray> pointeur;
        // The session of company "XYZ" is open, signed out, on its own file
        // or on "orvantis.db" (closed before the company is chosen, then
        // opened again).
        bool baseOuverte = false;
        // Used only when baseOuverte is set.
        QString fichierOuvert = QStringLiteral("orvantis_XYZ.db");
    };
    const Cas cas[] = {
        {"sans pointeur", std::nullopt},
        {"pointeur d'une société sans base", "XYZ"},
        {"base d'une autre société ouverte", "XYZ", true},
        {"base unique d'une autre société ouverte", std::nullopt, true, QStringLiteral("orvantis.db")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        // "A.B" and "AB" share one file name.
        banc.creerBase(QStringLiteral("orvantis_AB.db"), {{QStringLiteral("societe_code"), QStringLiteral("A.B")}});
        if (c.pointeur)
            ecrireFichier(banc.chemin(QStringLiteral("base_courante.txt")), *c.pointeur);
        // The bench is signed in as "XYZ" and given that company's database before the controller
        // starts, so that the start opens it.
        if (c.baseOuverte) {
            banc.connecte(QStringLiteral("XYZ"));
            banc.creerBase(c.fichierOuvert, {{QStringLiteral("societe_code"), QStringLiteral("XYZ")}});
        }
        banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(200, BancSession::session(QStringLiteral("AB"))));
        auto &controleur = pretAConnecter(banc);
        // The start found a signed-in session; signing out leaves its database open, as the case
        // needs.
        if (c.baseOuverte)
            attendre(controleur.deconnecter());
        // Taken after the start and the sign-out, so that only the changes made by the refused
        // sign-in can show.
        const auto secretsAvant = banc.appareil.store.valeurs;
        const EtatApp etatAvant = controleur.etat();
        AppDatabase *baseAvant = controleur.db();
        // The start has moved the earlier layout's pointer to the company's digest by now.
        const QString pointeur = banc.chemin(QStringLiteral("base_courante.txt"));
        // Keeps an absent pointer apart from an empty one, which lireFichier() alone cannot do.
        const std::optional<QByteArray> pointeurAvant =
            QFile::exists(pointeur) ? std::optional(lireFichier(pointeur)) : std::nullopt;
        EXPECT_EQ(pointeurAvant.has_value(), c.pointeur.has_value());
        // Fatal, because the comparisons below rely on the case having the open or closed database
        // it describes.
        ASSERT_EQ(baseAvant != nullptr, c.baseOuverte);

        try {
            attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
            ADD_FAILURE();
        } catch (const SocieteDifferenteException &erreur) {
            // The exception names the owner written in the file, "A.B", and not the "AB" of the
            // server's answer.
            EXPECT_EQ(erreur.codeSociete(), QStringLiteral("A.B"));
            EXPECT_THAT(messageUtilisateur(erreur).toStdString(),
                        StartsWith("Cet appareil contient déjà les données d'une autre société (A.B)."));
        }
        EXPECT_EQ(QFile::exists(pointeur), pointeurAvant.has_value());
        EXPECT_EQ(lireFichier(pointeur), pointeurAvant.value_or(QByteArray()));
        // Compares the whole store, so a token, a company code or any other value left behind
        // makes it fail.
        EXPECT_EQ(banc.appareil.store.valeurs, secretsAvant);
        EXPECT_EQ(controleur.etat(), etatAvant);
        ASSERT_EQ(controleur.db() != nullptr, c.baseOuverte);
        if (c.baseOuverte) {
            // "orvantis.db" is closed and opened again on the way, so its object may differ; a
            // company's own file must still be the same object.
            if (c.fichierOuvert != QStringLiteral("orvantis.db")) {
                EXPECT_EQ(controleur.db(), baseAvant);
            }
            // Whichever object serves now, it must be on the database of "XYZ" again.
            EXPECT_EQ(controleur.db()->lireEtat(QStringLiteral("societe_code")), QStringLiteral("XYZ"));
            EXPECT_TRUE(QFile::exists(banc.chemin(c.fichierOuvert == QStringLiteral("orvantis.db")
                                                      ? c.fichierOuvert
                                                      : banc.nomFichier(QStringLiteral("XYZ")))));
        }
    }
}

TEST(SessionConnexion, uneBaseIllisibleDonneSonMessageEtLaisseLaReinitialisation)
{
    BancSession banc;
    // 8192 bytes of "x" under the company's file name: the file exists, but cannot be read as a
    // database.
    ecrireFichier(banc.chemin(QStringLiteral("orvantis_SOC.db")), QByteArray(8192, 'x'));
    banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"))));
    auto &controleur = pretAConnecter(banc);
    try {
        attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
        ADD_FAILURE();
    } catch (const BaseIllisibleException &erreur) {
        EXPECT_THAT(messageUtilisateur(erreur).toStdString(),
                    StartsWith("Base illisible (clé incorrecte ou fichier corrompu)"));
        // Besides the message, the controller must offer the reset, which is the way out tried
        // below.
        EXPECT_TRUE(controleur.reinitialisationProposee());
        EXPECT_EQ(controleur.erreur(), erreur.message());
    }
    // The server accepted the sign-in, yet the token is not stored, because the company's database
    // could not be opened.
    EXPECT_EQ(controleur.etat(), EtatApp::erreurBase);
    EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("api_token")), 0u);

    // The reset must work without an open database; it removes the unreadable file and returns to
    // the welcome state.
    attendre(controleur.reinitialiserAppareil());
    EXPECT_EQ(controleur.etat(), EtatApp::bienvenue);
    EXPECT_FALSE(QFile::exists(banc.chemin(QStringLiteral("orvantis_SOC.db"))));
}

// Rights stored on the device belong to the user who was signed in. They stay only when the reply
// names the same user, and must be gone before the new session's synchronisation starts.
TEST(SessionDroits, lesDroitsDuPrecedentUtilisateurNeSontJamaisVisiblesDuSuivant)
{
    struct Cas
    {
        const char *nom;
        Json reponse;
        // The rights left after the second sign-in: 2 when they are kept, 0 when they are cleared.
        size_t droits;
        QString utilisateurApres;
    };
    // Without "user" the reply cannot show that it is the same person, so the rights are cleared,
    // although the stored user stays "u-1".
    Json sansUtilisateur = BancSession::session(QStringLiteral("SOC"));
    sansUtilisateur.erase("user");
    const Cas cas[] = {
        {"un autre utilisateur", BancSession::session(QStringLiteral("SOC"), QStringLiteral("Boutique Awa"), QStringLiteral("u-2")),
         0, QStringLiteral("u-2")},
        {"le même utilisateur", BancSession::session(QStringLiteral("SOC")), 2, QStringLiteral("u-1")},
        {"une réponse qui ne dit pas qui", sansUtilisateur, 0, QStringLiteral("u-1")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(200, c.reponse));
        banc.pret(QStringLiteral("SOC"), {{QStringLiteral("groupe_systeme"), QStringLiteral("1")},
                                          {QStringLiteral("referentiels_le"), QStringLiteral("2026-03-29T09:59:00.000")},
                                          {QStringLiteral("curseur"), QStringLiteral("9")}});
        auto &controleur = banc.controleur();
        // Valid only until the next sign-in, which may replace the database object; the checks
        // after it ask the controller again.
        AppDatabase &avant = *controleur.db();
        avant.inserer(avant.droitsLocaux(), DroitsLocauxCompanion::insert(droits::vente_create));
        avant.inserer(avant.droitsLocaux(), DroitsLocauxCompanion::insert(QStringLiteral("stock.edit")));
        attendre(controleur.deconnecter());

        attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
        ASSERT_EQ(controleur.etat(), EtatApp::pret);
        // Counted by the synchronisation as the new session starts.
        ASSERT_EQ(banc.synchro.droitsAuDemarrage.size(), 2u);
        // Entry 0 belongs to the session the bench began with and entry 1 to the new sign-in. It
        // shows that the rights were already sorted out when the synchronisation started, not just
        // by the end of the test.
        EXPECT_EQ(banc.synchro.droitsAuDemarrage[1], c.droits);
        // The single-company file was adopted under the company's name and opened again.
        AppDatabase &base = *controleur.db();
        EXPECT_EQ(base.selectionner(base.droitsLocaux()).size(), c.droits);
        // The group mark and the date of the reference data share the fate of the rights. The
        // cursor below stays "9" in each case, since it does not depend on who is signed in.
        const bool gardes = c.droits > 0;
        EXPECT_EQ(base.lireEtat(QStringLiteral("groupe_systeme")).has_value(), gardes);
        EXPECT_EQ(base.lireEtat(QStringLiteral("referentiels_le")).has_value(), gardes);
        EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), QStringLiteral("9"));
        EXPECT_EQ(base.lireEtat(QStringLiteral("utilisateur_uuid")), c.utilisateurApres);
    }
}

// Follows the first load from its launch to its end, for a success and three failures. A cut
// network and a refused token are reported through the controller's error, while an unreadable
// answer also throws.
TEST(SessionChargement, lePremierChargementMeneAPretOuGardeSonErreur)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai referentiels;
        EtatApp etat;
        std::optional<QString> erreur;
        // Whether the launch itself throws, besides leaving its message in the controller.
        bool echoue = false;
    };
    // A cut network or an unreadable answer stays in the loading state, so the load can be tried
    // again; a 401 goes back to the welcome state.
    const Cas cas[] = {
        {"réussi", ReponseEssai::json(200, {{"societe", {{"code", "SOC"}, {"nom", "Nom du serveur"}}}}), EtatApp::pret,
         std::nullopt},
        {"réseau coupé", ReponseEssai{.couper = true}, EtatApp::chargement,
         QStringLiteral("Serveur injoignable. Vérifiez la connexion Internet de cet ordinateur.")},
        {"jeton refusé", ReponseEssai::json(401, {{"message", "Jeton expire"}}), EtatApp::bienvenue,
         QStringLiteral("Jeton expire")},
        {"réponse que le chargement ne sait pas lire : l'erreur laisse réessayer",
         ReponseEssai::json(200, {{"societe", 5}}), EtatApp::chargement,
         QStringLiteral("Une erreur inattendue est survenue."), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.connecte();
        banc.repondre("GET", QStringLiteral("/sync/referentiels"), c.referentiels);
        auto &controleur = banc.controleur();
        attendre(controleur.initialiser());
        ASSERT_EQ(controleur.etat(), EtatApp::chargement);
        std::vector<bool> enCours;
        // Notes at each change signal whether the load is running, to check how the signals frame
        // it.
        QObject::connect(&controleur, &SessionController::change, [&] { enCours.push_back(controleur.chargementEnCours()); });

        if (c.echoue) {
            EXPECT_ANY_THROW(attendre(controleur.lancerChargement()));
        } else {
            EXPECT_NO_THROW(attendre(controleur.lancerChargement()));
        }
        EXPECT_EQ(controleur.etat(), c.etat);
        EXPECT_EQ(controleur.erreur(), c.erreur);
        EXPECT_FALSE(controleur.chargementEnCours());
        ASSERT_FALSE(enCours.empty());
        // The first signal comes once the load counts as running, the last once it no longer does,
        // even after a failure; a page that follows the signals is not left showing a load.
        EXPECT_TRUE(enCours.front());
        EXPECT_FALSE(enCours.back());
        // The progress stays readable after a failure too, and is dereferenced for its final value
        // in the successful case.
        ASSERT_TRUE(controleur.progression());
        EXPECT_EQ(banc.synchro.demarrages, c.etat == EtatApp::pret ? 1 : 0);
        // Only the refused token is removed; after the other failures it stays, so that a new
        // attempt needs no new sign-in.
        EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("api_token")), c.etat == EtatApp::bienvenue ? 0u : 1u);
        const auto requetes = banc.requetesVers(QStringLiteral("/sync/referentiels"));
        ASSERT_FALSE(requetes.empty());
        // The request must carry the token and the company code, both read from the device.
        EXPECT_EQ(requetes[0].entete("Authorization"), "Bearer jeton-1");
        EXPECT_EQ(requetes[0].entete("X-Code-Societe"), "SOC");
        if (c.etat == EtatApp::pret) {
            // The name in the loaded data is the one shown afterwards.
            EXPECT_EQ(controleur.societeNom(), QStringLiteral("Nom du serveur"));
            EXPECT_EQ(controleur.progression(), (Progression{QStringLiteral("termine"), 1}));
        }
    }
}

TEST(SessionChargement, unSecondLancementPendantLePremierNeFaitRien)
{
    BancSession banc;
    banc.connecte();
    auto reponse = ReponseEssai::json(200, {{"societe", {{"code", "SOC"}, {"nom", "Boutique Awa"}}}});
    // Keeps the first load waiting while the second is launched; with an immediate answer the two
    // might not overlap.
    reponse.delai = std::chrono::milliseconds(200);
    banc.repondre("GET", QStringLiteral("/sync/referentiels"), reponse);
    auto &controleur = banc.controleur();
    attendre(controleur.initialiser());

    auto premier = controleur.lancerChargement();
    EXPECT_TRUE(controleur.chargementEnCours());
    // Ends without an exception and without a second request, so a page may launch the load twice
    // without harm.
    attendre(controleur.lancerChargement());
    attendre(std::move(premier));
    EXPECT_EQ(controleur.etat(), EtatApp::pret);
    EXPECT_EQ(banc.synchro.chargements, 1);
    EXPECT_EQ(banc.requetesVers(QStringLiteral("/sync/referentiels")).size(), 1u);
}

// Follows one registration from request to verified code, checking the bodies sent and that
// resending or verifying is possible only while a request is pending.
TEST(SessionInscription, lesCorpsDeLInscriptionDuRenvoiEtDeLaVerification)
{
    BancSession banc;
    banc.repondre("POST", QStringLiteral("/inscription"), ReponseEssai::json(201, {{"envoye", true}}));
    banc.repondre("POST", QStringLiteral("/inscription/verifier"),
                  ReponseEssai::json(200, BancSession::session(QStringLiteral("NOUV"))));
    auto &controleur = pretAConnecter(banc);

    // Nothing has been asked for yet, so there is neither a code to verify nor a request to send
    // again.
    EXPECT_THAT([&] { attendre(controleur.verifierCode(QStringLiteral("1"))); }, LeveCode("aucune_inscription"));
    EXPECT_THAT([&] { attendre(controleur.renvoyerCode()); }, LeveCode("aucune_inscription"));

    // Reset so that the check below counts the notification of the registration request alone,
    // without those of the start.
    banc.notifications = 0;
    attendre(controleur.demanderInscription(QStringLiteral(" Boutique Awa "), QStringLiteral("Awa Kone"),
                                            QStringLiteral("awa@exemple.test"), QStringLiteral("+225 01"),
                                            QStringLiteral(" motdepasse "), QStringLiteral("XOF")));
    EXPECT_EQ(banc.notifications, 1);
    attendre(controleur.renvoyerCode());
    // The resend must repeat the whole body, request uuid included, which is why the same value is
    // expected twice. The company name and the password keep their outer spaces.
    const Json attendu = {{"demande_uuid", "demande-1"},
                          {"nom_societe", " Boutique Awa "},
                          {"nom_responsable", "Awa Kone"},
                          {"email", "awa@exemple.test"},
                          {"telephone", "+225 01"},
                          {"password", " motdepasse "},
                          {"devise", "XOF"},
                          {"appareil_uuid", "appareil-1"},
                          {"appareil_nom", "Windows CAISSE-1"},
                          {"plateforme", "android"}};
    EXPECT_EQ(corpsDe(banc.requetesVers(QStringLiteral("/inscription"))), (std::vector<Json>{attendu, attendu}));

    // The code is trimmed, " 123456 " being sent as "123456", and goes with the uuid of the
    // pending request.
    attendre(controleur.verifierCode(QStringLiteral(" 123456 ")));
    EXPECT_EQ(corpsDe(banc.requetesVers(QStringLiteral("/inscription/verifier"))),
              (std::vector<Json>{{{"demande_uuid", "demande-1"}, {"code", "123456"}}}));
    // A verified code signs the user in just as a login does: the new company's code is stored and
    // its first load is due.
    EXPECT_EQ(controleur.etat(), EtatApp::chargement);
    EXPECT_EQ(banc.appareil.store.valeurs.at(QStringLiteral("societe_code")), QStringLiteral("NOUV"));
    // The registration is over, so there is no pending request left to resend.
    EXPECT_THAT([&] { attendre(controleur.renvoyerCode()); }, LeveCode("aucune_inscription"));
}

// A registration that failed is sent a second time, and the uuid it then carries is compared. A
// refusal of the request itself calls for a new uuid; a failure that says nothing final about it
// must reuse the old one, so that the server can recognise the same request.
TEST(SessionInscription, seulUnRefusDeLaDemandeElleMemeOublieSonIdentifiant)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai refus;
        // The uuid of the second request: "demande-1" when it is kept, "demande-2" when a new one
        // is made.
        const char *suivante;
    };
    // The status alone does not decide: a 400 "trop_tot" keeps the uuid, as do 429, 503 and a cut
    // connection, while 422 and the 409 for a used e-mail drop it.
    const Cas cas[] = {
        {"422 : la demande est refusée", ReponseEssai::json(422, {{"message", "E-mail invalide"}}), "demande-2"},
        {"409 e-mail déjà utilisé", ReponseEssai::json(409, {{"code", "email_deja_utilise"}}), "demande-2"},
        {"trop tôt", ReponseEssai::json(400, {{"code", "trop_tot"}}), "demande-1"},
        {"429", ReponseEssai::json(429, {{"message", "Trop"}}), "demande-1"},
        {"503", ReponseEssai::json(503, {{"message", "Maintenance"}}), "demande-1"},
        {"réseau", ReponseEssai{.couper = true}, "demande-1"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.repondre("POST", QStringLiteral("/inscription"), c.refus);
        // Serves the second request, the first having used up the refusal.
        banc.repondre("POST", QStringLiteral("/inscription"), ReponseEssai::json(201, Json::object()));
        auto &controleur = pretAConnecter(banc);
        const auto demander = [&] {
            attendre(controleur.demanderInscription(QStringLiteral("Boutique"), QStringLiteral("Awa"),
                                                    QStringLiteral("awa@exemple.test"), QStringLiteral("01"),
                                                    QStringLiteral("motdepasse"), QStringLiteral("XOF")));
        };
        EXPECT_THROW(demander(), ApiException);
        // Even when the uuid is kept for another try, the failed request does not count as pending
        // and cannot be resent.
        EXPECT_THAT([&] { attendre(controleur.renvoyerCode()); }, LeveCode("aucune_inscription"));
        demander();
        const auto requetes = banc.requetesVers(QStringLiteral("/inscription"));
        // Two requests in all: the resend refused in between sent nothing.
        ASSERT_EQ(requetes.size(), 2u);
        EXPECT_EQ(requetes.front().json()["demande_uuid"], "demande-1");
        EXPECT_EQ(requetes.back().json()["demande_uuid"], c.suivante);
    }
}

TEST(SessionMotDePasse, lesCorpsDuMotDePasseOublieEtDeSaReinitialisation)
{
    BancSession banc;
    banc.repondre("POST", QStringLiteral("/auth/mot-de-passe-oublie"), ReponseEssai::json(200, Json::object()));
    banc.repondre("POST", QStringLiteral("/auth/mot-de-passe-reinitialiser"), ReponseEssai::json(200, Json::object()));
    // Puts a session on the device, so that the lack of an Authorization header below is a choice
    // of these two calls and not the result of having no token.
    banc.connecte();
    auto &controleur = pretAConnecter(banc);

    attendre(controleur.demanderReinitialisation(QStringLiteral(" awa ")));
    // The arguments are the code, the identifier and the new password. The first two are sent
    // trimmed, "4321" and "awa"; the password keeps its spaces, " neuf ".
    attendre(controleur.reinitialiserMotDePasse(QStringLiteral(" 4321 "), QStringLiteral(" awa "), QStringLiteral(" neuf ")));
    const auto oublie = banc.requetesVers(QStringLiteral("/auth/mot-de-passe-oublie"));
    const auto reinitialise = banc.requetesVers(QStringLiteral("/auth/mot-de-passe-reinitialiser"));
    EXPECT_EQ(corpsDe(oublie), (std::vector<Json>{{{"identifiant", "awa"}}}));
    EXPECT_EQ(corpsDe(reinitialise), (std::vector<Json>{{{"identifiant", "awa"}, {"code", "4321"}, {"nouveau", " neuf "}}}));
    // A user who has forgotten the password has to be able to make both calls without being signed
    // in.
    for (const auto &requete : {oublie.at(0), reinitialise.at(0)})
        EXPECT_FALSE(requete.aEntete("Authorization"));
}

// Each account call goes out twice, with the stored token changed in between, to show that a new
// client reads the store again instead of keeping the first token.
TEST(SessionCompte, lesOperationsDuCompteLisentJetonEtSocieteAChaqueClient)
{
    struct Cas
    {
        const char *nom;
        const char *methode;
        QString chemin;
        std::function<QCoro::Task<Json>(ApiOrvantis &)> appeler;
        // Null, from the empty braces of the GET case, means that the body is not compared.
        Json corps;
    };
    const Cas cas[] = {
        {"mot de passe", "POST", QStringLiteral("/compte/mot-de-passe"),
         [](ApiOrvantis &api) { return api.changerMotDePasse(QStringLiteral("ancien"), QStringLiteral("nouveau1")); },
         {{"actuel", "ancien"}, {"nouveau", "nouveau1"}}},
        {"identifiant", "POST", QStringLiteral("/compte/identifiant"),
         [](ApiOrvantis &api) { return api.changerIdentifiant(QStringLiteral("awa2"), QStringLiteral("secret")); },
         {{"mot_de_passe", "secret"}, {"identifiant", "awa2"}}},
        {"ticket", "POST", QStringLiteral("/support/tickets"),
         [](ApiOrvantis &api) {
             // "t-1", the last argument, is sent as the ticket's uuid; the version in the expected
             // body is not an argument and has to be added by the client.
             return api.creerTicketSupport(QStringLiteral("caisse"), QStringLiteral("Tiroir"), QStringLiteral("Bloque"),
                                           QStringLiteral("t-1"));
         },
         {{"uuid", "t-1"}, {"categorie", "caisse"}, {"sujet", "Tiroir"}, {"message", "Bloque"}, {"version_app", "2.4.1"}}},
        {"liste des tickets", "GET", QStringLiteral("/support/tickets"), [](ApiOrvantis &api) { return api.ticketsSupport(); },
         {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.repondre(c.methode, c.chemin, ReponseEssai::json(200, {{"ok", true}}));
        banc.connecte();
        auto &controleur = pretAConnecter(banc);
        // The token is written directly into the store, without a new sign-in, so the controller
        // hears nothing of the change.
        for (const char *jeton : {"jeton-1", "jeton-2"}) {
            banc.appareil.store.valeurs[QStringLiteral("api_token")] = QString::fromLatin1(jeton);
            const auto api = attendre(controleur.apiConnectee());
            EXPECT_EQ(attendre(c.appeler(*api)), Json({{"ok", true}}));
        }
        const auto requetes = banc.requetesVers(c.chemin);
        ASSERT_EQ(requetes.size(), 2u);
        EXPECT_EQ(requetes[0].entete("Authorization"), "Bearer jeton-1");
        EXPECT_EQ(requetes[1].entete("Authorization"), "Bearer jeton-2");
        EXPECT_EQ(requetes[1].entete("X-Code-Societe"), "SOC");
        // The second request's body is compared, which also shows that changing the token does not
        // alter the content.
        if (!c.corps.is_null()) {
            EXPECT_EQ(requetes[1].json(), c.corps);
        }
    }
}

// Without a server address the failure must look like a network error, status 0 and reseau() true,
// so that callers can treat it like an unreachable server.
TEST(SessionCompte, sansAdresseDeServeurAucunClientNEstFait)
{
    BancSession banc;
    // The controller is used without being initialised and with no session on the device.
    auto &controleur = banc.controleur();
    try {
        attendre(controleur.apiConnectee());
        ADD_FAILURE();
    } catch (const ApiException &erreur) {
        EXPECT_EQ(erreur.statut(), 0);
        EXPECT_TRUE(erreur.reseau());
        EXPECT_EQ(erreur.message(), QStringLiteral("Aucun serveur configuré."));
    }
}

// A fingerprint sign-in needs a stored token and a recognised finger before it asks the server.
// The token sent is the stored one; afterwards it is replaced, kept or forgotten according to the
// answer.
TEST(SessionEmpreinte, laConnexionParEmpreinteSuitLeJetonEtLaBiometrie)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> empreinte;
        // False leaves the bench's own biometrics in place, with which the recognition is expected
        // to fail.
        bool reconnue;
        // None means that the sign-in must stop before it reaches the server.
        std::optional<ReponseEssai> reponse;
        // The thrown text, or none for a sign-in.
        std::optional<QString> echec;
        // The fingerprint token stored afterwards.
        std::optional<QString> apres;
    };
    // A normal session reply with a new fingerprint token added, which must take the place of
    // "empreinte-1".
    Json renouvelee = BancSession::session(QStringLiteral("SOC"));
    renouvelee["empreinte_token"] = "empreinte-2";
    // A finger that is not recognised leaves the token for another try. A 401 with
    // "empreinte_invalide" removes it, so that the user is sent back to the password.
    const Cas cas[] = {
        {"non activée", std::nullopt, true, std::nullopt, QStringLiteral("Connexion par empreinte non activée."), std::nullopt},
        {"sans lecteur d'empreinte", QStringLiteral("empreinte-1"), false, std::nullopt,
         QStringLiteral("Empreinte non reconnue."), QStringLiteral("empreinte-1")},
        {"jeton d'empreinte renouvelé", QStringLiteral("empreinte-1"), true, ReponseEssai::json(200, renouvelee),
         std::nullopt, QStringLiteral("empreinte-2")},
        {"jeton d'empreinte gardé", QStringLiteral("empreinte-1"), true,
         ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"))), std::nullopt, QStringLiteral("empreinte-1")},
        {"refusé par le serveur : oublié", QStringLiteral("empreinte-1"), true,
         ReponseEssai::json(401, {{"code", "empreinte_invalide"}}),
         QStringLiteral("Connexion par empreinte expirée : connectez-vous avec votre mot de passe puis réactivez "
                        "l'empreinte."),
         std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        if (c.empreinte)
            banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = *c.empreinte;
        if (c.reponse)
            banc.repondre("POST", QStringLiteral("/auth/login-empreinte"), *c.reponse);
        BancSession::Reglages reglages;
        if (c.reconnue)
            reglages.biometrie = std::make_unique<BiometrieEssai>(true);
        auto &controleur = pretAConnecter(banc, std::move(reglages));

        std::optional<QString> echec;
        try {
            attendre(controleur.connecterParEmpreinte());
        } catch (const std::exception &erreur) {
            echec = messageUtilisateur(erreur);
        }
        EXPECT_EQ(echec, c.echec);
        // Whether the fingerprint counts as activated follows from the stored token being there.
        EXPECT_EQ(attendre(controleur.empreinteActivee()), c.apres.has_value());
        const auto stockee = banc.appareil.store.valeurs.find(QStringLiteral("empreinte_token"));
        // Turns an absent entry into an empty optional, so that a removed token and an unexpected
        // one are both caught by a single comparison.
        EXPECT_EQ(stockee == banc.appareil.store.valeurs.end() ? std::nullopt : std::optional(stockee->second), c.apres);
        EXPECT_EQ(controleur.etat(), c.echec ? EtatApp::bienvenue : EtatApp::chargement);
        const auto requetes = banc.requetesVers(QStringLiteral("/auth/login-empreinte"));
        // Fatal, because the body of the first request is read below.
        ASSERT_EQ(requetes.size(), c.reponse ? 1u : 0u);
        if (c.reponse) {
            // Even in the renewal case the request carries the old token, since "empreinte-2"
            // comes with its answer.
            EXPECT_EQ(requetes[0].json(), Json({{"appareil_uuid", "appareil-1"},
                                                {"appareil_nom", "Windows CAISSE-1"},
                                                {"empreinte_token", "empreinte-1"},
                                                {"plateforme", "android"},
                                                {"version_app", "2.4.1"}}));
        }
    }
}

// Activation needs a reader and a usable token in the server's answer. Deactivation, tested after
// the table, must succeed on the device even if the server fails.
TEST(SessionEmpreinte, activerEtDesactiverLEmpreinte)
{
    struct Cas
    {
        const char *nom;
        bool biometrie;
        ReponseEssai reponse;
        std::optional<QString> echec;
        std::optional<QString> apres;
    };
    // An empty "empreinte_token" counts as an invalid answer: nothing is stored and the
    // fingerprint stays inactive.
    const Cas cas[] = {
        {"sans lecteur", false, ReponseEssai::json(200, {{"empreinte_token", "e-3"}}),
         QStringLiteral("Aucun lecteur d'empreinte sur cet ordinateur : connectez-vous avec votre mot de passe."),
         std::nullopt},
        {"activée", true, ReponseEssai::json(200, {{"empreinte_token", "e-3"}}), std::nullopt, QStringLiteral("e-3")},
        {"réponse sans jeton", true, ReponseEssai::json(200, {{"empreinte_token", ""}}),
         QStringLiteral("Réponse du serveur invalide."), std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSession banc;
        banc.repondre("POST", QStringLiteral("/compte/empreinte"), c.reponse);
        banc.connecte();
        BancSession::Reglages reglages;
        if (c.biometrie)
            reglages.biometrie = std::make_unique<BiometrieEssai>(true);
        auto &controleur = pretAConnecter(banc, std::move(reglages));
        std::optional<QString> echec;
        try {
            attendre(controleur.activerEmpreinte(QStringLiteral("secret")));
        } catch (const std::exception &erreur) {
            echec = messageUtilisateur(erreur);
        }
        EXPECT_EQ(echec, c.echec);
        EXPECT_EQ(attendre(controleur.empreinteActivee()), c.apres.has_value());
        const auto requetes = banc.requetesVers(QStringLiteral("/compte/empreinte"));
        // With a reader, the password goes to the server under the current session's token, even
        // when the answer then proves unusable.
        if (c.biometrie) {
            ASSERT_EQ(requetes.size(), 1u);
            EXPECT_EQ(requetes[0].json(), Json({{"mot_de_passe", "secret"}}));
            EXPECT_EQ(requetes[0].entete("Authorization"), "Bearer jeton-1");
        }
    }

    BancSession banc;
    // The server answers 500 on purpose: the call must still end without an exception and remove
    // the token from the device.
    banc.repondre("POST", QStringLiteral("/compte/empreinte/desactiver"), ReponseEssai::json(500, {{"message", "panne"}}));
    banc.connecte();
    banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("e-3");
    auto &controleur = pretAConnecter(banc);
    // Reset after the start, so that exactly one notification can be asked of the deactivation.
    banc.notifications = 0;
    attendre(controleur.desactiverEmpreinte());
    EXPECT_FALSE(attendre(controleur.empreinteActivee()));
    EXPECT_EQ(banc.notifications, 1);
    const auto requetes = banc.requetesVers(QStringLiteral("/compte/empreinte/desactiver"));
    ASSERT_EQ(requetes.size(), 1u);
    // The body is an empty object; the token to be dropped is not sent in it.
    EXPECT_EQ(requetes[0].json(), Json::object());
}
