#pragma once

#include "socle/base/api_config.h"
#include "core/api_v1.h"
#include "core/biometrie.h"
#include "core/biometrie_absente.h"
#include "socle/base/garde.h"
#include "core/info_version.h"
#include "core/installeur_mise_a_jour.h"
#include "data/ouverture_base.h"
#include "core/progression.h"
#include "core/resultat_test_serveur.h"
#include "core/synchronisation.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class Secrets;
class VerificationVersion;
struct ServicesSociete;

// The application state; the root screen chooses its first page from it.
enum class EtatApp { initialisation, bienvenue, chargement, pret, erreurBase };

// The one observable controller of the application: its state, the server
// address, the signed-in company's open database, the session's services,
// the update flags, and every flow that signs a user in or out. Every flow
// runs on the event loop; one that a sign-out, a reset, a refused token or
// the controller's end overtakes stops at its next wait, writing nothing.
class SessionController : public QObject
{
    Q_OBJECT

public:
    using FabriqueApi = std::function<std::unique_ptr<ApiOrvantis>(const QString &adresse, OptionsApi options)>;
    using Horloge = std::function<QDateTime()>;

    struct Dependances
    {
        ApiConfig config;
        Secrets &secrets;
        Synchronisation &synchronisation;
        QString appareilNom;
        QString versionApp;
        // Where the company databases and their pointer file lie.
        QString dossierBases = OuvertureBase::dossierParDefaut();
        // The platform word of the version query: "windows" on the desktop.
        std::optional<QString> plateforme{};
        Horloge horloge = &QDateTime::currentDateTime;
        std::function<QString()> nouvelUuid = &SessionController::uuidV4;
        // Each client it makes gets the token, the version and the 426 hook from the controller.
        FabriqueApi fabriqueApi = &SessionController::nouvelleApi;
        std::unique_ptr<Biometrie> biometrie = std::make_unique<BiometrieAbsente>();
        std::unique_ptr<InstalleurMiseAJour> installeur = std::make_unique<InstalleurOta>();
    };

    static QString uuidV4();
    static std::unique_ptr<ApiOrvantis> nouvelleApi(const QString &adresse, OptionsApi options);

    explicit SessionController(Dependances dependances, QObject *parent = nullptr);
    ~SessionController() override;

    EtatApp etat() const { return _etat; }
    const std::optional<QString> &urlServeur() const { return _urlServeur; }
    bool serveurConfigure() const { return _urlServeur && !_urlServeur->isEmpty(); }
    // The open company database, or none; the controller alone opens and closes it.
    AppDatabase *db() const { return _db.get(); }
    const std::optional<QString> &societeNom() const { return _societeNom; }
    // The last failure of the database opening or of the first load.
    const std::optional<QString> &erreur() const { return _erreur; }
    // The opening failed on data proven lost (a wrong key, a damaged or
    // emptied file), which only the reset mends; a full disk or an I/O error
    // is worth a retry instead.
    bool reinitialisationProposee() const { return _reinitialisationProposee; }
    const std::optional<Progression> &progression() const { return _progression; }
    bool chargementEnCours() const { return _chargementEnCours; }
    bool miseAJourRequise() const { return _miseAJourRequise; }
    const std::optional<QString> &urlMiseAJour() const { return _urlMiseAJour; }
    const std::optional<InfoVersion> &miseAJourDisponible() const;
    // The home page has offered the available version in this run.
    bool miseAJourProposee() const { return _miseAJourProposee; }
    void marquerMiseAJourProposee() { _miseAJourProposee = true; }
    // The synchronisation of the session, set exactly while its services are.
    SynchroSession *synchro() const { return _synchro.get(); }
    // The session's domain services, the one registry of them: present from
    // the preparation of its services to their stop, as the synchronisation.
    // Pages reach theirs through their subsystem's lookup (`caisseDe`…).
    ServicesSociete *services() const { return _domaines.get(); }
    // The device's secure storage, where the language and display currency live.
    Secrets &secrets() const { return _secrets; }
    const ApiConfig &config() const { return _config; }
    const QString &appareilNom() const { return _appareilNom; }
    const QString &versionApp() const { return _versionApp; }
    const std::optional<QString> &plateforme() const { return _plateforme; }
    Biometrie &biometrie() const { return *_biometrie; }
    InstalleurMiseAJour &installeur() const { return *_installeur; }

    // Start-up: chooses the first real state. Never fails: a failure of the
    // opening gives erreurBase with its text.
    QCoro::Task<> initialiser();
    QCoro::Task<> deconnecter();
    // Before the program exits to be replaced: the scheduler stops and the
    // database closes, the token and the company's data stay.
    QCoro::Task<> arreterPourSortie();
    // Forgets everything local of the company; the device identifier, the
    // language, the display currency and the server address stay.
    QCoro::Task<> reinitialiserAppareil();

