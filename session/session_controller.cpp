/*
 * Drives the application between its welcome, loading, ready and database error states. A sign-in,
 * whatever its kind, ends in _ouvrirSession, which chooses and opens the company's database,
 * stores the token, then goes to the first load or straight to the services. Waits are wrapped in
 * guards taken from _vie, _session or _services; once the source is invalidated, the wait ends in
 * OperationInterrompueException, so an overtaken call cannot change the state. Services work over
 * the open database and are therefore stopped before it is closed or replaced.
 */
#include "session/session_controller.h"
#include "domain/format_fr.h"
#include "data/operations_en_attente.h"

#include "core/instantane_fichier.h"
#include "data/base_illisible_exception.h"
#include "socle/base/message_utilisateur.h"
#include "core/secrets.h"
#include "session/services_societe.h"
#include "socle/base/session_exceptions.h"
#include "core/societe_a_choisir_exception.h"
#include "core/verification_version.h"

#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString adresseFixee = QStringLiteral("Adresse du serveur définie par l'application.");
const QString aucuneInscription = QStringLiteral("Aucune inscription en cours.");
const QString cleSociete = QStringLiteral("societe_code");
// Only the value "1" under this key lets a start or a sign-in skip the loading page.
const QString clePremierChargement = QStringLiteral("premier_chargement_ok");
// OuvertureBase's pointer file, which a refused sign-in puts back as it was.
const QString nomPointeur = QStringLiteral("base_courante.txt");

// Absent for a non-object, a missing key or a value of another type. An empty string counts as
// present; nonVide is what removes it.
std::optional<QString> texteSous(const Json &objet, const char *cle)
{
    if (!objet.is_object())
        return std::nullopt;
    const auto valeur = objet.find(cle);
    if (valeur == objet.end() || !valeur->is_string())
        return std::nullopt;
    return QString::fromStdString(valeur->get<std::string>());
}

// Gives a reference into the argument, or to one shared empty object when there is no such object.
// The argument must therefore outlive the result: never pass a temporary whose result is kept.
const Json &objetSous(const Json &objet, const char *cle)
{
    static const Json vide = Json::object();
    if (!objet.is_object())
        return vide;
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_object() ? *valeur : vide;
}

// The error carries status 200 because the server did answer; it is the content that cannot be
// used.
QString texteRequis(const Json &objet, const char *cle)
{
    if (auto valeur = texteSous(objet, cle))
        return *valeur;
    throw ApiException(200, QStringLiteral("Réponse du serveur invalide."));
}

// Turns "" into an absent value, so that callers have one case to test.
std::optional<QString> nonVide(std::optional<QString> valeur)
{
    return valeur && !valeur->isEmpty() ? valeur : std::nullopt;
}

// The companies a 409 "societe_a_choisir" offers, in the server's order.
std::optional<std::vector<SocieteChoix>> societesAChoisir(const ApiException &erreur)
{
    if (erreur.statut() != 409 || erreur.codeErreur() != QStringLiteral("societe_a_choisir"))
        return std::nullopt;
    const auto liste = erreur.details()->find("societes");
    if (liste == erreur.details()->end() || !liste->is_array())
        return std::nullopt;
    std::vector<SocieteChoix> choix;
    // An entry without a code or a name is kept with an empty text in its place.
    for (const auto &element : *liste)
        choix.push_back({texteSous(element, "code").value_or(QString()), texteSous(element, "nom").value_or(QString())});
    return choix;
}

// Rights and the reference lists' date go with their user: the next one holds
// no right until the reference lists are fetched again.
void oublierDroits(AppDatabase &db)
{
    db.supprimerTout(db.droitsLocaux());
    db.supprimer(db.syncEtats(),
                 db.syncEtats().cle().dans({QStringLiteral("groupe_systeme"), QStringLiteral("referentiels_le")}));
}

// Absent when the local table holds no company.
std::optional<QString> nomSociete(AppDatabase &db)
{
    const auto societe = db.premier(db.societesLocales());
    if (!societe)
        return std::nullopt;
    return societe->nom();
}

} // namespace

QString SessionController::uuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::unique_ptr<ApiOrvantis> SessionController::nouvelleApi(const QString &adresse, OptionsApi options)
{
    return std::make_unique<ApiV1>(adresse, std::move(options));
}

