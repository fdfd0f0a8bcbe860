/*
 * Runs one synchronisation at a time and publishes its status. synchroniser starts a shared run or
 * joins it, _lancer carries that run and hands its outcome to everyone waiting, and _executer
 * pushes the outbox before it pulls, turning failures into journal lines and status changes. The
 * status lives in _statutCourant: rafraichirStatut rebuilds it from the database and from its
 * previous value, then emits statutChange. What a run must remember for the next one, such as its
 * last success, is kept in the database's state keys.
 */
#include "sync/sync_service.h"

#include "data/app_database.h"
#include "sync/execution_partagee.h"
#include "sync/horodatage.h"
#include "socle/base/operation_interrompue_exception.h"
#include "sync/premier_chargement.h"
#include "sync/ecriture_pages.h"
#include "sync/entretien_base.h"
#include "sync/texte_erreur.h"
#include "sync/traces_sync.h"
#include "data/traces_data.h"

#include <QUuid>

namespace {

QString uuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool disquePlein(const OrvantisException &erreur)
{
    return erreur.code() == QStringLiteral("disque_plein");
}

// A missing route, a method the server no longer takes, a conflict or a
// version it refuses answer every run the same until someone acts: the
// server's reason stays on show, as for a refused access.
bool bloqueLaSynchronisation(int statut)
{
    return statut == 404 || statut == 405 || statut == 409 || statut == 426;
}

} // namespace


// _entretien and _pages are built from the members _baseDonnees and _horloge, because
// dependances.horloge has been moved from by then. This relies on both members being declared
// before them in the class.
SyncService::SyncService(Dependances dependances, QObject *parent)
    : QObject(parent)
    , _fabriqueApi(std::move(dependances.fabriqueApi))
    , _baseDonnees(dependances.baseDonnees)
    , _surJetonRefuse(std::move(dependances.surJetonRefuse))
    , _gardeExterne(std::move(dependances.garde))
    , _horloge(std::move(dependances.horloge))
    , _nouvelUuid(dependances.nouvelUuid ? std::move(dependances.nouvelUuid) : &uuidV4)
    , _entretien(std::make_unique<EntretienBase>(_baseDonnees, _horloge))
    , _pages(std::make_unique<EcriturePages>(_baseDonnees, _horloge))
{
}

// Defined here, where EntretienBase and EcriturePages are complete types: the header only declares
// them, and unique_ptr cannot delete an incomplete type.
SyncService::~SyncService() = default;

