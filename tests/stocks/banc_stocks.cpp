/*
 * Fills the local tables for the stock tests and checks refusals. Rows are inserted directly,
 * without passing through the stock service, so a test can set up any state, whatever rights have
 * been granted.
 */
#include "tests/stocks/banc_stocks.h"

#include "tests/support/matchers.h"

void BancStocks::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancStocks::produit(const QString &uuid, qint64 stockMilli, qint64 cmupDix, std::optional<qint64> alerteMilli,
                         const QString &statut)
{
    base.inserer(base.produitsLocaux(),
                 ProduitsLocauxCompanion::insert(uuid, QStringLiteral("Produit ") + uuid,
                                                 {.cmupDix = cmupDix,
                                                  .quantiteAlerteMilli = alerteMilli,
                                                  .stockMilli = stockMilli,
                                                  .statut = statut}));
}

void BancStocks::sortie(const QString &produitUuid, qint64 quantiteMilli, bool confirme)
{
    // Numbered from the rows already present: the first outflow is "mvt-1", the next "mvt-2". This
    // stays unique only while no movement is deleted between calls.
    const QString uuid = QStringLiteral("mvt-%1").arg(base.selectionner(base.mouvementsStockLocaux()).size() + 1);
    base.inserer(base.mouvementsStockLocaux(),
                 MouvementsStockLocauxCompanion::insert(uuid, produitUuid, quantiteMilli, QStringLiteral("vente-1"),
                                                        QStringLiteral("op-vente"), {.confirme = confirme}));
}

void BancStocks::magasin(const QString &uuid, const QString &statut, bool gestionStock)
{
    base.inserer(base.magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(uuid, QStringLiteral("Magasin ") + uuid,
                                                 {.statut = statut, .gestionStock = gestionStock}));
}

void refusAttendu(const std::function<void()> &appel, const char *code, const QString &message)
{
    const auto [obtenu, texte] = refusDe(appel);
    // An EXPECT rather than an ASSERT, so a wrong code still lets the message be compared and the
    // caller's own checks run.
    EXPECT_EQ(obtenu, QString::fromUtf8(code));
    if (!message.isEmpty()) {
        EXPECT_EQ(texte, message);
    }
}