// _ouverture reads the folder before _dossierBases moves it away. Members are initialised in the
// order the class declares them, so _ouverture must stay declared before _dossierBases.
SessionController::SessionController(Dependances d, QObject *parent)
    : QObject(parent)
    , _config(std::move(d.config))
    , _secrets(d.secrets)
    , _synchronisation(d.synchronisation)
    , _ouverture(d.dossierBases)
    , _dossierBases(std::move(d.dossierBases))
    , _appareilNom(std::move(d.appareilNom))
    , _versionApp(std::move(d.versionApp))
    , _plateforme(std::move(d.plateforme))
    , _horloge(std::move(d.horloge))
    , _nouvelUuid(std::move(d.nouvelUuid))
    , _fabriqueApi(std::move(d.fabriqueApi))
    , _biometrie(std::move(d.biometrie))
    , _installeur(std::move(d.installeur))
{
    // Weak, because verifierVersion and verifierMiseAJour keep the version check alive on their
    // own: it may still be running when the controller is gone.
    const QPointer<SessionController> soi(this);
    _verification = std::make_shared<VerificationVersion>(VerificationVersion::Dependances{
        .versionApp = _versionApp,
        .plateforme = _plateforme,
        .api = [soi] {
            if (!soi)
                throw OperationInterrompueException();
            return soi->_api();
        },
        .exigerMiseAJour =
            [soi](std::optional<QString> url) {
                if (soi)
                    soi->exigerMiseAJour(std::move(url));
            },
        .notifier =
            [soi] {
                if (soi)
                    Q_EMIT soi->change();
            },
    });
}

SessionController::~SessionController() = default;

const std::optional<InfoVersion> &SessionController::miseAJourDisponible() const
{
    return _verification->miseAJourDisponible();
}

// The state is written before the signal, so that a slot reads the new one.
void SessionController::_changer(EtatApp etat)
{
    _etat = etat;
    Q_EMIT change();
}

// Ends the waits of every guard taken from _session so far. A caller that goes on working must
// take its own guard after this call, since one taken before would already be invalid.
void SessionController::_interrompre()
{
    _session.invalider();
    // A load cut short must not keep the next session's load from starting.
    _chargementEnCours = false;
}

// Both values are absent for calls made before a sign-in. The update callback holds the controller
// weakly, since a client may outlive it.
OptionsApi SessionController::_options(std::optional<QString> jeton, std::optional<QString> codeSociete)
{
    return {.token = std::move(jeton),
            .codeSociete = std::move(codeSociete),
            .versionApp = _versionApp,
            .miseAJour = [soi = QPointer<SessionController>(this)](std::optional<QString> url) {
                if (soi)
                    soi->exigerMiseAJour(std::move(url));
            }};
}

std::unique_ptr<ApiOrvantis> SessionController::_api(std::optional<QString> jeton, std::optional<QString> codeSociete)
{
    // Must come before the factory call, which dereferences _urlServeur.
    if (!serveurConfigure())
        throw ApiException(0, QStringLiteral("Aucun serveur configuré."), std::nullopt, false, true);
    return _fabriqueApi(*_urlServeur, _options(std::move(jeton), std::move(codeSociete)));
}

// Reads the token and the company code again at each call, so the client matches the latest
// sign-in. The guard is on the controller's life, not on the session: a sign-out does not cut the
// call. With no stored token the client is still built, without one.
QCoro::Task<std::unique_ptr<ApiOrvantis>> SessionController::apiConnectee()
{
    const Garde vivant = _vie.garde();
    const auto jeton = co_await vivant(_secrets.jeton());
    const auto code = co_await vivant(_secrets.codeSociete());
    co_return _api(jeton, code);
}

void SessionController::exigerMiseAJour(std::optional<QString> url)
{
    // Taken even when the update is already required, so that a later reply can supply an address
    // the first one lacked. That case sends no signal.
    if (url && !url->isEmpty())
        _urlMiseAJour = std::move(url);
    if (_miseAJourRequise)
        return;
    _miseAJourRequise = true;
    Q_EMIT change();
}

QCoro::Task<> SessionController::verifierVersion()
{
    // A copy of the shared pointer: the check stays alive through the wait even if the controller
    // is destroyed.
    const auto verification = _verification;
    co_await verification->verifierVersion();
}

QCoro::Task<std::optional<InfoVersion>> SessionController::verifierMiseAJour()
{
    const auto verification = _verification;
    co_return co_await verification->verifierMiseAJour();
}

// The file's name is handed back before the opening, which may throw; a caller must not take a
// filled name as proof of an open database.
std::unique_ptr<AppDatabase> SessionController::_ouvrirBase(const QString &cle, QString &fichier) const
{
    fichier = _ouverture.fichierBase(cle);
    return ouvrirBaseChiffree(fichier, cle, _horloge);
}

