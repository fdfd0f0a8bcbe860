#include "sync/sync_service.h"

#include "data/app_database.h"
#include "sync/appliquer_referentiels.h"
#include "sync/horodatage.h"

namespace {

constexpr qint64 intervalleMs = 300 * 1000;

// A stamp read less than 300 s ago is recent. One further ahead than that
// comes from a clock since put right, and must not hold the refresh back.
bool recent(const std::optional<QString> &stamp, const QDateTime &maintenant)
{
    if (!stamp)
        return false;
    const QDateTime moment = QDateTime::fromString(*stamp, Qt::ISODateWithMs);
    if (!moment.isValid())
        return false;
    const qint64 ecart = moment.msecsTo(maintenant);
    return ecart < intervalleMs && ecart >= -intervalleMs;
}

} // namespace

QCoro::Task<> SyncService::_rafraichirReferentiels(ApiOrvantis &api)
{
    const QString cleLe = QStringLiteral("referentiels_le");
    const QString cleTables = QStringLiteral("tables_pull");
    if (recent(_baseDonnees.lireEtat(cleLe), _horloge()))
        co_return;
    const auto societe = _baseDonnees.premier(_baseDonnees.societesLocales());
    const std::optional<QString> logoHash = societe ? societe->logoHash() : std::nullopt;
    const Json referentiels = co_await _attendre(api.referentiels(logoHash));
    const std::optional<QString> tablesAvant = _baseDonnees.lireEtat(cleTables);
    _baseDonnees.transaction([&] {
        appliquerReferentiels(_baseDonnees, referentiels);
        _baseDonnees.ecrireEtat(cleLe, horodatageLocal(_horloge()));
        // Tables newly readable, or no longer: the pull starts again from the beginning.
        if (tablesAvant && tablesAvant != _baseDonnees.lireEtat(cleTables))
            _baseDonnees.ecrireEtat(QStringLiteral("curseur"), QStringLiteral("0"));
    });
}
