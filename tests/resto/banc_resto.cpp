/*
 * Writes rights, tables, bookings, orders, lines and products directly to the database, so that a
 * test can start the dining room in a chosen state without going through the service. Each helper
 * inserts its own row only: a line leaves its order's total alone, and an order leaves its table's
 * status alone. payload and annulation then read the last queued operation as raw text.
 */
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

void BancResto::reservation(const QString &tableUuid, const QString &date, const QString &statut,
                            const std::optional<QString> &nomClient, const QString &heure)
{
    // Numbered from the rows already stored: r-1, then r-2. Deleting r-1 before adding a third
    // would give r-2 a second time.
    const QString uuid = QStringLiteral("r-%1").arg(base.selectionner(base.reservationsLocales()).size() + 1);
    base.inserer(base.reservationsLocales(),
                 ReservationsLocalesCompanion::insert(uuid, date, heure,
                                                      {.nomClient = nomClient, .tableUuid = tableUuid, .statut = statut}));
}

void BancResto::commande(const QString &uuid, const std::optional<QString> &tableUuid, const QString &statut,
                         CommandesRestoLocalesCompanion autres)
{
    autres.tableUuid = tableUuid;
    autres.statut = statut;
    base.inserer(base.commandesRestoLocales(), CommandesRestoLocalesCompanion::insert(uuid, std::move(autres)));
}

void BancResto::ligne(const QString &uuid, const QString &commandeUuid, const QString &produitUuid, qint64 quantite,
                      qint64 prix, CommandeRestoLignesLocalesCompanion autres)
{
    // The line total is worked out here, so 2 portions at 1 500 store 3 000.
    base.inserer(base.commandeRestoLignesLocales(),
                 CommandeRestoLignesLocalesCompanion::insert(uuid, commandeUuid, produitUuid, quantite, prix,
                                                             quantite * prix, std::move(autres)));
}

void BancResto::produit(const QString &uuid, qint64 prixMineur, const QString &type, ProduitsLocauxCompanion autres)
{
    autres.prixVenteMineur = prixMineur;
    // Filled in only when the caller gave no stock, so a test that sets 0 keeps its 0. The value
    // is in thousandths: 100 000 is 100 units.
    if (!autres.stockMilli.estPresent())
        autres.stockMilli = 100'000;
    autres.typeProduit = type;
    base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(uuid, QStringLiteral("Produit ") + uuid, std::move(autres)));
}

std::string BancResto::payload()
{
    const auto ops = operations();
    // The text is returned undecoded, so comparisons also depend on key order and spacing.
    return ops.empty() ? std::string() : ops.back().payload().toStdString();
}

std::string BancResto::annulation()
{
    const auto ops = operations();
    // Empty text means either an empty outbox or a last operation without a snapshot.
    return ops.empty() ? std::string() : ops.back().annulation().value_or(QString()).toStdString();
}