// Rethrows the failure only to learn its type: an unreadable database proposes the reset of the
// device, any other failure withdraws that proposal.
void SessionController::_echecOuverture(const std::exception_ptr &echec)
{
    _erreur = messageEchec(echec);
    try {
        std::rethrow_exception(echec);
    } catch (const BaseIllisibleException &) {
        _reinitialisationProposee = true;
    } catch (...) {
        _reinitialisationProposee = false;
    }
    _changer(EtatApp::erreurBase);
}

// The services work over this database, so they must be stopped first.
void SessionController::_fermerBase()
{
    _db.reset();
    _fichierDb.clear();
}

// Reopens the last session without asking for a password. It ends on the welcome page, on the
// loading page, ready, or on the database error page, unless another action overtakes it.
QCoro::Task<> SessionController::initialiser()
{
    const Garde garde = _session.garde();
    _urlServeur = _config.baseUrl();
    // Not awaited: the first page does not wait for the server.
    verifierVersion();

    std::exception_ptr echec;
    try {
        // Both are needed: without a token nobody is signed in, and without a key there is no
        // database to reopen.
        if (!co_await garde(_secrets.jeton()) || !co_await garde(_secrets.aUneCleBase())) {
            _changer(EtatApp::bienvenue);
            co_return;
        }
        const QString cle = co_await garde(_secrets.cleBaseHex());
        co_await garde(_arreterServices());
        _fermerBase();
        _db = _ouvrirBase(cle, _fichierDb);
        // The first statement: a wrong key or a damaged file shows here.
        _societeNom = nomSociete(*_db);
        _erreur.reset();
        // A first load that never finished is taken up again on the loading page, without starting
        // the services.
        if (_db->lireEtat(clePremierChargement) == QStringLiteral("1")) {
            co_await garde(_preparerServices());
            _changer(EtatApp::pret);
        } else {
            _changer(EtatApp::chargement);
        }
        co_return;
    } catch (const OperationInterrompueException &) {
        // What overtook the start-up chose the state.
        co_return;
    } catch (...) {
        echec = std::current_exception();
    }
    // Closed before the error is shown, so that no half-opened database is left for later calls to
    // find.
    _fermerBase();
    _echecOuverture(echec);
}

// Builds the domain services, then starts the synchronisation, then the presence timer. May be
// called again at will: without a database, or with services running or in preparation, it returns
// at once.
QCoro::Task<> SessionController::_preparerServices()
{
    if (!_db || _synchro || _servicesEnPreparation)
        co_return;
    // Set before the first wait, so that a second call arriving during it does not build the
    // services twice.
    _servicesEnPreparation = true;
    const Garde garde = _services.garde();
    AppDatabase &db = *_db;
    // Built apart, not inside the co_await: GCC 12 destroys a temporary there twice.
    ContexteSynchro contexte{
        .db = db,
        .apiConnectee = [this, garde] {
            // A service still working after the stop gets an exception here instead of a client.
            garde.verifier();
            return apiConnectee();
        },
        .surJetonRefuse =
            [this, garde] {
                // Checked when the refusal arrives and again when the timer fires, because the
                // services may be stopped in between; the new ones must not be signed out for an
                // old refusal.
                if (!garde.valide())
                    return;
                // Later, so that the run that calls it has returned before its service goes.
                QTimer::singleShot(0, this, [this, garde] {
                    if (garde.valide())
                        _jetonRefuse();
                });
            },
        .garde = garde,
    };
    std::unique_ptr<SynchroSession> synchro;
    try {
        const QString appareil = co_await garde(_secrets.appareilUuid());
        _domaines = std::make_unique<ServicesSociete>(db, appareil, _horloge, _nouvelUuid, [this, garde] {
            garde.verifier();
            return apiConnectee();
        });
        synchro = co_await garde(_synchronisation.demarrer(std::move(contexte)));
    } catch (...) {
        // An invalid garde means the services were stopped, which cleared the flag, or the controller is gone.
        if (garde.valide()) {
            _servicesEnPreparation = false;
            _oublierServices();
        }
        throw;
    }
    // Set only once everything has started: a non-null _synchro is what makes later calls return
    // early.
    _synchro = std::move(synchro);
    _servicesEnPreparation = false;

    // Written at once, then every 60 seconds, so the first mark does not wait a minute.
    _signalerPresence(db);
    _minuteriePresence = std::make_unique<QTimer>(this);
    _minuteriePresence->setInterval(60s);
    // The timer goes before the database does.
    connect(_minuteriePresence.get(), &QTimer::timeout, this, [this] { _signalerPresence(*_db); });
    _minuteriePresence->start();
}