// Counts and last success are read again from the database at each call, so a caller that changed
// the outbox needs only call this with no argument.
void SyncService::rafraichirStatut(ChangementStatut changement)
{
    const auto compter = [this](const QString &condition) {
        return static_cast<int>(
            std::get<qint64>(_baseDonnees.requeteSql(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE ") + condition)
                                 .at(0)
                                 .valeurs()
                                 .at(0)));
    };
    StatutSynchro statut;
    statut.enAttente = compter(QStringLiteral("etat IN ('en_attente', 'a_reessayer')"));
    statut.rejetees = compter(QStringLiteral("etat = 'rejete'"));
    // A missing or unreadable date leaves dernierSucces empty instead of failing the refresh.
    if (const auto dernier = _baseDonnees.lireEtat(QStringLiteral("dernier_sync_reussi"))) {
        const QDateTime date = QDateTime::fromString(*dernier, Qt::ISODateWithMs);
        if (date.isValid())
            statut.dernierSucces = date;
    }
    statut.reseau = changement.reseau.value_or(_statutCourant.reseau);
    statut.enCours = changement.enCours.value_or(_statutCourant.enCours);
    // effacerBlocage wins over a bloque given in the same change; with neither, the former reason
    // stays, so a later refresh does not wipe it.
    if (!changement.effacerBlocage)
        statut.bloque = changement.bloque ? changement.bloque : _statutCourant.bloque;
    _statutCourant = std::move(statut);
    emit statutChange();
}

// Changes the network state alone, without reading the database; a repeated call while already
// offline emits nothing.
void SyncService::declarerReseau()
{
    if (_statutCourant.reseau == EtatReseau::horsLigne)
        return;
    _statutCourant.reseau = EtatReseau::horsLigne;
    emit statutChange();
}

QCoro::Task<> SyncService::synchroniser()
{
    // This local copy keeps the run alive for the wait below: _lancer may finish before returning
    // and empty _executionEnCours. The member is set before _lancer starts, so that a call made
    // meanwhile joins the run.
    std::shared_ptr<ExecutionPartagee> execution = _executionEnCours;
    if (!execution) {
        execution = std::make_shared<ExecutionPartagee>();
        _executionEnCours = execution;
        _lancer(execution);
    }
    co_await execution->attendre();
}

std::function<QCoro::Task<>()> SyncService::actionSynchroniser()
{
    return [this] { return synchroniser(); };
}

QCoro::Task<> SyncService::_lancer(std::shared_ptr<ExecutionPartagee> execution)
{
    // Taken before the first wait, while the service surely exists; the member _vie could not be
    // asked afterwards.
    const Garde vie = _vie.garde();
    std::exception_ptr erreur;
    try {
        co_await _executer();
    } catch (...) {
        erreur = std::current_exception();
    }
    // The service may be gone by now: only the shared run is touched then.
    if (vie.valide() && _executionEnCours == execution)
        _executionEnCours.reset();
    // erreur is null after a run that returned normally, and that includes failures _executer has
    // already reported, such as a lost network. Waiters get an exception only for what it let
    // through.
    execution->terminer(erreur);
}

QCoro::Task<> SyncService::_executer()
{
    rafraichirStatut({.enCours = true});
    // Every step is caught: a run must never leave the status running.
    try {
        _baseDonnees.purgerJournal();
        // Not awaited: it goes on off the event loop while the run pushes and pulls.
        _entretien->executerSiDu();
        // The client belongs to this run and must outlive both steps below, which borrow it by
        // reference.
        const std::unique_ptr<ApiOrvantis> api = co_await _attendre(_fabriqueApi());
        // A push that returns false skips the pull, and a false from either step leaves the last
        // success date as it was.
        if (co_await _attendre(_envoyer(*api)) && co_await _attendre(_etapesDuPull(*api))) {
            // Written before the refresh, which reads this key again to fill dernierSucces.
            _baseDonnees.ecrireEtat(QStringLiteral("dernier_sync_reussi"), horodatageLocal(_horloge()));
            rafraichirStatut({.effacerBlocage = true, .enCours = false, .reseau = EtatReseau::enLigne});
            co_return;
        }
    } catch (const OperationInterrompueException &) {
        // Passed on with no journal line and no status change; _lancer hands it to the waiters.
        throw;
    } catch (const ApiException &erreur) {
        _terminerMemeSiEchec([&] { _gererErreurGlobale(erreur); });
    } catch (const std::exception &erreur) {
        qCWarning(tracesSync, "Synchronisation interrompue : %s", qUtf8Printable(codeEchec(erreur)));
        _terminerMemeSiEchec([&] {
            _baseDonnees.journaliser(QStringLiteral("Synchronisation interrompue : ") + texteErreur(erreur),
                                     QStringLiteral("erreur"));
        });
        // A full disk shows its message as the blocking reason; for other errors caught here the
        // reason on show is left alone.
        if (const auto *refus = dynamic_cast<const OrvantisException *>(&erreur); refus && disquePlein(*refus))
            rafraichirStatut({.bloque = refus->message()});
    }
    // Reached after a step that returned false as well as after a reported failure: only enCours
    // is given, so a reason set earlier in the run stays.
    rafraichirStatut({.enCours = false});
}

// Once a full disk has been put in the status, this returns normally and _executer goes on to its
// end; other failures of the report are thrown again after enCours is cleared.
void SyncService::_terminerMemeSiEchec(const std::function<void()> &signalement)
{
    try {
        signalement();
    } catch (const OrvantisException &erreur) {
        // The journal itself may be what failed: the run still stops running.
        rafraichirStatut({.enCours = false});
        // A full disk takes the journal line too: the status is then all that can say it.
        if (!disquePlein(erreur))
            throw;
        rafraichirStatut({.bloque = erreur.message()});
    } catch (...) {
        rafraichirStatut({.enCours = false});
        throw;
    }
}

// The key "premier_chargement_ok" chooses the path: "0" reloads the company and skips the ordinary
// steps, "1" takes them in turn, and any other value or none pulls nothing yet returns true, so
// the push alone counts as a success.
QCoro::Task<bool> SyncService::_etapesDuPull(ApiOrvantis &api)
{
    const auto premierChargement = _baseDonnees.lireEtat(QStringLiteral("premier_chargement_ok"));
    if (premierChargement == QStringLiteral("0")) {
        // The server forgot our cursor in an earlier run: load the company again.
        PremierChargement chargement(api, _baseDonnees, taillePage, _vie.garde());
        co_await _attendre(chargement.executer({}));
        co_return true;
    }
    if (premierChargement != QStringLiteral("1"))
        co_return true;
    co_await _attendre(_rafraichirReferentiels(api));
    if (!co_await _attendre(_recevoir(api))) {
        rafraichirStatut({.bloque = QStringLiteral("Rechargement complet nécessaire : il aura lieu à la prochaine "
                                                   "synchronisation.")});
        co_return false;
    }
    co_await _attendre(_chargerHistorique(api));
    co_await _attendre(_rafraichirGestion(api));
    co_return true;
}

void SyncService::_gererErreurGlobale(const ApiException &erreur)
{
    if (erreur.reseau()) {
        rafraichirStatut({.enCours = false, .reseau = EtatReseau::horsLigne});
        return;
    }
    // An HTTP answer, even a refusal, shows that the server was reached, hence enLigne before the
    // case is sorted out.
    rafraichirStatut({.enCours = false, .reseau = EtatReseau::enLigne});
    if (erreur.jetonRefuse()) {
        _baseDonnees.journaliser(QStringLiteral("Jeton refusé par le serveur : reconnexion nécessaire."),
                                 QStringLiteral("erreur"));
        rafraichirStatut({.bloque = QStringLiteral("Session expirée : reconnectez-vous.")});
        if (_surJetonRefuse)
            _surJetonRefuse();
    } else if (erreur.statut() == 403) {
        _baseDonnees.journaliser(QStringLiteral("Accès refusé : ") + erreur.message(), QStringLiteral("erreur"));
        rafraichirStatut({.bloque = erreur.message()});
    } else {
        qCWarning(tracesSync, "Synchronisation en échec : HTTP %d, code %s", erreur.statut(),
                  qUtf8Printable(erreur.code()));
        _baseDonnees.journaliser(
            QStringLiteral("Erreur serveur %1 : %2").arg(erreur.statut()).arg(erreur.message()),
            QStringLiteral("erreur"));
        // A 409 thus stays on show until a success clears it, while a 500 leaves only its journal
        // line and the next run may pass.
        if (bloqueLaSynchronisation(erreur.statut()))
            rafraichirStatut({.bloque = erreur.message()});
    }
}
