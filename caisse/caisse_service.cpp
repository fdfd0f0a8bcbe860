#include "caisse_service.h"

#include "caisse_du_poste.h"
#include "caisse_exception.h"
#include "stocks_lus.h"

CaisseService::CaisseService(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid)
    : _contexte(db, std::move(codeAppareil), std::move(horloge), std::move(nouvelUuid))
    , _db(db)
    , _codeAppareil(_contexte.codeAppareil())
    , _stock(_contexte)
{
}

CaisseService::~CaisseService() = default;

QString CaisseService::codeAppareil(const QString &identifiant)
{
    QString code = identifiant;
    code.remove(QLatin1Char('-'));
    return code.toUpper().leftJustified(4, QLatin1Char('0'), true);
}

bool CaisseService::aUnDroit(const QStringList &codes)
{
    return _contexte.aUnDroit(codes);
}

std::optional<SessionCaisseLocale> CaisseService::sessionOuverte()
{
    return _contexte.sessionOuverte();
}

qint64 CaisseService::stockAffiche(const QString &produitUuid)
{
    return _stock.stockAffiche(produitUuid);
}

void CaisseService::verifierStockPour(const QString &produitUuid, qint64 quantiteMilli)
{
    _stock.verifierStockPour(produitUuid, quantiteMilli);
}