void SessionController::_signalerPresence(AppDatabase &db)
{
    try {
        // Local time, with milliseconds and without a zone.
        db.ecrireEtat(QStringLiteral("app_active_le"),
                      _horloge().toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
    } catch (const std::exception &) {
        // The next tick writes again.
    }
}

// The order matters. The timer goes first because its slot dereferences _db; the guards are
// invalidated before the domain services are destroyed, so that pending calls stop using them. The
// synchronisation is moved out before the wait, so _synchro is already null while it stops. The
// database may be closed only after this has been awaited.
QCoro::Task<> SessionController::_arreterServices()
{
    _minuteriePresence.reset();
    _services.invalider();
    _servicesEnPreparation = false;
    _oublierServices();
    if (const auto synchro = std::move(_synchro))
        co_await synchro->arreter();
}

void SessionController::_oublierServices()
{
    _domaines.reset();
}

// Signs the user out locally after the server refused the token. The database stays open and its
// pending operations stay in it.
QCoro::Task<> SessionController::_jetonRefuse()
{
    _interrompre();
    // Taken after _interrompre, which would have invalidated it.
    const Garde garde = _session.garde();
    // Erased before the services stop: if the rest is cut short, the next start already finds no
    // token and opens the welcome page.
    co_await garde(_secrets.effacerJeton());
    // Whoever signs in next must not read this user's copies offline.
    _effacerCopies();
    co_await garde(_arreterServices());
    _changer(EtatApp::bienvenue);
}

void SessionController::_effacerCopies()
{
    if (!_db)
        return;
    try {
        _db->effacerEtats(QStringLiteral("cache.avance."));
        _db->effacerEtats(QStringLiteral("rapport|"));
    } catch (const std::exception &) {
        // A cache left behind is no reason to stay signed in.
    }
}

// For leaving the application, not for signing out: the token is kept, so the next start reopens
// the session. The wait has no guard, so the database is closed after the services whatever else
// interrupts the session.
QCoro::Task<> SessionController::arreterPourSortie()
{
    _interrompre();
    co_await _arreterServices();
    _fermerBase();
}

QCoro::Task<> SessionController::deconnecter()
{
    _interrompre();
    const Garde garde = _session.garde();
    try {
        // Without a stored token there is nothing to revoke, and the server is not called.
        if (const auto jeton = co_await garde(_secrets.jeton())) {
            const auto code = co_await garde(_secrets.codeSociete());
            try {
                // Inside the try because _api itself throws an ApiException when no server is
                // configured; the local sign-out must still go through.
                const auto api = _api(jeton, code);
                co_await garde(api->logout());
            } catch (const ApiException &) {
                // Signing out never depends on the server.
            }
        }
        co_await garde(_secrets.effacerJeton());
        _effacerCopies();
        co_await garde(_arreterServices());
        _changer(EtatApp::bienvenue);
    } catch (const OperationInterrompueException &) {
        // Another sign-out, a reset or the end of the controller took over.
    }
}

QCoro::Task<> SessionController::reinitialiserAppareil()
{
    _interrompre();
    const Garde garde = _session.garde();
    try {
        // Services, connection, files, in that order: the files are deleted once nothing here
        // holds them open.
        co_await garde(_arreterServices());
        _fermerBase();
        _ouverture.supprimerToutesLesBases();
        co_await garde(_secrets.toutOublier());
        _societeNom.reset();
        // A registration under way is dropped too, so the next request gets a new uuid.
        _demandeUuid.reset();
        _demandeInscription.reset();
        _erreur.reset();
        _reinitialisationProposee = false;
        _changer(EtatApp::bienvenue);
    } catch (const OperationInterrompueException &) {
        // The end of the controller or another reset took over.
    }
}

// Gives the reason for a refusal, or nothing when the address was accepted.
std::optional<QString> SessionController::configurerServeur(const QString &adresse)
{
    if (_config.adresseFixee())
        return adresseFixee;
    if (auto refus = ApiConfig::valider(adresse))
        return refus;
    _config.definir(adresse);
    // Read back from the configuration, so that _urlServeur holds the form kept there and not the
    // text typed.
    _urlServeur = _config.baseUrl();
    Q_EMIT change();
    return std::nullopt;
}

// Counts the outbox rows that operationsEnAttente selects, 0 when no database is open.
// changerServeur deletes by the same condition, so what was counted is what gets abandoned.
int SessionController::operationsNonEnvoyees()
{
    if (!_db)
        return 0;
    const auto &outbox = _db->outboxOps();
    const Condition condition = operationsEnAttente(outbox);
    const auto lignes = _db->requeteSql(
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(guillemetsSql(outbox.nomSql()), condition.sql),
        condition.arguments);
    // A count without grouping gives exactly one row, even on an empty table, so both at(0) hold.
    return int(std::get<qint64>(lignes.at(0).valeurs().at(0)));
}

// Gives the reason for a refusal, or nothing once the address has changed. The checks run from the
// cheapest to the network test, and nothing is deleted or signed out before the new server has
// answered.
QCoro::Task<std::optional<QString>> SessionController::changerServeur(QString adresse, bool abandonner)
{
    if (_config.adresseFixee())
        co_return std::optional<QString>(adresseFixee);
    // Compared in normalised form, so that another spelling of the current address is recognised.
    if (ApiConfig::normaliser(adresse) == _urlServeur)
        co_return QStringLiteral("C'est déjà l'adresse utilisée.");
    const int enSouffrance = operationsNonEnvoyees();
    // With 3 operations waiting and abandonner false, the change is refused with their number;
    // with abandonner true it goes on, and they are deleted after the test below.
    if (enSouffrance > 0 && !abandonner)
        co_return FormatFr::nombre(enSouffrance, QStringLiteral("opération n'a pas encore été envoyée"),
                                   QStringLiteral("opérations n'ont pas encore été envoyées"))
            + QStringLiteral(" au serveur actuel : synchronisez d'abord.");

    // On the controller's life, not on the session: deconnecter invalidates the session's guards,
    // which would cut this very call short.
    const Garde vivant = _vie.garde();
    const ResultatTestServeur test = co_await vivant(testerServeur(adresse));
    if (!test.reussi)
        co_return std::optional<QString>(test.message);
    // _db is tested again because the database may have been closed during the test of the server.
    if (enSouffrance > 0 && _db)
        _db->supprimer(_db->outboxOps(), operationsEnAttente(_db->outboxOps()));
    // Signed out first: the old token goes to the server that issued it, never to the new one.
    co_await vivant(deconnecter());
    _config.definir(adresse);
    _urlServeur = _config.baseUrl();
    Q_EMIT change();
    co_return std::nullopt;
}

// Calls the address without a token and without changing the configuration. Server and network
// failures come back as a result, not as an exception.
QCoro::Task<ResultatTestServeur> SessionController::testerServeur(QString adresse)
{
    if (const auto refus = ApiConfig::valider(adresse))
        co_return ResultatTestServeur::echec(*refus);
    const auto api = _fabriqueApi(ApiConfig::normaliser(adresse), _options(std::nullopt, std::nullopt));
    // A steady clock, so that a correction of the device's time does not distort the measured
    // delay.
    const auto debut = std::chrono::steady_clock::now();
    std::optional<ApiException> echec;
    try {
        co_await api->ping();
    } catch (const ApiException &erreur) {
        echec = erreur;
    }
    if (!echec)
        co_return ResultatTestServeur::ok(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut));
    // No answer at all is told apart from a wrong one: a 404 is reported with its number, a lost
    // connection as an unreachable server.
    if (echec->reseau())
        co_return ResultatTestServeur::echec(QStringLiteral("Serveur injoignable à cette adresse."));
    co_return ResultatTestServeur::echec(
        QStringLiteral("Ce serveur ne répond pas comme un serveur Orvantis (HTTP %1).").arg(echec->statut()));
}

