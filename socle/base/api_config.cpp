/*
 * Decides which server address the application uses and which typed addresses it accepts. A fixed
 * configuration answers with its default address; otherwise a stored one comes first. A new
 * address passes through valider, which reads the normalised form, and is then stored in that same
 * form. Plain http is accepted only for hosts that _estReseauLocal recognises.
 */
#include "socle/base/api_config.h"

#include "data/orvantis_exception.h"

#include <QUrl>

#include <algorithm>

namespace {

bool estEntier(const QString &partie)
{
    // The empty test matters because all_of is true on an empty range, as for the middle part of
    // "10..0.1". Only ASCII digits count, not those of other scripts.
    return !partie.isEmpty()
           && std::all_of(partie.begin(), partie.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<ConnexionEssai> connexionEssai()
{
#ifdef ORVANTIS_ESSAI_MOT_DE_PASSE
    return ConnexionEssai{QStringLiteral(ORVANTIS_ESSAI_IDENTIFIANT), QStringLiteral(ORVANTIS_ESSAI_MOT_DE_PASSE)};
#else
    return std::nullopt;
#endif
}

} // namespace

ApiConfig::ApiConfig()
    : ApiConfig(ServerConfigService(), QStringLiteral(ORVANTIS_URL_SERVEUR), true, connexionEssai())
{
}

ApiConfig::ApiConfig(ServerConfigService service, QString adresseParDefaut, bool adresseFixee,
                     std::optional<ConnexionEssai> essai)
    : _service(std::move(service))
    , _adresseParDefaut(std::move(adresseParDefaut))
    , _adresseFixee(adresseFixee)
    , _essai(std::move(essai))
{
}

std::optional<QString> ApiConfig::baseUrl() const
{
    if (!_adresseFixee) {
        // An empty stored address counts as none and gives way to the default.
        if (auto stockee = _service.lireUrlServeur(); stockee && !stockee->isEmpty())
            return stockee;
    }
    return normaliser(_adresseParDefaut);
}

void ApiConfig::definir(const QString &adresse)
{
    if (_adresseFixee)
        return;
    // baseUrl hands the stored address to every client as it is, token included:
    // only an address valider accepts may be stored.
    if (const auto refus = valider(adresse))
        throw OrvantisException(QStringLiteral("adresse_refusee"), *refus);
    _service.enregistrerUrlServeur(normaliser(adresse));
}

QString ApiConfig::normaliser(const QString &adresse)
{
    return ServerConfigService::normaliser(adresse);
}

std::optional<QString> ApiConfig::valider(const QString &adresse)
{
    // This lower-case copy serves the protocol test alone; the URL below is built from the address
    // as typed. Text without "://" passes on to the URL checks.
    const QString texte = adresse.trimmed().toLower();
    if (texte.contains(QLatin1StringView("://")) && !texte.startsWith(QLatin1StringView("http://"))
        && !texte.startsWith(QLatin1StringView("https://")))
        return QStringLiteral("Protocole non pris en charge : utilisez https://.");

    // Strict: a text Qt would only read by guessing (a "\" before "@") is refused.
    // The host is Qt's canonical form, the one the client connects to: "0127.0.0.1"
    // is 87.0.0.1.
    const QUrl url(normaliser(adresse), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("Adresse du serveur invalide.");
    if (url.scheme() == QLatin1StringView("https"))
        return std::nullopt;
    if (url.scheme() == QLatin1StringView("http") && _estReseauLocal(url.host()))
        return std::nullopt;
    return QStringLiteral("Utilisez une adresse https:// (http n'est accepté que sur un réseau local de test).");
}

bool ApiConfig::_estReseauLocal(const QString &hote)
{
    if (hote == QLatin1StringView("localhost") || hote == QLatin1StringView("10.0.2.2"))
        return true;
    // The leading dot makes these match whole labels: "caisse.test" passes, "montest" does not.
    if (hote.endsWith(QLatin1StringView(".localhost")) || hote.endsWith(QLatin1StringView(".test")))
        return true;

    const QStringList parties = hote.split(u'.');
    // The digits are checked first because toUInt gives 0 for text it cannot read. A name such as
    // "10.0.0.exemple" stops here, and so does an IPv6 host, which does not split into four
    // numbers.
    if (parties.size() != 4 || !std::all_of(parties.begin(), parties.end(), estEntier))
        return false;
    const uint premier = parties[0].toUInt();
    const uint second = parties[1].toUInt();
    return premier == 10 || premier == 127 || (premier == 192 && second == 168)
           || (premier == 172 && second >= 16 && second <= 31);
}
