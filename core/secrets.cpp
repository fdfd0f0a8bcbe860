/*
 * Maps each of the device's values to a fixed key of the SecretStore it owns. The plain accessors
 * hand back the store's own task, so its failures reach the caller. The database key and the
 * device identifier are instead made at their first request, under one lock shared by both, and
 * read from the store afterwards.
 */
#include "core/secrets.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QRandomGenerator>
#include <QUuid>

#include <array>

namespace {

// Values are stored under these strings: changing one would leave the saved value out of reach,
// and for the database key a new one would then be made.
constexpr QLatin1StringView cleJeton("api_token");
constexpr QLatin1StringView cleSociete("societe_code");
constexpr QLatin1StringView cleBase("db_key_hex");
constexpr QLatin1StringView cleAppareil("appareil_uuid");
constexpr QLatin1StringView cleEmpreinte("empreinte_token");
constexpr QLatin1StringView cleLangue("langue");
constexpr QLatin1StringView cleDevise("devise_affichage");

QString nouvelleCleBase()
{
    // Eight 32-bit words from the system's random source give 32 bytes, hence 64 hexadecimal
    // digits, the length aUneCleBase looks for.
    std::array<quint32, 8> mots;
    QRandomGenerator::system()->fillRange(mots.data(), mots.size());
    const QByteArray octets(reinterpret_cast<const char *>(mots.data()), sizeof mots);
    return QString::fromLatin1(octets.toHex());
}

QString nouvelAppareil()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

Secrets::Secrets(std::unique_ptr<SecretStore> store)
    : _store(std::move(store))
{
}

Secrets::~Secrets() = default;

QCoro::Task<std::optional<QString>> Secrets::jeton() { return _store->lire(cleJeton); }
QCoro::Task<> Secrets::definirJeton(QString jeton) { return _store->ecrire(cleJeton, std::move(jeton)); }
QCoro::Task<> Secrets::effacerJeton() { return _store->supprimer(cleJeton); }

QCoro::Task<std::optional<QString>> Secrets::codeSociete() { return _store->lire(cleSociete); }
QCoro::Task<> Secrets::definirCodeSociete(QString code) { return _store->ecrire(cleSociete, std::move(code)); }

QCoro::Task<std::optional<QString>> Secrets::empreinteToken() { return _store->lire(cleEmpreinte); }
QCoro::Task<> Secrets::definirEmpreinteToken(QString jeton) { return _store->ecrire(cleEmpreinte, std::move(jeton)); }
QCoro::Task<> Secrets::effacerEmpreinteToken() { return _store->supprimer(cleEmpreinte); }

QCoro::Task<std::optional<QString>> Secrets::langue() { return _store->lire(cleLangue); }
QCoro::Task<> Secrets::definirLangue(QString langue) { return _store->ecrire(cleLangue, std::move(langue)); }

QCoro::Task<std::optional<QString>> Secrets::deviseAffichage() { return _store->lire(cleDevise); }
QCoro::Task<> Secrets::definirDeviseAffichage(QString devise) { return _store->ecrire(cleDevise, std::move(devise)); }

QCoro::Task<QString> Secrets::cleBaseHex()
{
    return _valeurFaiteUneFois(cleBase, &nouvelleCleBase);
}

QCoro::Task<bool> Secrets::aUneCleBase()
{
    // Only the length is checked, not the digits, and no key is made here when none is stored.
    const auto cle = co_await _store->lire(cleBase);
    co_return cle && cle->size() == 64;
}

QCoro::Task<QString> Secrets::appareilUuid()
{
    return _valeurFaiteUneFois(cleAppareil, &nouvelAppareil);
}

QCoro::Task<> Secrets::toutOublier()
{
    // Each deletion is awaited before the next, so a storage failure ends the loop with the later
    // keys still in place.
    for (const QLatin1StringView cle : {cleJeton, cleBase, cleSociete, cleEmpreinte})
        co_await _store->supprimer(cle);
}

// Two first uses at once would each make a value and the later write would
// win over one already handed out: they pass one at a time. An empty value
// counts as none, since no database can be encrypted with an empty key.
QCoro::Task<QString> Secrets::_valeurFaiteUneFois(QString cle, QString (*faire)())
{
    // Kept until the coroutine returns, so a second caller reads the store after the first has
    // written and gets the same value.
    const auto passage = co_await _premiereUtilisation.prendre();
    const auto stockee = co_await _store->lire(cle);
    if (stockee && !stockee->isEmpty())
        co_return *stockee;
    const QString valeur = faire();
    // The value is handed out only after the write succeeds: a failure throws, and no database
    // gets encrypted with a key that was not saved.
    co_await _store->ecrire(std::move(cle), valeur);
    co_return valeur;
}