// One sign-in request. The arguments are held by value because they are read after the first wait.
// The identifier is trimmed but not the password, where a space may count.
QCoro::Task<Json> SessionController::_tentative(QString code, QString identifiant, QString motDePasse, Garde garde)
{
    const QString appareil = co_await garde(_secrets.appareilUuid());
    const auto api = _api();
    co_return co_await garde(api->login(_appareilNom, appareil, code, identifiant.trimmed(), motDePasse));
}

// Tries with the given company code, empty when there is none. If the server answers that a
// company must be chosen, it tries once more with the code stored on this device, or leaves the
// choice to the caller.
QCoro::Task<> SessionController::connecter(std::optional<QString> codeSociete, QString identifiant,
                                           QString motDePasse)
{
    const Garde garde = _session.garde();
    std::optional<Json> reponse;
    std::vector<SocieteChoix> choix;
    try {
        reponse = co_await garde(_tentative(codeSociete.value_or(QString()).trimmed(), identifiant, motDePasse, garde));
    } catch (const ApiException &erreur) {
        auto offertes = societesAChoisir(erreur);
        if (!offertes)
            throw;
        choix = std::move(*offertes);
    }
    if (!reponse) {
        const auto stocke = co_await garde(_secrets.codeSociete());
        // If the device stores A12 and the server offers A12 and B07, the second attempt uses A12.
        // If it offers B07 and C03, the exception carries both for the user to choose.
        const bool connue = stocke && std::any_of(choix.cbegin(), choix.cend(), [&](const SocieteChoix &societe) {
                                return societe.code == *stocke;
                            });
        if (!connue)
            throw SocieteAChoisirException(std::move(choix));
        // A failure of this second attempt is not caught, so it reaches the caller as it is.
        reponse = co_await garde(_tentative(*stocke, identifiant, motDePasse, garde));
    }
    co_await _ouvrirSession(std::move(*reponse), garde);
}

