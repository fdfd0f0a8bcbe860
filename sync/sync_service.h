#pragma once

#include "core/api_v1.h"
#include "data/ecritures_retenues.h"
#include "socle/base/garde.h"
#include "sync/statut_synchro.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class EcriturePages;
class EntretienBase;
class ExecutionPartagee;
class OutboxOp;
struct OutboxOpsCompanion;

// The synchronisation engine of one open company: one run at a time (push
// of the outbox, reference lists, pull, company history, management
// snapshot), the undo of what the server refuses, and the observable status.
// The database belongs to whoever built the service; a run that outlives the
// service, or the garde it was given, stops at its next wait.
class SyncService : public QObject
{
    Q_OBJECT

public:
    using FabriqueApi = std::function<QCoro::Task<std::unique_ptr<ApiOrvantis>>()>;
    using Horloge = std::function<QDateTime()>;

    struct Dependances
    {
        FabriqueApi fabriqueApi;
        AppDatabase &baseDonnees;
        std::function<void()> surJetonRefuse{};
        // Ends with the session: a run then writes nothing more.
        std::optional<Garde> garde{};
        Horloge horloge = &QDateTime::currentDateTime;
        std::function<QString()> nouvelUuid{};
    };

    static constexpr int taillePage = 500;

    explicit SyncService(Dependances dependances, QObject *parent = nullptr);
    ~SyncService() override;

    const StatutSynchro &statut() const { return _statutCourant; }
    void rafraichirStatut(ChangementStatut changement = {});
    void declarerReseau();

    // Starts a run, or joins the one in progress; ends with that run.
    QCoro::Task<> synchroniser();
    // synchroniser as a value, for a button's action.
    std::function<QCoro::Task<>()> actionSynchroniser();
    bool enExecution() const { return _executionEnCours != nullptr; }

    // A refused operation goes back into the queue, or away for good.
    void reessayerOperation(qint64 id);
    void abandonnerOperation(qint64 id);
    // The text the refused-operations page shows when an operation cannot
    // be sent again as stored (its password or API key was masked); none
    // when it can.
    static std::optional<QString> motifNonRenvoyable(const OutboxOp &operation);

signals:
    void statutChange();

private:
    template<class T>
    QCoro::Task<T> _attendre(QCoro::Task<T> tache) const;

    QCoro::Task<> _lancer(std::shared_ptr<ExecutionPartagee> execution);
    QCoro::Task<> _executer();
    void _gererErreurGlobale(const ApiException &erreur);

    // The push and what it writes of each answer; false when the run must
    // stop after it: before the end of the outbox, or at its end with every
    // operation met refused or given up.
    QCoro::Task<bool> _envoyer(ApiOrvantis &api);
    void _confirmer(const OutboxOp &operation, const nlohmann::ordered_json &resultat);
    void _marquerRejetee(const OutboxOp &operation, const QString &code, const QString &message);
    void _programmerNouvelEssai(const std::vector<OutboxOp> &operations, const QString &message);
    static QString _sansSecrets(const QString &payload);

    // The undo of refused operations, newest first, in one transaction.
    void _annulerEnOrdreInverse(const std::vector<OutboxOp> &operations);
    void _annulerLocalement(const OutboxOp &operation);

    QCoro::Task<> _rafraichirReferentiels(ApiOrvantis &api);
    // The steps after the push; false when the run must not count as a success.
    QCoro::Task<bool> _etapesDuPull(ApiOrvantis &api);
    // False when the server no longer knows the cursor: the next run loads the company again.
    QCoro::Task<bool> _recevoir(ApiOrvantis &api);
    // The pages of the pull; the tables they wrote join ecrites untold.
    QCoro::Task<bool> _recevoirPages(ApiOrvantis &api, EcrituresRetenues &ecrites);
    QCoro::Task<> _chargerHistorique(ApiOrvantis &api);
    QCoro::Task<> _rafraichirGestion(ApiOrvantis &api);

    FabriqueApi _fabriqueApi;
    AppDatabase &_baseDonnees;
    std::function<void()> _surJetonRefuse;
    std::optional<Garde> _gardeExterne;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
    Garde::Source _vie;
    StatutSynchro _statutCourant;
    std::shared_ptr<ExecutionPartagee> _executionEnCours;
    // The purge and the return of free pages, beside the runs.
    std::unique_ptr<EntretienBase> _entretien;
    // The pull's pages, written off the event loop.
    std::unique_ptr<EcriturePages> _pages;

    // Reports a failure of the run; should the report fail too, the status
    // stops running before that error goes to the callers, or, for a full
    // disk, says so in its place.
    void _terminerMemeSiEchec(const std::function<void()> &signalement);

    // Push and refusals: where the push goes after one request, the batch
    // narrowed to single sends, the writes made only while a row is still as
    // read, the refusals that follow a refused creation, and the undo of one
    // operation under a fresh read of its row.
    enum class SuiteEnvoi { arreter, reprendre, terminer, unParUn };
    // What one push has seen so far: an operation refused or given up, an
    // operation the server took.
    struct BilanEnvoi
    {
        bool abandon = false;
        bool confirmation = false;
    };
    QCoro::Task<SuiteEnvoi> _envoyerLot(ApiOrvantis &api, std::vector<OutboxOp> lot, BilanEnvoi &bilan);
    SuiteEnvoi _traiterEchec(const std::vector<OutboxOp> &lot, const ApiException &erreur, BilanEnvoi &bilan);
    SuiteEnvoi _traiterReponse(const std::vector<OutboxOp> &lot, const nlohmann::ordered_json &reponse,
                               BilanEnvoi &bilan);
    SuiteEnvoi _noterErreurClient(const OutboxOp &operation, const ApiException &erreur, BilanEnvoi &bilan);
    void _refuserEtAnnuler(const OutboxOp &operation, const QString &code, const QString &message,
                           BilanEnvoi &bilan);
    std::optional<OutboxOp> _relire(qint64 id);
    bool _ecrireIssue(const OutboxOp &operation, const OutboxOpsCompanion &issue);
    void _terminerAnnulations();
    std::vector<OutboxOp> _refuserSuitesDeCreation(const OutboxOp &creation);
    void _annulerSousRelecture(qint64 id);
    // An undo that fails is journalled and the caller goes on.
    void _annulerSansArreter(const OutboxOp &operation);
};

template<class T>
QCoro::Task<T> SyncService::_attendre(QCoro::Task<T> tache) const
{
    const Garde vie = _vie.garde();
    const std::optional<Garde> externe = _gardeExterne;
    if (externe)
        co_return co_await (*externe)(vie(std::move(tache)));
    co_return co_await vie(std::move(tache));
}
