#include "tests/resto/banc_resto.h"

void BancResto::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancResto::table(const QString &uuid, const QString &numero, const QString &statut,
                      TablesRestoLocalesCompanion autres)
{
    autres.statut = statut;
    base.inserer(base.tablesRestoLocales(), TablesRestoLocalesCompanion::insert(uuid, numero, std::move(autres)));
}

std::string BancResto::payload()
{
    const auto ops = operations();
    return ops.empty() ? std::string() : ops.back().payload().toStdString();
}

std::string BancResto::annulation()
{
    const auto ops = operations();
    return ops.empty() ? std::string() : ops.back().annulation().value_or(QString()).toStdString();
}

QString BancResto::_prochainUuid()
{
    ++_uuids;
    if (uuidsPrevus.empty())
        return QStringLiteral("u-%1").arg(_uuids);
    QString uuid = uuidsPrevus.front();
    uuidsPrevus.pop_front();
    return uuid;
}