// Common end of every sign-in. Until the company check has passed, neither the token nor the
// company code is stored, so a refused sign-in leaves the user signed out. The guard is the
// caller's, so that one interruption covers the whole sign-in.
QCoro::Task<> SessionController::_ouvrirSession(Json reponse, Garde garde)
{
    // Read first: a reply without a code or a token is refused before any file or secret is
    // touched.
    const QString code = texteRequis(objetSous(reponse, "societe"), "code");
    const QString jeton = texteRequis(reponse, "token");
    const QString cle = co_await garde(_secrets.cleBaseHex());

    // Must be taken before choisirBaseDeSociete, which may change the pointer; it serves to undo
    // that change.
    const InstantaneFichier pointeur(QDir(_dossierBases).filePath(nomPointeur));
    // Choosing the company may rename "orvantis.db" to its file: the session's
    // connection would keep its log and shared memory under the old name, so
    // it is closed first, which checkpoints the log into the file.
    const bool uniqueFermee = _db && _fichierDb == _ouverture.fichierUnique();
    if (uniqueFermee) {
        co_await garde(_arreterServices());
        _fermerBase();
    }
    std::unique_ptr<AppDatabase> nouvelle;
    QString fichier;
    std::optional<QString> trouve;
    try {
        _ouverture.choisirBaseDeSociete(code, cle);
        // The open database serves only when it is the file the pointer now names.
        AppDatabase *base = _db.get();
        if (!_db || _fichierDb != _ouverture.fichierBase(cle)) {
            nouvelle = _ouvrirBase(cle, fichier);
            base = nouvelle.get();
        }
        trouve = base->lireEtat(cleSociete);
    } catch (...) {
        nouvelle.reset();
        _echecOuverture(std::current_exception());
        throw;
    }
    // A file marked A12 met by a reply for B07 is refused, and the exception names A12. A file
    // with no mark yet is accepted and marked below.
    if (trouve && *trouve != code) {
        // The refused file is closed before the pointer goes back to the earlier one.
        nouvelle.reset();
        pointeur.restaurer();
        // Signed out as before, on the file the pointer names again.
        if (uniqueFermee) {
            _db = _ouvrirBase(cle, _fichierDb);
            Q_EMIT change();
        }
        throw SocieteDifferenteException(*trouve);
    }
    if (nouvelle) {
        // The assignment below destroys the old database, so whatever works over it must have
        // stopped.
        co_await garde(_arreterServices());
        _db = std::move(nouvelle);
        _fichierDb = fichier;
    }

    co_await garde(_secrets.definirJeton(jeton));
    co_await garde(_secrets.definirCodeSociete(code));
    const Json &utilisateur = objetSous(reponse, "user");
    const auto uuid = texteSous(utilisateur, "uuid");
    const auto nom = texteSous(utilisateur, "nom");
    AppDatabase &db = *_db;
    // One transaction, so that a failure cannot leave the new user's identity beside the former
    // user's rights.
    db.transaction([&] {
        db.ecrireEtat(cleSociete, code);
        // Rights are kept only for the very user they were fetched for.
        if (!uuid || db.lireEtat(QStringLiteral("utilisateur_uuid")) != uuid)
            oublierDroits(db);
        if (uuid)
            db.ecrireEtat(QStringLiteral("utilisateur_uuid"), *uuid);
        // A reply without a name leaves the stored one in place.
        if (nom)
            db.ecrireEtat(QStringLiteral("utilisateur_nom"), *nom);
    });
    _societeNom = texteSous(objetSous(reponse, "societe"), "nom");
    _erreur.reset();
    // A company already loaded on this device opens at once; the synchronisation brings the rest.
    if (db.lireEtat(clePremierChargement) == QStringLiteral("1")) {
        co_await garde(_preparerServices());
        _changer(EtatApp::pret);
    } else {
        _changer(EtatApp::chargement);
    }
}

