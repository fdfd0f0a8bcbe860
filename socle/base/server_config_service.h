#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

// Keeps the server address a user chose in the per-user preferences.
class ServerConfigService
{
public:
    static constexpr const char *cle = "orvantis_mobile_api_base_url";

    // The application's own per-user preferences, opened only when used.
    ServerConfigService();
    // Another store, such as a file in a temporary folder.
    explicit ServerConfigService(std::shared_ptr<QSettings> preferences);

    std::optional<QString> lireUrlServeur() const;
    // Stores normaliser(adresse); throws "preferences_non_enregistrees" when
    // the store cannot be written.
    void enregistrerUrlServeur(const QString &adresse);

    // Trimmed; https:// in front of an address typed without scheme, the
    // scheme in lower case; no trailing "/". An empty text stays empty.
    static QString normaliser(const QString &adresse);

private:
    std::shared_ptr<QSettings> _preferences;
};
