/*
 * Plays the synchronisation subsystem for tests: it builds a real SyncService for each session,
 * plus a scheduler when settings were given, and counts starts, stops and first loads. A first
 * load reports progress, may stop at a gate that relacher() opens, then asks the server through
 * the caller's guard and writes the company and the completion flag. Sessions hold a reference to
 * the subsystem, which must outlive them.
 */
#include "tests/support/synchronisation_essai.h"

#include "data/app_database.h"
#include "sync/connectivite.h"
#include "sync/sync_service.h"

SynchroSessionEssai::SynchroSessionEssai(ContexteSynchro contexte, SynchronisationEssai &parent)
    : _contexte(std::move(contexte))
    , _parent(parent)
    , _service(std::make_unique<SyncService>(SyncService::Dependances{
          .fabriqueApi = _contexte.apiConnectee,
          .baseDonnees = _contexte.db,
          .surJetonRefuse = _contexte.surJetonRefuse,
          .garde = _contexte.garde,
      }))
{
    _service->rafraichirStatut();
    if (_parent.planification) {
        _connectivite = std::make_unique<Connectivite>();
        _planificateur = std::make_unique<PlanificateurSynchro>(*_service, *_connectivite, *_parent.planification);
    }
}

// Defined here, where Connectivite and SyncService are complete types, as deleting the members
// requires.
SynchroSessionEssai::~SynchroSessionEssai() = default;

QCoro::Task<> SynchroSessionEssai::arreter()
{
    ++_parent.arrets;
    if (_planificateur)
        co_await _planificateur->arreter();
}

QCoro::Task<> SynchroSessionEssai::executer()
{
    const Garde garde = _contexte.garde;
    try {
        const auto api = co_await garde(_contexte.apiConnectee());
        co_await garde(api->appeler(QStringLiteral("POST"), QStringLiteral("/sync/push")));
    } catch (const ApiException &erreur) {
        if (!erreur.jetonRefuse())
            throw;
        // The session must still be alive when this returns: the run then writes one of its
        // members.
        _contexte.surJetonRefuse();
    }
    ++_executions;
}

QCoro::Task<std::unique_ptr<SynchroSession>> SynchronisationEssai::demarrer(ContexteSynchro contexte)
{
    ++demarrages;
    // Counted before contexte is moved into the session.
    droitsAuDemarrage.push_back(contexte.db.selectionner(contexte.db.droitsLocaux()).size());
    co_return std::make_unique<SynchroSessionEssai>(std::move(contexte), *this);
}

QCoro::Task<> SynchronisationEssai::premierChargement(DemandePremierChargement demande)
{
    ++chargements;
    demande.progres({QStringLiteral("referentiels"), 0});
    if (_retenir) {
        for (const auto &etape : _etapes)
            demande.progres(etape);
        co_await Attente{*this};
    }
    const Json reponse = co_await demande.garde(demande.api->referentiels());
    const Json &societe = reponse.at("societe");
    demande.db.insererOuMettreAJour(
        demande.db.societesLocales(),
        SocietesLocalesCompanion::insert(QString::fromStdString(societe.at("code").get<std::string>()),
                                         QString::fromStdString(societe.at("nom").get<std::string>())));
    demande.db.ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
    demande.progres({QStringLiteral("termine"), 1});
}

void SynchronisationEssai::retenir(std::vector<Progression> etapes)
{
    _retenir = true;
    _etapes = std::move(etapes);
}

void SynchronisationEssai::relacher()
{
    // The hold is lifted and the handle taken before resuming, so a load started by the resumed
    // one passes the gate and enAttente() is already false.
    _retenir = false;
    if (const auto suite = std::exchange(_enAttente, std::nullopt))
        suite->resume();
}