// Runs the first load, then starts the services. A server failure is shown through _erreur and not
// thrown; any other failure is shown and also thrown; an interruption is only thrown.
QCoro::Task<> SessionController::lancerChargement()
{
    // One load at a time: a second request during the first returns without effect.
    if (_chargementEnCours || !_db)
        co_return;
    const Garde garde = _session.garde();
    _chargementEnCours = true;
    _erreur.reset();
    Q_EMIT change();

    std::optional<ApiException> echecApi;
    std::exception_ptr autre;
    try {
        auto api = co_await garde(apiConnectee());
        const auto progres = [this, garde](const Progression &progression) {
            // A report arriving after the interruption must not overwrite the progress of a newer
            // load.
            if (!garde.valide())
                return;
            _progression = progression;
            Q_EMIT change();
        };
        // Built apart, not inside the co_await: GCC 12 destroys a temporary there twice.
        DemandePremierChargement demande{.api = std::move(api), .db = *_db, .progres = progres, .garde = garde};
        co_await garde(_synchronisation.premierChargement(std::move(demande)));
        // The name received at sign-in stays when the loaded one is missing or empty.
        if (auto nom = nonVide(nomSociete(*_db)))
            _societeNom = std::move(nom);
        co_await garde(_preparerServices());
        _changer(EtatApp::pret);
    } catch (const OperationInterrompueException &) {
        // Leaves _chargementEnCours alone: _interrompre clears it, and a load started since may
        // have set it again.
        throw;
    } catch (const ApiException &erreur) {
        echecApi = erreur;
    } catch (...) {
        autre = std::current_exception();
    }

    // Handled after the try because a coroutine cannot wait inside a catch block, and _jetonRefuse
    // has to be awaited.
    if (echecApi) {
        _erreur = echecApi->message();
        if (echecApi->jetonRefuse())
            co_await _jetonRefuse();
    }
    if (autre) {
        // Shown with the retry, so that the page is never left without a way on.
        _erreur = messageEchec(autre);
    }
    _chargementEnCours = false;
    Q_EMIT change();
    if (autre)
        std::rethrow_exception(autre);
}

// Signs in with the token kept for the fingerprint. The reader must recognise the user before that
// token is sent, and the reply then follows the same path as a password sign-in.
QCoro::Task<> SessionController::connecterParEmpreinte()
{
    const Garde garde = _session.garde();
    const auto empreinte = co_await garde(_secrets.empreinteToken());
    if (!empreinte)
        throw EmpreinteException(QStringLiteral("Connexion par empreinte non activée."));
    if (!co_await garde(_biometrie->authentifier()))
        throw EmpreinteException(QStringLiteral("Empreinte non reconnue."));
    const QString appareil = co_await garde(_secrets.appareilUuid());

    const auto api = _api();
    std::optional<Json> reponse;
    std::optional<ApiException> refus;
    try {
        reponse = co_await garde(api->loginEmpreinte(_appareilNom, appareil, *empreinte));
    } catch (const ApiException &erreur) {
        // Only a 401 condemns the stored token. A lost connection or a 503 leaves it in place, so
        // the fingerprint can be tried again later.
        if (erreur.statut() != 401)
            throw;
        refus = erreur;
    }
    if (refus) {
        // Outside the catch block, where waiting is not allowed; the refusal is thrown again once
        // the token is erased.
        co_await garde(_secrets.effacerEmpreinteToken());
        Q_EMIT change();
        throw *refus;
    }
    // Stored before the session is opened, so that a failure there does not lose the renewed
    // token. Without one in the reply, the current token stays.
    if (const auto renouvele = nonVide(texteSous(*reponse, "empreinte_token")))
        co_await garde(_secrets.definirEmpreinteToken(*renouvele));
    co_await _ouvrirSession(std::move(*reponse), garde);
}

QCoro::Task<bool> SessionController::empreinteActivee()
{
    // Needs no guard: nothing of the controller is used after the wait.
    co_return (co_await _secrets.empreinteToken()).has_value();
}

// Needs a reader, a recognised finger, then the server's agreement to the password. The token is
// stored last, so a failure at any step leaves the fingerprint sign-in as it was.
QCoro::Task<> SessionController::activerEmpreinte(QString motDePasse)
{
    const Garde vivant = _vie.garde();
    if (!co_await vivant(_biometrie->disponible()))
        throw EmpreinteException(QStringLiteral(
            "Aucun lecteur d'empreinte sur cet ordinateur : connectez-vous avec votre mot de passe."));
    if (!co_await vivant(_biometrie->authentifier()))
        throw EmpreinteException(QStringLiteral("Empreinte non reconnue."));
    const auto api = co_await vivant(apiConnectee());
    const Json reponse = co_await vivant(api->activerEmpreinte(motDePasse));
    const auto empreinte = nonVide(texteSous(reponse, "empreinte_token"));
    // An empty token counts as missing: storing it would make empreinteActivee answer yes for a
    // token of no use.
    if (!empreinte)
        throw EmpreinteException(QStringLiteral("Réponse du serveur invalide."));
    co_await vivant(_secrets.definirEmpreinteToken(*empreinte));
    Q_EMIT change();
}

