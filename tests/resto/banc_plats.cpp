/*
 * Seeds and reads back the database that the dish tests run against. The constructor fills the
 * catalogue through produit, and accorder, produit and ligne write rows straight to their tables,
 * so a test can set up a state without calling the code under test. After a service call, lignes
 * reads a composition through the service, payload and annulation decode the last outbox
 * operation, and contenu gives one text to compare before and after.
 */
#include "tests/resto/banc_plats.h"

#include "tests/support/contenu_tables.h"

BancPlats::BancPlats()
{
    produit(QStringLiteral("plat"), QStringLiteral("Thiéboudienne"), QStringLiteral("Plat"), {.prixVenteMineur = 3000});
    produit(QStringLiteral("menu"), QStringLiteral("Menu midi"), QStringLiteral("Menu"));
    produit(QStringLiteral("menu-2"), QStringLiteral("Menu soir"), QStringLiteral("Menu"));
    produit(QStringLiteral("riz"), QStringLiteral("Riz"), QStringLiteral("composant"),
            {.unite = QStringLiteral("kg"), .prixAchatMineur = 1000, .prixAchatHtMineur = 900});
    produit(QStringLiteral("huile"), QStringLiteral("Huile"), QStringLiteral("composant"),
            {.unite = QStringLiteral("L"), .prixAchatMineur = 333, .prixAchatHtMineur = 300});
    produit(QStringLiteral("sel"), QStringLiteral("Sel"), QStringLiteral("composant"),
            {.prixAchatMineur = 500, .prixAchatHtMineur = 499});
    produit(QStringLiteral("poivre"), QStringLiteral("Poivre"), QStringLiteral("composant"),
            {.prixAchatMineur = 499, .prixAchatHtMineur = 400});
    produit(QStringLiteral("vieux"), QStringLiteral("Vieux piment"), QStringLiteral("composant"),
            {.statut = QStringLiteral("in")});
    produit(QStringLiteral("coca"), QStringLiteral("Coca"), QStringLiteral("Simple"), {.prixAchatMineur = 400});
}

void BancPlats::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancPlats::produit(const QString &uuid, const QString &libelle, const QString &type, ProduitsLocauxCompanion autres)
{
    // Set after the caller's fields, so the type argument replaces a typeProduit already present
    // in autres.
    autres.typeProduit = type;
    base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(uuid, libelle, std::move(autres)));
}

void BancPlats::ligne(const QString &uuid, const QString &parent, const QString &enfant, qint64 quantiteMilli)
{
    base.inserer(base.compositionsLocales(), CompositionsLocalesCompanion::insert(uuid, parent, enfant, quantiteMilli));
}

std::vector<std::tuple<QString, QString, qint64>> BancPlats::lignes(const QString &parent)
{
    std::vector<std::tuple<QString, QString, qint64>> resultat;
    const auto detail = service.detail(parent);
    // A parent for which the service gives no detail ends as an empty list, the same result as a
    // detail without rows.
    if (detail)
        for (const auto &ligne : detail->lignes)
            resultat.emplace_back(ligne.uuid(), ligne.enfantUuid(), ligne.quantiteMilli());
    return resultat;
}

BancPlats::Json BancPlats::payload()
{
    const auto ops = operations();
    // back() is undefined on an empty vector, so an empty outbox gives a null Json instead.
    return ops.empty() ? Json() : Json::parse(ops.back().payload().toStdString());
}

BancPlats::Json BancPlats::annulation()
{
    const auto ops = operations();
    // An operation queued without a snapshot becomes empty text, which parse rejects with an
    // exception; only an empty outbox gives a null Json.
    return ops.empty() ? Json() : Json::parse(ops.back().annulation().value_or(QString()).toStdString());
}

std::string BancPlats::contenu()
{
    return contenuTables(base, base.produitsLocaux(), base.compositionsLocales(), base.outboxOps());
}
