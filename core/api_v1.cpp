/*
 * Sends requests to the server and turns each reply into a JSON object or an exception. The route
 * methods only build a path with a body or a query; all of them go through appeler, which sets the
 * headers, bounds the size and the waiting time, and sorts network failures by whether the request
 * may have reached the server. A reply with an HTTP status then passes to _traiterReponse, which
 * decodes it and decides between result and error. A shared count of living clients lets
 * laisserFinir wait for them before the application ends.
 */
#include "core/api_v1.h"

#include "core/corps_envoi_unique.h"
#include "core/taille_max_reponse.h"
#include "core/traces_core.h"
#include "data/json_borne.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

namespace {

// The deepest legitimate reply nests a handful of levels.
constexpr int profondeurMaxReponse = 64;

std::string texte(const QString &valeur)
{
    return valeur.toStdString();
}

// Absent and empty count alike, so an empty token or company code sends no header rather than a
// blank one.
bool estNonVide(const std::optional<QString> &valeur)
{
    return valeur && !valeur->isEmpty();
}

// Each key and value percent-encoded, "+" included, which servers would
// otherwise read as a space.
QString texteQuery(const Query &query)
{
    // The pair ("nom", "a+b c") becomes nom=a%2Bb%20c. The order of the pairs is kept.
    QStringList paires;
    for (const auto &[cle, valeur] : query)
        paires << QString::fromLatin1(QUrl::toPercentEncoding(cle) + '=' + QUrl::toPercentEncoding(valeur));
    return paires.join(QLatin1Char('&'));
}

// The text of the first non-empty list of "errors" whose first element is a
// text, else a non-empty "message".
std::optional<QString> messageServeur(const std::optional<Json> &objet)
{
    if (!objet)
        return std::nullopt;
    const auto erreurs = objet->find("errors");
    if (erreurs != objet->end() && erreurs->is_object()) {
        // {"errors": {"nom": [], "code": ["Requis."]}, "message": "Invalide"} gives "Requis.": the
        // empty list is passed over, and "message" serves only when no list yields a text.
        for (const auto &liste : *erreurs) {
            if (liste.is_array() && !liste.empty() && liste.front().is_string())
                return QString::fromStdString(liste.front().get<std::string>());
        }
    }
    const auto message = objet->find("message");
    if (message != objet->end() && message->is_string() && !message->get<std::string>().empty())
        return QString::fromStdString(message->get<std::string>());
    return std::nullopt;
}

// The network layer's failures that mean no usable answer came, redirects
// refused for leaving the origin included: a status line alone is no answer.
bool sansReponseUtilisable(QNetworkReply::NetworkError erreur)
{
    // Errors that Qt derives from an HTTP status, such as 401 or 404, fall to the default, so
    // their bodies are still read for the server's own message.
    switch (erreur) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
    // The connection dropped after a body went out, which is never sent twice.
    case QNetworkReply::ContentReSendError:
        return true;
    default:
        return false;
    }
}

// The failures that come before any byte of the request reached a server.
bool nonEnvoyee(QNetworkReply::NetworkError erreur)
{
    // A strict subset of the list above. A timeout or a closed connection is left out because the
    // server may already have acted on the request by then.
    switch (erreur) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

} // namespace

ApiV1::ApiV1(QString adresseBase, OptionsApi options)
    : _adresseBase(std::move(adresseBase))
    , _options(std::move(options))
    , _http(std::make_unique<QNetworkAccessManager>())
{
    // A plain int shared by all clients: they must be created, destroyed and waited for on the
    // same thread.
    ++_enVie;
}

ApiV1::~ApiV1()
{
    --_enVie;
}

