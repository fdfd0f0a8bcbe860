#pragma once

#include "socle/base/server_config_service.h"

#include <QString>

#include <optional>

// The sign-in of the trial company, on a build made for the trial server.
struct ConnexionEssai
{
    QString identifiant;
    QString motDePasse;
};

// Which server address the application talks to, and whether an address typed
// by a user is acceptable.
class ApiConfig
{
public:
    // The build's own server address, fixed by the application, and the
    // trial's sign-in when the build is for the trial server.
    ApiConfig();
    ApiConfig(ServerConfigService service, QString adresseParDefaut, bool adresseFixee,
              std::optional<ConnexionEssai> essai = std::nullopt);

    const QString &adresseParDefaut() const { return _adresseParDefaut; }
    // When fixed, the preference is never read or written.
    bool adresseFixee() const { return _adresseFixee; }
    const std::optional<ConnexionEssai> &essai() const { return _essai; }

    // The stored address when the address is not fixed and one is stored,
    // else the default address, normalised.
    std::optional<QString> baseUrl() const;
    // Does nothing when the address is fixed; otherwise stores the normalised
    // address, or throws "adresse_refusee" with valider's text.
    void definir(const QString &adresse);

    static QString normaliser(const QString &adresse);
    // The French reason for refusing the address, or none when it is accepted.
    static std::optional<QString> valider(const QString &adresse);

private:
    // Where plain http is tolerated: a local test network.
    static bool _estReseauLocal(const QString &hote);

    ServerConfigService _service;
    QString _adresseParDefaut;
    bool _adresseFixee;
    std::optional<ConnexionEssai> _essai;
};