    // Each returns the refusal's text, or none when the address was stored.
    std::optional<QString> configurerServeur(const QString &adresse);
    QCoro::Task<std::optional<QString>> changerServeur(QString adresse, bool abandonner = false);
    // Outbox rows still to be sent; 0 without database.
    int operationsNonEnvoyees();
    QCoro::Task<ResultatTestServeur> testerServeur(QString adresse);

    // A new client with the token and company code stored now.
    QCoro::Task<std::unique_ptr<ApiOrvantis>> apiConnectee();
    // Switches the application to the mandatory-update page for good.
    void exigerMiseAJour(std::optional<QString> url);
    QCoro::Task<> verifierVersion();
    QCoro::Task<std::optional<InfoVersion>> verifierMiseAJour();

    // Throws SocieteAChoisirException when the account belongs to several
    // companies and none of them is the one stored on the device.
    QCoro::Task<> connecter(std::optional<QString> codeSociete, QString identifiant, QString motDePasse);
    QCoro::Task<> connecterParEmpreinte();
    // Runs the first load; does nothing while one runs or without database.
    QCoro::Task<> lancerChargement();

    QCoro::Task<bool> empreinteActivee();
    QCoro::Task<> activerEmpreinte(QString motDePasse);
    QCoro::Task<> desactiverEmpreinte();
    QCoro::Task<> oublierEmpreinteLocale();

    QCoro::Task<> demanderInscription(QString nomSociete, QString nomResponsable, QString email, QString telephone,
                                      QString motDePasse, QString devise);
    QCoro::Task<> renvoyerCode();
    QCoro::Task<> verifierCode(QString code);

    QCoro::Task<> demanderReinitialisation(QString identifiant);
    QCoro::Task<> reinitialiserMotDePasse(QString code, QString identifiant, QString nouveau);

Q_SIGNALS:
    // Emitted at every state change and at each other notification point;
    // screens rebuild from the controller's current fields.
    void change();

private:
    void _changer(EtatApp etat);
    // Ends the current session's flows: those waiting stop at their next wait.
    void _interrompre();
    OptionsApi _options(std::optional<QString> jeton, std::optional<QString> codeSociete);
    std::unique_ptr<ApiOrvantis> _api(std::optional<QString> jeton = std::nullopt,
                                      std::optional<QString> codeSociete = std::nullopt);
    QCoro::Task<Json> _tentative(QString code, QString identifiant, QString motDePasse, Garde garde);
    QCoro::Task<> _ouvrirSession(Json reponse, Garde garde);
    // The file the pointer names, opened with the key; to be read at once.
    std::unique_ptr<AppDatabase> _ouvrirBase(const QString &cle, QString &fichier) const;
    void _fermerBase();
    void _echecOuverture(const std::exception_ptr &echec);
    QCoro::Task<> _preparerServices();
    QCoro::Task<> _arreterServices();
    void _oublierServices();
    void _signalerPresence(AppDatabase &db);
    // The online replies and report copies the signed-in user read.
    void _effacerCopies();
    QCoro::Task<> _jetonRefuse();

    ApiConfig _config;
    Secrets &_secrets;
    Synchronisation &_synchronisation;
    OuvertureBase _ouverture;
    QString _dossierBases;
    QString _appareilNom;
    QString _versionApp;
    std::optional<QString> _plateforme;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
    FabriqueApi _fabriqueApi;
    std::unique_ptr<Biometrie> _biometrie;
    std::unique_ptr<InstalleurMiseAJour> _installeur;
    // Shared with a version check still waiting when the controller ends.
    std::shared_ptr<VerificationVersion> _verification;

    EtatApp _etat = EtatApp::initialisation;
    std::optional<QString> _urlServeur;
    std::unique_ptr<AppDatabase> _db;
    QString _fichierDb;
    std::optional<QString> _societeNom;
    std::optional<QString> _erreur;
    bool _reinitialisationProposee = false;
    std::optional<Progression> _progression;
    bool _chargementEnCours = false;
    bool _miseAJourRequise = false;
    std::optional<QString> _urlMiseAJour;
    bool _miseAJourProposee = false;
    std::unique_ptr<ServicesSociete> _domaines;
    std::unique_ptr<SynchroSession> _synchro;
    bool _servicesEnPreparation = false;
    std::unique_ptr<QTimer> _minuteriePresence;
    std::optional<QString> _demandeUuid;
    std::optional<Json> _demandeInscription;

    // Ends with the controller.
    Garde::Source _vie;
    // Ends at every sign-out, reset or refused token.
    Garde::Source _session;
    // Ends when the services stop.
    Garde::Source _services;
};
