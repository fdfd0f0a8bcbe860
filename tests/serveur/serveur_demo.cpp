#include "serveur_demo.h"

#include "donnees_demo.h"

#include <QRandomGenerator>
#include <QUuid>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1");

QString nouveauMotDePasse()
{
    // No 0/O or 1/l/I: the password is read off a terminal.
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString texte;
    for (int i = 0; i < 10; ++i)
        texte += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return texte;
}

std::optional<QString> jetonDe(const RequeteRecue &requete)
{
    const QByteArray entete = requete.entete("Authorization");
    if (!entete.startsWith("Bearer "))
        return std::nullopt;
    return QString::fromUtf8(entete.sliced(7));
}

std::optional<Json> corpsJson(const RequeteRecue &requete)
{
    Json corps = Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    if (corps.is_discarded() || !corps.is_object())
        return std::nullopt;
    return corps;
}

QString texteSous(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

} // namespace

ServeurDemo::ServeurDemo(const QString &versionMinimale, quint16 port)
    : _serveur(ServeurEssai::Mode::http, port)
    , _motDePasse(nouveauMotDePasse())
{
    _serveur.repondre("GET", racine + QStringLiteral("/ping"),
                      ReponseEssai::json(200, {{"version_minimale", versionMinimale.toStdString()},
                                               {"url_mise_a_jour", (adresse() + QStringLiteral("/telechargement"))
                                                                       .toStdString()}}));
    _serveur.repondre("GET", racine + QStringLiteral("/mobile/version"),
                      ReponseEssai::json(200, {{"disponible", false}}));
    _serveur.repondreSelon("POST", racine + QStringLiteral("/auth/login"),
                           [this](const RequeteRecue &requete) { return _connexion(requete); });
    _serveur.repondreSelon("POST", racine + QStringLiteral("/auth/logout"),
                           [this](const RequeteRecue &requete) { return _deconnexion(requete); });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/sync/referentiels"), [this](const RequeteRecue &requete) {
        return _connecte(requete, [] { return ReponseEssai::json(200, donnees_demo::referentiels()); });
    });
    _serveur.repondreSelon("GET", racine + QStringLiteral("/sync/pull"), [this](const RequeteRecue &requete) {
        return _connecte(requete, [&requete] { return _page(requete); });
    });
}

ReponseEssai ServeurDemo::_connexion(const RequeteRecue &requete)
{
    const auto corps = corpsJson(requete);
    if (!corps)
        return ReponseEssai::json(422, {{"message", "Requete invalide."}});
    const QString code = texteSous(*corps, "code_societe");
    const bool reconnu = (code.isEmpty() || code == QLatin1StringView(donnees_demo::codeSociete))
                         && texteSous(*corps, "identifiant") == QLatin1StringView(donnees_demo::identifiant)
                         && texteSous(*corps, "password") == _motDePasse;
    if (!reconnu)
        return ReponseEssai::json(401, {{"code", "identifiants_invalides"},
                                        {"message", "Identifiant ou mot de passe incorrect."}});
    const QString jeton = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _jetons.insert(jeton);
    return ReponseEssai::json(200, {{"token", jeton.toStdString()},
                                    {"societe", {{"code", donnees_demo::codeSociete}, {"nom", donnees_demo::nomSociete}}},
                                    {"user", donnees_demo::utilisateur()}});
}

ReponseEssai ServeurDemo::_deconnexion(const RequeteRecue &requete)
{
    if (const auto jeton = jetonDe(requete))
        _jetons.remove(*jeton);
    return ReponseEssai::json(200, Json::object());
}

ReponseEssai ServeurDemo::_connecte(const RequeteRecue &requete, const std::function<ReponseEssai()> &reponse) const
{
    const auto jeton = jetonDe(requete);
    if (!jeton || !_jetons.contains(*jeton))
        return ReponseEssai::json(401, {{"message", "Session expiree : reconnectez-vous."}});
    return reponse();
}

ReponseEssai ServeurDemo::_page(const RequeteRecue &requete)
{
    // One page holds everything: the cursor is the number of changes.
    const Json tous = donnees_demo::changements();
    const auto fin = qint64(tous.size());
    const bool depuisLeDebut = requete.query.queryItemValue(QStringLiteral("since")).toLongLong() < fin;
    return ReponseEssai::json(200, {{"changements", depuisLeDebut ? tous : Json::array()},
                                    {"curseur", fin},
                                    {"a_suite", false}});
}
