#pragma once

#include "socle/base/api_exception.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using Json = nlohmann::ordered_json;
// Sent in the order given: some routes read their parameters in a set order.
using Query = QList<std::pair<QString, QString>>;

// What a client is given besides the server address.
struct OptionsApi
{
    std::optional<QString> token{};
    std::optional<QString> codeSociete{};
    QString versionApp = QStringLiteral("1.0.0");
    // Called with "url_mise_a_jour" (or none) when a reply has HTTP 426.
    std::function<void(std::optional<QString>)> miseAJour{};
    std::chrono::milliseconds delaiMax = std::chrono::seconds(25);
};

// The one client of the server: JSON over HTTPS under the address followed by
// "/api/v1". Every failure comes out as an ApiException.
class ApiV1
{
public:
    explicit ApiV1(QString adresseBase, OptionsApi options = {});
    ~ApiV1();

    ApiV1(const ApiV1 &) = delete;
    ApiV1 &operator=(const ApiV1 &) = delete;

    // Runs the event loop until no client is left, or the time is up. Called
    // before the application object goes: a request still in flight keeps
    // Qt's network thread running, and that thread must not outlive Qt.
    static void laisserFinir(std::chrono::milliseconds delaiMax);

    // GET with the query, or POST with the body ("{}" when none).
    QCoro::Task<Json> appeler(QString methode, QString chemin, std::optional<Json> corps = std::nullopt,
                              std::optional<Query> query = std::nullopt);

    QCoro::Task<Json> ping();
    QCoro::Task<Json> login(QString appareilNom, QString appareilUuid, QString codeSociete, QString identifiant,
                            QString password);
    QCoro::Task<Json> loginEmpreinte(QString appareilNom, QString appareilUuid, QString empreinteToken);
    QCoro::Task<Json> logout();
    QCoro::Task<Json> motDePasseOublie(QString identifiant);
    QCoro::Task<Json> reinitialiserMotDePasse(QString code, QString identifiant, QString nouveau);
    QCoro::Task<Json> inscriptionDemander(Json corps);
    QCoro::Task<Json> inscriptionVerifier(QString code, QString demandeUuid);
    QCoro::Task<Json> changerMotDePasse(QString actuel, QString nouveau);
    QCoro::Task<Json> changerIdentifiant(QString identifiant, QString motDePasse);
    QCoro::Task<Json> activerEmpreinte(QString motDePasse);
    QCoro::Task<Json> desactiverEmpreinte();
    QCoro::Task<Json> ticketsSupport();
    QCoro::Task<Json> creerTicketSupport(QString categorie, QString sujet, QString message, QString ticketUuid);
    QCoro::Task<Json> catalogueCommun();
    QCoro::Task<Json> catalogueCommunImporter(std::optional<Json> familles = std::nullopt);
    QCoro::Task<Json> referentiels(std::optional<QString> logoHash = std::nullopt);
    QCoro::Task<Json> instantaneGestion();
    QCoro::Task<Json> rapport(QString cle, Query query);

private:
    Json _traiterReponse(int statut, const QByteArray &octets) const;

    QString _adresseBase;
    OptionsApi _options;
    std::unique_ptr<QNetworkAccessManager> _http;

    static inline int _enVie = 0;
};

// The session hands out clients of this type; ApiV1 is its only form.
using ApiOrvantis = ApiV1;