void ApiV1::laisserFinir(std::chrono::milliseconds delaiMax)
{
    const QDeadlineTimer fin(delaiMax);
    // Events must run for pending replies to finish and their clients to go. Short turns let the
    // count and the deadline be looked at again often. A client still held elsewhere keeps the
    // count above zero, and the wait then lasts the whole of delaiMax.
    while (_enVie > 0 && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// references could dangle after the wait. The client itself is not copied: it must live until the
// task ends, since _options and _traiterReponse are used after the wait.
QCoro::Task<Json> ApiV1::appeler(QString methode, QString chemin, std::optional<Json> corps, std::optional<Query> query)
{
    QUrl adresse(_adresseBase + QStringLiteral("/api/v1") + chemin);
    // Nothing has been sent at this point, hence nonEnvoyee. An empty base address is tested
    // apart, because the path alone would still form a valid relative URL.
    if (_adresseBase.isEmpty() || !adresse.isValid())
        throw ApiException::nonEnvoyee();
    // The text is already percent-encoded, so strict parsing takes it without any mending. An
    // empty query adds no "?" to the address.
    if (query && !query->isEmpty())
        adresse.setQuery(texteQuery(*query), QUrl::StrictMode);

    QNetworkRequest requete(adresse);
    requete.setRawHeader("Accept", "application/json");
    requete.setRawHeader("Content-Type", "application/json");
    requete.setRawHeader("X-App-Locale", "fr");
    requete.setRawHeader("X-App-Version", _options.versionApp.toUtf8());
    if (estNonVide(_options.token))
        requete.setRawHeader("Authorization", "Bearer " + _options.token->toUtf8());
    if (estNonVide(_options.codeSociete))
        requete.setRawHeader("X-Code-Societe", _options.codeSociete->toUtf8());
    // The token never follows a redirect to another origin.
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    // Outlives the reply, which reads it until it finishes.
    std::unique_ptr<CorpsEnvoiUnique> corpsEnvoye;
    // Only the exact text "GET" sends without a body; any other method name goes out as a POST. A
    // body given with GET is ignored.
    if (methode != QStringLiteral("GET")) {
        corpsEnvoye = std::make_unique<CorpsEnvoiUnique>(corps ? QByteArray::fromStdString(corps->dump())
                                                               : QByteArray("{}"));
        requete.setHeader(QNetworkRequest::ContentLengthHeader, corpsEnvoye->size());
    }
    // Declared after the body so that it is destroyed first, on the exceptions' paths too.
    std::unique_ptr<QNetworkReply> reponse(corpsEnvoye ? _http->post(requete, corpsEnvoye.get())
                                                       : _http->get(requete));
    // Checked on the announced length and on what arrived, before the body
    // is held whole.
    const qint64 tailleMax = tailleMaxReponse(chemin);
    bool tropGrande = false;
    // A missing Content-Length reads as 0 and passes the first test, so the count of bytes
    // received has to catch that case. Nothing is read before the end, so bytesAvailable covers
    // all that has arrived. The flag is set before abort because abort emits signals that may lead
    // back here.
    const auto surveiller = [&tropGrande, tailleMax, brut = reponse.get()] {
        if (tropGrande || (brut->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= tailleMax
                           && brut->bytesAvailable() <= tailleMax))
            return;
        tropGrande = true;
        brut->abort();
    };
    // The first signal stops an announced excess as soon as the headers arrive; the second stops
    // one that only shows as data comes in.
    QObject::connect(reponse.get(), &QNetworkReply::metaDataChanged, reponse.get(), surveiller);
    QObject::connect(reponse.get(), &QNetworkReply::readyRead, reponse.get(), surveiller);
    // The limit ends the wait; a late answer is dropped with the reply.
    if (!co_await qCoro(reponse.get()).waitForFinished(_options.delaiMax)) {
        // The server may have received and carried out the request, so the failure is injoignable,
        // not nonEnvoyee: a caller must not conclude that nothing happened.
        reponse->abort();
        qCInfo(tracesCore, "%s %s : pas de réponse dans le délai", qUtf8Printable(methode), qUtf8Printable(chemin));
        throw ApiException::injoignable();
    }
    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before the network error: the abort above leaves OperationCanceledError, which would
    // otherwise pass for a missing answer.
    if (tropGrande) {
        qCWarning(tracesCore, "%s %s : réponse de plus de %lld octets abandonnée", qUtf8Printable(methode),
                  qUtf8Printable(chemin), tailleMax);
        // The shift divides by 1048576, so a limit of 8388608 bytes reads as 8 Mo.
        throw ApiException(statut.toInt(), QStringLiteral("Réponse du serveur trop volumineuse (plus de %1 Mo) : "
                                                          "demande abandonnée.")
                                               .arg(tailleMax >> 20));
    }
    // An invalid status means that no HTTP reply line was received, whatever the error says.
    if (sansReponseUtilisable(reponse->error()) || !statut.isValid()) {
        qCInfo(tracesCore, "%s %s : pas de réponse (erreur réseau %d)", qUtf8Printable(methode), qUtf8Printable(chemin),
               int(reponse->error()));
        throw nonEnvoyee(reponse->error()) ? ApiException::nonEnvoyee() : ApiException::injoignable();
    }
    // The method and path only: the query, the body and the headers may hold
    // a token, a password or a company code.
    try {
        // Replies of 400 and above come here as well, since their status and body are usable.
        co_return _traiterReponse(statut.toInt(), reponse->readAll());
    } catch (const ApiException &erreur) {
        qCWarning(tracesCore, "%s %s en échec : HTTP %d, code %s", qUtf8Printable(methode), qUtf8Printable(chemin),
                  erreur.statut(), qUtf8Printable(erreur.codeErreur().value_or(QStringLiteral("aucun"))));
        throw;
    } catch (const OrvantisException &erreur) {
        // The refusal of invalid UTF-8 is built without the HTTP status, so the trace takes that
        // from the reply.
        qCWarning(tracesCore, "%s %s en échec : HTTP %d, %s", qUtf8Printable(methode), qUtf8Printable(chemin),
                  statut.toInt(), qUtf8Printable(erreur.code()));
        throw;
    }
}

// Returns an object for a status below 400 and throws otherwise. The encoding is checked first,
// whatever the status, so the texts taken from the body later are valid UTF-8.
Json ApiV1::_traiterReponse(int statut, const QByteArray &octets) const
{
    if (!octets.isValidUtf8())
        throw OrvantisException(QStringLiteral("utf8_invalide"),
                                QStringLiteral("La réponse du serveur n'est pas un texte UTF-8 valide."));
    QByteArrayView corps(octets);
    // Drops the UTF-8 byte order mark, so that a body holding nothing else counts as empty.
    if (corps.startsWith("\xEF\xBB\xBF"))
        corps = corps.sliced(3);

    // Read as if it were not JSON when nested deeper than any reply is.
    std::optional<Json> objet;
    if (!corps.isEmpty()) {
        JsonBorne lu = JsonBorne::lire(std::string_view(corps.data(), size_t(corps.size())), profondeurMaxReponse);
        if (lu.valeur.is_discarded() || lu.tropProfond) {
            // Below 400 an unreadable body is a failure, as the caller would lack its result. From
            // 400 on, objet just stays empty, so that an HTML error page, for example, still ends
            // in an exception with its status and the general message.
            if (statut < 400)
                throw ApiException(statut, QStringLiteral("Réponse du serveur illisible."));
        } else {
            // Callers can rely on an object: a reply of [1,2] comes back as {"data":[1,2]}.
            objet = lu.valeur.is_object() ? std::move(lu.valeur) : Json{{"data", std::move(lu.valeur)}};
        }
    }

    // Runs before the error is thrown, and even when the body was unreadable; the callback then
    // gets no address. The 426 still ends as an exception below.
    if (statut == 426 && _options.miseAJour) {
        std::optional<QString> url;
        if (objet) {
            const auto valeur = objet->find("url_mise_a_jour");
            if (valeur != objet->end() && valeur->is_string())
                url = QString::fromStdString(valeur->get<std::string>());
        }
        _options.miseAJour(url);
    }

    if (statut < 400)
        return objet ? std::move(*objet) : Json::object();
    // The message is drawn from the object before the next line moves it into the exception.
    // Without one, a status of 503 reads "Erreur serveur (HTTP 503)."
    const QString message = messageServeur(objet).value_or(QStringLiteral("Erreur serveur (HTTP %1).").arg(statut));
    throw ApiException(statut, message, std::move(objet), statut == 401, false);
}

QCoro::Task<Json> ApiV1::ping()
{
    return appeler(QStringLiteral("GET"), QStringLiteral("/ping"));
}

QCoro::Task<Json> ApiV1::login(QString appareilNom, QString appareilUuid, QString codeSociete, QString identifiant,
                               QString password)
{
    Json corps = Json::object();
    // The key is left out when the code is empty, rather than sent as an empty text.
    if (!codeSociete.isEmpty())
        corps["code_societe"] = texte(codeSociete);
    corps["identifiant"] = texte(identifiant);
    corps["password"] = texte(password);
    corps["appareil_uuid"] = texte(appareilUuid);
    corps["appareil_nom"] = texte(appareilNom);
    corps["plateforme"] = "android";
    corps["version_app"] = texte(_options.versionApp);
    return appeler(QStringLiteral("POST"), QStringLiteral("/auth/login"), std::move(corps));
}

QCoro::Task<Json> ApiV1::loginEmpreinte(QString appareilNom, QString appareilUuid, QString empreinteToken)
{
    Json corps = {{"appareil_uuid", texte(appareilUuid)},
                  {"appareil_nom", texte(appareilNom)},
                  {"empreinte_token", texte(empreinteToken)},
                  {"plateforme", "android"},
                  {"version_app", texte(_options.versionApp)}};
    return appeler(QStringLiteral("POST"), QStringLiteral("/auth/login-empreinte"), std::move(corps));
}

QCoro::Task<Json> ApiV1::logout()
{
    // The body holds nothing: the session to close is known only by the headers that appeler adds
    // from the options.
    return appeler(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Json::object());
}

QCoro::Task<Json> ApiV1::motDePasseOublie(QString identifiant)
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/auth/mot-de-passe-oublie"),
                   Json{{"identifiant", texte(identifiant)}});
}

