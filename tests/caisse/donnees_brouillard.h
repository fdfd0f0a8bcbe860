#pragma once

#include "data/app_database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

// Writes a company database as the pull and the till leave it: sessions and
// sales of the company's copy through the pull's own step, the workstation's
// sessions and sales with their outbox operations.
class DonneesBrouillard
{
public:
    using Json = nlohmann::ordered_json;
    // Means and amount, in the order paid.
    using Paiements = std::vector<std::pair<const char *, qint64>>;

    struct SessionDuPoste
    {
        const char *uuid;
        QDateTime ouverteLe;
        const char *statut = "fermee";
        const char *magasin = "MAG-1";
        qint64 fond = 0;
        std::optional<qint64> declare{};
        std::optional<qint64> attendu{};
        std::optional<qint64> ecart{};
        // The state of its "session.ouvrir"; none: no operation at all.
        std::optional<const char *> operation = "en_attente";
    };
    struct VenteDuPoste
    {
        const char *uuid;
        const char *session;
        QDateTime venduLe;
        Paiements paiements;
        const char *statut = "valide";
        // The state of its "vente.creer".
        const char *operation = "en_attente";
    };

    explicit DonneesBrouillard(AppDatabase &base);

    // Its total is the sum of its payments; numbered after its uuid in capitals.
    void venteLocale(const VenteDuPoste &vente);
    void sessionLocale(const SessionDuPoste &session);
    // A record of the server's "ventes" as the pull writes it, with its
    // payments' records.
    void venteSociete(const char *uuid, const char *session, const QDateTime &vendueLe, const Paiements &paiements,
                      Json autres = Json::object());
    void paiementSociete(const char *uuid, const char *venteUuid, const char *moyen, qint64 montant);
    // A record of the server's "sessions_caisse" as the pull writes it.
    void sessionSociete(const char *uuid, const QDateTime &ouverteLe, Json autres = Json::object());
    void regularisation(const char *uuid, const char *session, const char *action, std::optional<qint64> montantApres,
                        std::optional<QString> creeLe);
    // The state keys of a workstation whose pull brought the journal's three
    // tables to their end.
    void historiqueComplet();

private:
    void _enregistrementSociete(const char *table, const QString &uuid, const Json &donnees);
    void _operation(const QString &opUuid, const char *type, const Json &payload, const char *etat);

    AppDatabase &_base;
};
