#include "rh/paie_service.h"

#include "gestion/gestion_exception.h"

#include <QRegularExpression>

namespace {

const char16_t *const mois[] = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                                u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};

} // namespace

PaieService::PaieService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

PaieService::~PaieService() = default;

QString PaieService::periodeDe(const QDate &jour)
{
    return QStringLiteral("%1-%2").arg(jour.year(), 4, 10, QLatin1Char('0')).arg(jour.month(), 2, 10, QLatin1Char('0'));
}

QString PaieService::libellePeriode(const QString &periode)
{
    const QStringList morceaux = periode.split(QLatin1Char('-'));
    if (morceaux.size() != 2)
        return periode;
    const int numero = morceaux[1].toInt();
    if (numero < 1 || numero > 12)
        return periode;
    return QString::fromUtf16(mois[numero - 1]) + QLatin1Char(' ') + morceaux[0];
}

void PaieService::_periodeValide(const QString &periode) const
{
    static const QRegularExpression motif(QStringLiteral("^[0-9]{4}-(0[1-9]|1[0-2])$"));
    if (!motif.match(periode).hasMatch())
        throw GestionException(QStringLiteral("periode_invalide"), QStringLiteral("Période invalide (AAAA-MM)."));
}

GestionException PaieService::_invalide(const QString &message)
{
    return {QStringLiteral("payload_invalide"), message};
}

bool PaieService::estGain(const QString &typeAjustement)
{
    return typeAjustement == QLatin1String("prime") || typeAjustement == QLatin1String("avantage");
}