QCoro::Task<> SessionController::desactiverEmpreinte()
{
    const Garde vivant = _vie.garde();
    // Signed out, there is no token to call the server with, and only the local one is forgotten.
    if (co_await vivant(_secrets.jeton())) {
        try {
            const auto api = co_await vivant(apiConnectee());
            co_await vivant(api->desactiverEmpreinte());
        } catch (const ApiException &) {
            // The token is forgotten here whatever the server did.
        }
    }
    co_await oublierEmpreinteLocale();
}

// Does not tell the server. desactiverEmpreinte ends with it, and so does a password change.
QCoro::Task<> SessionController::oublierEmpreinteLocale()
{
    const Garde vivant = _vie.garde();
    co_await vivant(_secrets.effacerEmpreinteToken());
    Q_EMIT change();
}

QCoro::Task<> SessionController::demanderInscription(QString nomSociete, QString nomResponsable, QString email,
                                                     QString telephone, QString motDePasse, QString devise)
{
    const Garde garde = _session.garde();
    // The same uuid serves every retry until the request is refused for good, so that a lost reply
    // does not turn one registration into two different requests.
    if (!_demandeUuid)
        _demandeUuid = _nouvelUuid();
    const QString demande = *_demandeUuid;
    const QString appareil = co_await garde(_secrets.appareilUuid());
    const Json corps = {{"demande_uuid", demande.toStdString()},
                        {"nom_societe", nomSociete.toStdString()},
                        {"nom_responsable", nomResponsable.toStdString()},
                        {"email", email.toStdString()},
                        {"telephone", telephone.toStdString()},
                        {"password", motDePasse.toStdString()},
                        {"devise", devise.toStdString()},
                        {"appareil_uuid", appareil.toStdString()},
                        {"appareil_nom", _appareilNom.toStdString()},
                        {"plateforme", "android"}};
    try {
        const auto api = _api();
        co_await garde(api->inscriptionDemander(corps));
    } catch (const ApiException &erreur) {
        // A refusal of the request itself needs a new one; a later retry of the same may succeed.
        const bool definitif = !erreur.reseau() && erreur.statut() < 500 && erreur.statut() != 429
                               && erreur.codeErreur() != QStringLiteral("trop_tot");
        if (definitif)
            _demandeUuid.reset();
        throw;
    }
    // Kept only once the server has accepted it: renvoyerCode sends exactly this body again.
    _demandeInscription = corps;
    Q_EMIT change();
}

QCoro::Task<> SessionController::renvoyerCode()
{
    if (!_demandeInscription)
        throw OrvantisException(QStringLiteral("aucune_inscription"), aucuneInscription);
    // A copy, because a reset or a finished registration may clear the member during the wait.
    const Json corps = *_demandeInscription;
    const auto api = _api();
    co_await api->inscriptionDemander(corps);
}

QCoro::Task<> SessionController::verifierCode(QString code)
{
    if (!_demandeUuid)
        throw OrvantisException(QStringLiteral("aucune_inscription"), aucuneInscription);
    const Garde garde = _session.garde();
    const auto api = _api();
    // A wrong code throws here and leaves the request as it was, so the user can type another.
    Json reponse = co_await garde(api->inscriptionVerifier(code.trimmed(), *_demandeUuid));
    co_await _ouvrirSession(std::move(reponse), garde);
    // Forgotten only when the session is open; if the opening fails, the request is still known.
    _demandeUuid.reset();
    _demandeInscription.reset();
}

QCoro::Task<> SessionController::demanderReinitialisation(QString identifiant)
{
    // Works signed out: the client carries no token. It is held here so that it lives until the
    // reply.
    const auto api = _api();
    co_await api->motDePasseOublie(identifiant.trimmed());
}

// Changes the password on the server only. No session is opened and nothing is stored, so the user
// signs in afterwards with the new one.
QCoro::Task<> SessionController::reinitialiserMotDePasse(QString code, QString identifiant, QString nouveau)
{
    const auto api = _api();
    co_await api->reinitialiserMotDePasse(code.trimmed(), identifiant.trimmed(), nouveau);
}
