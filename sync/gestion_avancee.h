#pragma once

#include "core/api_v1.h"
#include "sync/choix_transfert.h"
#include "sync/operation_gestion.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// The local cache of the online management screens, and the queue of
// their decisions that wait for the network: an advanced operation is an
// ordinary outbox row without undo snapshot, whose expected effect is made at
// once on the cached replies and made again over each fresh snapshot while
// it waits.
class GestionAvancee
{
public:
    using Horloge = std::function<QDateTime()>;
    // The direct POST of a call, that queue may stand in for.
    using Envoi = std::function<QCoro::Task<Json>()>;
    // A GET of the server, for a decision whose POST may have been done.
    using Relecture = std::function<QCoro::Task<Json>(QString chemin, std::optional<Query> query)>;

    // ouverte: whether the database is still the session's after a wait (a
    // sign-out drops it); always, without one.
    GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid,
                   std::function<bool()> ouverte = {});

    // The nine operation types this queue writes.
    static const QStringList &types();

    // The state key of the cached reply of a page: the path, "?", then the
    // query's pairs in their order.
    static QString cle(const QString &chemin, const std::optional<Query> &query = std::nullopt);
    // The queued form of a POST, or none when it is always sent directly.
    static std::optional<OperationGestion> operationPour(const QString &chemin,
                                                         const std::optional<nlohmann::ordered_json> &corps);

    // Advanced operations still waiting: a new one must then wait behind them.
    bool fileOccupee();
    // The server's reply to envoi, or {"ok": true, "en_attente": true} when
    // the operation was queued instead: at once behind a busy queue, or when
    // envoi could not leave for want of network. When envoi went and its
    // answer was lost, the decision's item is read again with relecture: the
    // decision is queued only while the item still waits for one, else it is
    // taken ({"ok": true}); when the item cannot be read either, the outcome
    // is unknown (ResultatInconnuException) and nothing is queued. Any other
    // failure is thrown, nothing queued.
    QCoro::Task<nlohmann::ordered_json> envoyerOuEnfiler(OperationGestion operation, Envoi envoi,
                                                         Relecture relecture);
    // In one transaction: the outbox row, its effect on the cached replies,
    // and a fresh snapshot asked of the next synchronisation.
    void enfiler(const OperationGestion &operation);
    // What the operation changes in the cached replies, as the server will;
    // a reply never read is left absent.
    void appliquerEffet(const OperationGestion &operation);
    // The effects of the waiting operations again, oldest first.
    void reappliquerEnAttente();

    // Stores the sections of "/gestion/instantane" as the cached replies of
    // their pages, then applies again what the waiting operations change in
    // them, in one transaction.
    void memoriserInstantane(const nlohmann::ordered_json &instantane);
    // The reply of a page read now, kept for when the network fails.
    void memoriser(const QString &chemin, const std::optional<Query> &query, const nlohmann::ordered_json &reponse);
    // The cached transfer list's data, or none.
    std::optional<nlohmann::ordered_json> lireMemorise();

    // Stock transfers. A new one is only queued: "transfert.creer", then
    // "transfert.envoyer" when it leaves at once, in one transaction, and it
    // shows at once in the kept list and detail. No rights, stores or stock
    // are checked here: the server decides when it gets it. Refused with a
    // GestionException when it has no line, a quantity not above 0, or the
    // same store (or the central stock, none) at both ends. Gives its uuid.
    QString creerTransfert(const std::optional<QString> &source, const std::optional<QString> &destination,
                           const std::vector<LigneTransfertDemandee> &lignes, const QString &motif, bool envoyer);
    // True once the synchronisation delivers the stock per store and has
    // loaded all of it.
    bool stockParMagasinDisponible();
    // What each product has at the source (none: the central stock, which
    // holds what the stores do not), in thousandths; none while the stock
    // per store cannot be trusted.
    std::optional<QHash<QString, qint64>> disponiblesA(const std::optional<QString> &source,
                                                      const QSet<QString> &produits);
    // The active stores by name.
    std::vector<ChoixMagasin> magasinsLocaux();
    // At most 30 active products by label: the label holds the text, or the
    // barcode is the whole text; every one for an empty text.
    std::vector<ChoixProduit> produitsLocaux(const QString &recherche);

private:
    using Edition = std::function<void(nlohmann::ordered_json &donnees)>;

    // Edits the data of a cached reply in place, keeping its date.
    void _modifier(const QString &chemin, const Edition &edition, const std::optional<Query> &query = std::nullopt);
    // Marks one notification read, or all without uuid, and counts the unread.
    static void _marquerLues(nlohmann::ordered_json &notifications, const std::optional<QString> &uuid = std::nullopt);
    // A transfer created here, shown at the head of the list and in its own
    // detail until the server lists it.
    void _afficherTransfertEnAttente(const nlohmann::ordered_json &payload);
    QString _nomMagasin(const nlohmann::ordered_json &uuid);
    std::optional<nlohmann::ordered_json> _entree(const QString &cle);
    void _memoriser(const QString &chemin, const nlohmann::ordered_json &reponse, const std::optional<Query> &query,
                    const QDateTime &le);

    AppDatabase &_base;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
    std::function<bool()> _ouverte;
};
