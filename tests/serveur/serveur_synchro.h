#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QHash>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The server side of the synchronisation on a local test server: it applies
// pushed operations once each (a repeat is answered "deja_recue"), pages out a
// scripted change log and history tables, and can be told to refuse, defer,
// fail, delay or drop what it is sent. Every other path is scripted on
// essai(); a handler set there with repondreSelon replaces this one's.
class ServeurSynchro
{
public:
    // One operation as the server keeps it, under its op_uuid.
    struct OperationRecue
    {
        QString opUuid;
        QString type;
        nlohmann::ordered_json payload;
        QString creeLe;
        // Times it came in a batch the server read (repeats included).
        int receptions = 0;
        // Times it was applied: 0 or 1, since a repeat is not applied again.
        int applications = 0;
        // Answered "rejetee": kept too, so a repeat is "deja_recue" although
        // nothing was applied.
        bool refusee = false;
    };

    // Port 0: any free port.
    explicit ServeurSynchro(ServeurEssai::Mode mode = ServeurEssai::Mode::http, quint16 port = 0);
    ServeurSynchro(const ServeurSynchro &) = delete;
    ServeurSynchro &operator=(const ServeurSynchro &) = delete;

    ServeurEssai &essai() { return _serveur; }
    QString adresse() const { return _serveur.adresse(); }

    // Requests of the synchronisation this function turns down get 401.
    void exigerAutorisation(std::function<bool(const RequeteRecue &)> autorisee);

    // Push, per operation, until leverRegles(); a rule on an op_uuid wins
    // over one on its type. An empty code or message is left out of the
    // result.
    void refuserOperation(const QString &opUuid, QString code = {}, QString message = {});
    void refuserType(const QString &type, QString code = {}, QString message = {});
    // Answered "differee" and not applied; sent again after leverRegles(), it is.
    void differerOperation(const QString &opUuid, QString message = {});
    void differerType(const QString &type, QString message = {});
    // Every batch that holds this operation gets this HTTP status, and
    // nothing of it is applied. A null body gives {"message": ...}.
    void refuserLotsAvec(const QString &opUuid, int statut, nlohmann::ordered_json corps = nullptr);
    void leverRegles();

    // Push, what befalls the next batches: each call queues `fois` incidents,
    // one per batch request, taken in the order queued.
    // The HTTP status, nothing applied.
    void repondreAuxLots(int statut, int fois = 1, nlohmann::ordered_json corps = nullptr);
    // The connection dropped before anything is applied.
    void couperAvantApplication(int fois = 1);
    // The batch applied, then the connection dropped before any answer.
    void couperApresApplication(int fois = 1);
    // The batch applied, the answer sent after the delay.
    void retarderLots(std::chrono::milliseconds delai, int fois = 1);
    // The batch applied, the answer held until essai().relacher().
    void retenirLots(int fois = 1);

    std::optional<OperationRecue> operation(const QString &opUuid) const;
    // 0 for an operation never applied or never received.
    int applications(const QString &opUuid) const;
    // In the order they were applied.
    std::vector<OperationRecue> operationsAppliquees() const;

    // Pull: the change log, paged from position "since" ("curseur" is the
    // position after the page). A position the log does not hold gets 409
    // "curseur_invalide".
    void ajouterChangements(const nlohmann::ordered_json &changements);
    qint64 tailleJournal() const;
    // The next `fois` pulls get 409 "curseur_invalide", whatever their position.
    void invaliderCurseur(int fois = 1);

    // History: the rows {uuid, data} of one server table, paged from
    // position "apres". A table never given gets 404.
    void definirHistorique(const QString &table, const nlohmann::ordered_json &lignes);
    // Every request for that table gets this HTTP status.
    void refuserHistorique(const QString &table, int statut);

    void definirReferentiels(nlohmann::ordered_json referentiels);
    // Called with each operation as it is applied.
    void surApplication(std::function<void(const OperationRecue &)> suite);
    void definirInstantane(nlohmann::ordered_json instantane);
    // A section of the snapshot made afresh at each request from what the
    // server holds then; it takes the place of a section of that name.
    void sectionInstantane(const QString &nom, std::function<nlohmann::ordered_json()> section);

private:
    enum class Issue { rejetee, differee, statutDuLot };
    struct Regle
    {
        Issue issue;
        QString code{};
        QString message{};
        int statut = 0;
        nlohmann::ordered_json corps{};
    };
    enum class Incident { statut, couperAvant, couperApres, retarder, retenir };
    struct IncidentLot
    {
        Incident genre;
        int statut = 0;
        nlohmann::ordered_json corps{};
        std::chrono::milliseconds delai{0};
    };
    struct Historique
    {
        std::vector<std::string> lignes;
        int refus = 0;
    };

    void _ajouterIncident(IncidentLot incident, int fois);
    const Regle *_regle(const QString &opUuid, const QString &type) const;
    ReponseEssai _autorise(const RequeteRecue &requete, const std::function<ReponseEssai()> &reponse) const;
    ReponseEssai _pousser(const RequeteRecue &requete);
    nlohmann::ordered_json _appliquerLot(const nlohmann::ordered_json &operations);
    ReponseEssai _tirer(const RequeteRecue &requete);
    ReponseEssai _historique(const RequeteRecue &requete);

    ServeurEssai _serveur;
    std::function<bool(const RequeteRecue &)> _autorisee;
    std::map<QString, Regle> _reglesOperation;
    std::map<QString, Regle> _reglesType;
    std::deque<IncidentLot> _incidents;
    QHash<QString, OperationRecue> _recues;
    std::vector<QString> _ordreApplication;
    std::function<void(const OperationRecue &)> _surApplication;
    // Compact JSON texts: a log of 100,000 changes stays small and pages fast.
    std::vector<std::string> _journal;
    int _curseursInvalides = 0;
    std::map<QString, Historique> _historiques;
    nlohmann::ordered_json _referentiels = nlohmann::ordered_json::object();
    nlohmann::ordered_json _instantane = nlohmann::ordered_json::object();
    std::map<QString, std::function<nlohmann::ordered_json()>> _sectionsInstantane;
};