QCoro::Task<Json> ApiV1::reinitialiserMotDePasse(QString code, QString identifiant, QString nouveau)
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/auth/mot-de-passe-reinitialiser"),
                   Json{{"identifiant", texte(identifiant)}, {"code", texte(code)}, {"nouveau", texte(nouveau)}});
}

QCoro::Task<Json> ApiV1::inscriptionDemander(Json corps)
{
    // The caller's object is sent unchanged, so its keys must already be those the route expects.
    return appeler(QStringLiteral("POST"), QStringLiteral("/inscription"), std::move(corps));
}

QCoro::Task<Json> ApiV1::inscriptionVerifier(QString code, QString demandeUuid)
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/inscription/verifier"),
                   Json{{"demande_uuid", texte(demandeUuid)}, {"code", texte(code)}});
}

QCoro::Task<Json> ApiV1::changerMotDePasse(QString actuel, QString nouveau)
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/compte/mot-de-passe"),
                   Json{{"actuel", texte(actuel)}, {"nouveau", texte(nouveau)}});
}

QCoro::Task<Json> ApiV1::changerIdentifiant(QString identifiant, QString motDePasse)
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/compte/identifiant"),
                   Json{{"mot_de_passe", texte(motDePasse)}, {"identifiant", texte(identifiant)}});
}

