/*
 * Builds a session controller around the bench's own folder, server, secret store and clock, and
 * prepares the state it starts from. Stored secrets and database files have to be in place before
 * the controller is initialised, which is the order pret() follows. Database files are written and
 * read back through separate connections under the shared test key.
 */
#include "tests/support/banc_session.h"

#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

Json BancSession::session(const QString &code, const QString &nom, const QString &utilisateur, const QString &jeton)
{
    return {{"token", jeton.toStdString()},
            {"societe", {{"code", code.toStdString()}, {"nom", nom.toStdString()}}},
            {"user", {{"uuid", utilisateur.toStdString()}, {"nom", "Awa Kone"}}}};
}

bool BancSession::attendreQue(const std::function<bool()> &condition, std::chrono::milliseconds delai)
{
    return static_cast<bool>(::attendreQue(condition, "la condition", delai));
}

BancSession::BancSession() = default;
BancSession::~BancSession() = default;

// Calling it again replaces the controller: the new one is built before the old one is destroyed,
// so references to the old one become invalid. The folder, secrets and notification count carry
// over.
SessionController &BancSession::creer(Reglages reglages)
{
    auto preferences = std::make_shared<QSettings>(chemin(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    _controleur = std::make_unique<SessionController>(SessionController::Dependances{
        .config = ApiConfig(ServerConfigService(std::move(preferences)), serveur.adresse(), reglages.adresseFixee),
        .secrets = appareil.secrets,
        .synchronisation = synchro,
        .appareilNom = QStringLiteral("Windows CAISSE-1"),
        .versionApp = QStringLiteral("2.4.1"),
        .dossierBases = dossier.path(),
        .plateforme = QStringLiteral("windows"),
        .horloge = [this] { return maintenant; },
        .nouvelUuid = [n = 0]() mutable { return QStringLiteral("demande-%1").arg(++n); },
        .fabriqueApi =
            [delai = reglages.delaiMax](const QString &adresse, OptionsApi options) {
                // Replaces whatever time-out the controller asked for, so that a test can shorten
                // the wait.
                options.delaiMax = delai;
                return SessionController::nouvelleApi(adresse, std::move(options));
            },
        .biometrie = std::move(reglages.biometrie),
        .installeur = std::move(reglages.installeur),
    });
    // Connected after construction, so a change signalled by the constructor itself is not
    // counted.
    QObject::connect(_controleur.get(), &SessionController::change, [this] { ++notifications; });
    return *_controleur;
}

SessionController &BancSession::controleur()
{
    return _controleur ? *_controleur : creer({});
}

QString BancSession::chemin(const QString &nom) const
{
    return QDir(dossier.path()).filePath(nom);
}

QString BancSession::nomFichier(const QString &codeSociete) const
{
    // The key is looked up at each call, so the name can change once a key is stored.
    const auto cle = appareil.store.valeurs.find(QStringLiteral("db_key_hex"));
    const QString cleHex = cle != appareil.store.valeurs.end() ? cle->second : AppTemporaire::cle();
    return QFileInfo(OuvertureBase(dossier.path()).fichierDeSociete(codeSociete, cleHex)).fileName();
}

// When a company name is given, the states must include "societe_code", or at() throws. The
// connection closes on return, before a controller opens the file.
void BancSession::creerBase(const QString &nom, const std::map<QString, QString> &etats,
                            const std::optional<QString> &nomSociete)
{
    const auto base = ouvrir(nom);
    for (const auto &[cle, valeur] : etats)
        base->ecrireEtat(cle, valeur);
    if (nomSociete) {
        base->inserer(base->societesLocales(),
                      SocietesLocalesCompanion::insert(etats.at(QStringLiteral("societe_code")), *nomSociete));
    }
}

std::unique_ptr<AppDatabase> BancSession::ouvrir(const QString &nom) const
{
    return ouvrirBaseChiffree(chemin(nom), AppTemporaire::cle());
}

QStringList BancSession::fichiers() const
{
    // Folders are listed along with files, sorted by name, so comparisons can rely on the order.
    return QDir(dossier.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

void BancSession::connecte(const QString &code)
{
    // Written straight into the store, so it has to happen before the controller is initialised to
    // count as a restored session.
    appareil.store.valeurs[QStringLiteral("api_token")] = QStringLiteral("jeton-1");
    appareil.store.valeurs[QStringLiteral("societe_code")] = code;
    appareil.store.valeurs[QStringLiteral("db_key_hex")] = AppTemporaire::cle();
}

void BancSession::pret(const QString &code, const std::map<QString, QString> &etats)
{
    connecte(code);
    std::map<QString, QString> tous = {{QStringLiteral("societe_code"), code},
                                       {QStringLiteral("premier_chargement_ok"), QStringLiteral("1")},
                                       {QStringLiteral("utilisateur_uuid"), QStringLiteral("u-1")}};
    // insert() keeps existing keys: the caller can add states, but a value given for one of the
    // three above is ignored.
    tous.insert(etats.begin(), etats.end());
    creerBase(QStringLiteral("orvantis.db"), tous, QStringLiteral("Boutique Awa"));
    // Uses the controller already made by creer(), if there is one, so a test with its own
    // settings calls creer() before pret().
    attendre(controleur().initialiser());
    // The version check runs on by itself; its requests are over before the test's own.
    attendreQue([this] { return !requetesVers(QStringLiteral("/mobile/version")).empty(); });
}

std::vector<RequeteRecue> BancSession::requetesVers(const QString &chemin) const
{
    std::vector<RequeteRecue> trouvees;
    for (const auto &requete : serveur.requetes()) {
        // The whole path must match: "/mobile/version" finds "/api/v1/mobile/version" and nothing
        // beneath it.
        if (requete.chemin == QStringLiteral("/api/v1") + chemin)
            trouvees.push_back(requete);
    }
    return trouvees;
}

void BancSession::repondre(const QByteArray &methode, const QString &chemin, ReponseEssai reponse)
{
    serveur.repondre(methode, QStringLiteral("/api/v1") + chemin, std::move(reponse));
}
