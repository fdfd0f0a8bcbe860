#pragma once

#include "core/secret_store.h"
#include "socle/base/stockage_langue.h"
#include "socle/base/verrou_asynchrone.h"

#include <memory>

// The device's small secret and personal values, kept in its secure storage
// and nowhere else: server token, company code, database key, device
// identifier, fingerprint token, language and display currency.
class Secrets : public StockageLangue
{
public:
    explicit Secrets(std::unique_ptr<SecretStore> store);
    ~Secrets() override;

    QCoro::Task<std::optional<QString>> jeton();
    QCoro::Task<> definirJeton(QString jeton);
    QCoro::Task<> effacerJeton();

    QCoro::Task<std::optional<QString>> codeSociete();
    QCoro::Task<> definirCodeSociete(QString code);

    QCoro::Task<std::optional<QString>> empreinteToken();
    QCoro::Task<> definirEmpreinteToken(QString jeton);
    QCoro::Task<> effacerEmpreinteToken();

    QCoro::Task<std::optional<QString>> langue() override;
    QCoro::Task<> definirLangue(QString langue) override;

    QCoro::Task<std::optional<QString>> deviseAffichage();
    QCoro::Task<> definirDeviseAffichage(QString devise);

    // The key of every company database of the device: made (64 lower-case
    // hexadecimal digits) only when none is stored. A stored key is returned
    // as it is, whatever its form: the opening of the database refuses a
    // malformed one, and replacing it would make every database unreadable.
    QCoro::Task<QString> cleBaseHex();
    // A key of exactly 64 characters is stored.
    QCoro::Task<bool> aUneCleBase();
    // A version-4 UUID, made at the first use and kept for good.
    QCoro::Task<QString> appareilUuid();

    // The device reset: deletes the token, the database key, the company code
    // and the fingerprint token, in this order; the device identifier, the
    // language and the display currency stay.
    QCoro::Task<> toutOublier();

private:
    QCoro::Task<QString> _valeurFaiteUneFois(QString cle, QString (*faire)());

    std::unique_ptr<SecretStore> _store;
    VerrouAsynchrone _premiereUtilisation;
};
