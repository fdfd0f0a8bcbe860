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
// their decisions that wait for the network.
class GestionAvancee
{
public:
    using Horloge = std::function<QDateTime()>;

    GestionAvancee(AppDatabase &base, Horloge horloge, std::function<QString()> nouvelUuid);

    // The state key of the cached reply of a page.
    static QString cle(const QString &chemin, const std::optional<Query> &query = std::nullopt);
    // The queued form of a POST, or none when it is always sent directly.
    static std::optional<OperationGestion> operationPour(const QString &chemin,
                                                         const std::optional<nlohmann::ordered_json> &corps);

    // Stores the sections of "/gestion/instantane" as the cached replies of
    // their pages, then applies again what the queued decisions change in
    // them, in one transaction.
    void memoriserInstantane(const nlohmann::ordered_json &instantane);
    // The reply of a page read now, kept for when the network fails.
    void memoriser(const QString &chemin, const std::optional<Query> &query, const nlohmann::ordered_json &reponse);

    // Queued decisions not sent yet: a new one must then wait behind them.
    bool decisionsEnAttente();
    // In one transaction: the outbox row, its effect on the cached replies,
    // and a fresh snapshot asked of the next synchronisation.
    void enfiler(const OperationGestion &operation);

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
    // What the decision changes in the cached replies, as the server will.
    void _appliquer(const OperationGestion &operation);
    // Replaces the cached reply of the page.
    void _memoriser(const QString &chemin, const nlohmann::ordered_json &reponse, const std::optional<Query> &query,
                    const QDateTime &le);

    AppDatabase &_base;
    Horloge _horloge;
    std::function<QString()> _nouvelUuid;
};