QCoro::Task<Json> ApiV1::activerEmpreinte(QString motDePasse)
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/compte/empreinte"), Json{{"mot_de_passe", texte(motDePasse)}});
}

QCoro::Task<Json> ApiV1::desactiverEmpreinte()
{
    return appeler(QStringLiteral("POST"), QStringLiteral("/compte/empreinte/desactiver"), Json::object());
}

QCoro::Task<Json> ApiV1::ticketsSupport()
{
    return appeler(QStringLiteral("GET"), QStringLiteral("/support/tickets"));
}

QCoro::Task<Json> ApiV1::creerTicketSupport(QString categorie, QString sujet, QString message, QString ticketUuid)
{
    // The uuid comes from the caller, who can therefore send the same ticket again under the same
    // uuid.
    return appeler(QStringLiteral("POST"), QStringLiteral("/support/tickets"),
                   Json{{"uuid", texte(ticketUuid)},
                        {"categorie", texte(categorie)},
                        {"sujet", texte(sujet)},
                        {"message", texte(message)},
                        {"version_app", texte(_options.versionApp)}});
}

QCoro::Task<Json> ApiV1::catalogueCommun()
{
    return appeler(QStringLiteral("GET"), QStringLiteral("/catalogue-commun"));
}

QCoro::Task<Json> ApiV1::catalogueCommunImporter(std::optional<Json> familles)
{
    // Without familles the body is {}, which differs from sending an empty list or a null under
    // that key.
    Json corps = Json::object();
    if (familles)
        corps["familles"] = std::move(*familles);
    return appeler(QStringLiteral("POST"), QStringLiteral("/catalogue-commun/importer"), std::move(corps));
}

QCoro::Task<Json> ApiV1::referentiels(std::optional<QString> logoHash)
{
    Query query;
    // With no hash, or an empty one, the query stays empty and the address carries no logo_hash
    // parameter.
    if (estNonVide(logoHash))
        query.append({QStringLiteral("logo_hash"), *logoHash});
    return appeler(QStringLiteral("GET"), QStringLiteral("/sync/referentiels"), std::nullopt, query);
}

QCoro::Task<Json> ApiV1::instantaneGestion()
{
    return appeler(QStringLiteral("GET"), QStringLiteral("/gestion/instantane"));
}

QCoro::Task<Json> ApiV1::rapport(QString cle, Query query)
{
    // cle joins the path as it stands and must already suit a URL; only the query's keys and
    // values get encoded. It also belongs to the path that sets the size limit of the reply.
    return appeler(QStringLiteral("GET"), QStringLiteral("/rapports/") + cle, std::nullopt, std::move(query));
}
