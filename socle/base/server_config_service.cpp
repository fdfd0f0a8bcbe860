/*
 * Reads and writes the server address under one preferences key. Without a given store, each call
 * opens default preferences through ouvrir and releases them when it returns. The address is
 * normalised on writing only; reading returns the stored text as it is.
 */
#include "socle/base/server_config_service.h"

#include "data/orvantis_exception.h"

#include <QSettings>

namespace {

// The schemes are told apart whatever their case, so that "HTTPS://hote" is not
// read as a host named "https".
QString avecSchema(const QString &adresse)
{
    for (const QLatin1StringView schema : {QLatin1StringView("http://"), QLatin1StringView("https://")}) {
        if (adresse.startsWith(schema, Qt::CaseInsensitive))
            return schema + adresse.sliced(schema.size());
    }
    return QStringLiteral("https://") + adresse;
}

std::shared_ptr<QSettings> ouvrir(const std::shared_ptr<QSettings> &preferences)
{
    return preferences ? preferences : std::make_shared<QSettings>();
}

} // namespace

ServerConfigService::ServerConfigService() = default;

ServerConfigService::ServerConfigService(std::shared_ptr<QSettings> preferences)
    : _preferences(std::move(preferences))
{
}

std::optional<QString> ServerConfigService::lireUrlServeur() const
{
    const auto preferences = ouvrir(_preferences);
    const QVariant valeur = preferences->value(QLatin1StringView(cle));
    // Tells a key that was never written, which gives nullopt, from a stored empty text.
    if (!valeur.isValid())
        return std::nullopt;
    return valeur.toString();
}

void ServerConfigService::enregistrerUrlServeur(const QString &adresse)
{
    const auto preferences = ouvrir(_preferences);
    preferences->setValue(QLatin1StringView(cle), normaliser(adresse));
    // Forces the write now: setValue may only change memory, and status could not yet report a
    // failure.
    preferences->sync();
    if (preferences->status() != QSettings::NoError)
        throw OrvantisException(
            QStringLiteral("preferences_non_enregistrees"),
            QStringLiteral("L'adresse du serveur n'a pas pu être enregistrée dans les préférences."));
}

QString ServerConfigService::normaliser(const QString &adresse)
{
    const QString texte = adresse.trimmed();
    if (texte.isEmpty())
        return texte;
    QString resultat = avecSchema(texte);
    while (resultat.endsWith(u'/'))
        resultat.chop(1);
    return resultat;
}
