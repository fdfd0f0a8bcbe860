/*
 * Checks the list of what clients owe, which the service gathers from four kinds of rows:
 * invoices, credit sales, rent instalments and property sales. The helpers write those rows
 * straight into the local tables, so a test can set statuses, amounts and missing references
 * freely. The service is then asked for the list, and each item is flattened to text for
 * comparison. Lateness is counted against the fixture's current day and sets the order, the latest
 * first.
 */
#include "tests/commerciaux/banc_documents.h"

#include <gmock/gmock.h>

namespace {

// One known client and one known property are set up; tests use other identifiers to see what is
// shown when the reference leads nowhere.
class Impayes : public BancDocuments
{
protected:
    Impayes()
    {
        // Reading what is owed needs no right.
        base.supprimerTout(base.droitsLocaux());
        client(QStringLiteral("c-1"), QStringLiteral("Awa Kone"), QStringLiteral("0102"));
        base.inserer(base.biensLocaux(),
                     BiensLocauxCompanion::insert(QStringLiteral("b-1"), QStringLiteral("Villa Rose"), {}));
    }

    // The optional fields come in by value so that the helper can complete them. Total, amount
    // paid and due date always come from the parameters and replace whatever the caller put there.
    void facture(const char *uuid, const char *statut, qint64 ttc, qint64 paye, const char *date,
                 std::optional<QString> echeance, DocumentsLocauxCompanion autres = {})
    {
        autres.montantTtcMineur = ttc;
        autres.montantPayeMineur = paye;
        autres.dateEcheance = std::move(echeance);
        base.inserer(base.documentsLocaux(),
                     DocumentsLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("facture"),
                                                      QString::fromUtf8(date), QString::fromUtf8(statut), autres));
    }
    // The sale number is derived from the uuid: "12" gives "V-12", which comes back in the item's
    // label as "Vente V-12".
    void creance(const char *uuid, const char *client, const char *date, qint64 montant, qint64 regle,
                 const char *statut = "credit")
    {
        base.inserer(base.creancesClientsLocales(),
                     CreancesClientsLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(client),
                         QStringLiteral("V-") + QString::fromUtf8(uuid), QString::fromUtf8(date), montant,
                         {.montantRegleMineur = regle, .statut = QString::fromUtf8(statut)}));
    }
    // The tenant is c-1 in each lease, so rent items show that client even when the property is
    // unknown.
    void location(const char *uuid, const char *bien, const char *statut, std::optional<QString> resiliation)
    {
        base.inserer(base.locationsBiensLocales(),
                     LocationsBiensLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(bien), QStringLiteral("c-1"),
                         QStringLiteral("2025-01-01"), 500,
                         {.statut = QString::fromUtf8(statut), .dateResiliation = std::move(resiliation)}));
    }
    // An instalment is always 500, so what remains is 500 minus the amount paid.
    void loyer(const char *uuid, const char *location, const char *date, qint64 paye, const char *statut = "a_payer")
    {
        base.inserer(base.echeancesLoyerLocales(),
                     EcheancesLoyerLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(location), 1, QString::fromUtf8(date), 500,
                         {.montantPayeMineur = paye, .statut = QString::fromUtf8(statut)}));
    }
    // The price is fixed at 50000: 20000 paid leaves 30000 due.
    void venteBien(const char *uuid, const char *bien, const char *client, const char *date, qint64 paye,
                   const char *statut = "en_cours")
    {
        base.inserer(base.ventesBiensLocales(),
                     VentesBiensLocalesCompanion::insert(
                         QString::fromUtf8(uuid), QString::fromUtf8(bien), QString::fromUtf8(client), 50000,
                         QString::fromUtf8(date), {.montantPayeMineur = paye, .statut = QString::fromUtf8(statut)}));
    }

    // Every field of an item on one line, to compare whole lists.
    static QString decrire(const Impaye &i)
    {
        // A dash stands for an absent value, which keeps it distinct from an empty text. The
        // client's name and the label have no such fallback because the service must always supply
        // them.
        return QStringList({i.clientUuid.value_or("-"), i.client, i.telephone.value_or("-"), i.libelle,
                            QString::number(i.resteMineur), i.echeance.value_or("-"), i.documentUuid.value_or("-"),
                            QString::number(i.joursRetard)})
            .join(QStringLiteral(" | "));
    }
    QStringList lus()
    {
        QStringList lignes;
        for (const Impaye &i : service.impayes())
            lignes << decrire(i);
        return lignes;
    }
};

} // namespace

// Mixes rows that are owed with rows that must be left out for one reason each, so an extra or
// missing item points to the rule that broke.
TEST_F(Impayes, toutCeQuiResteDuEstListeDuPlusEnRetardAuMoinsEnRetard)
{
    // Today is 2026-03-29.
    facture("f-retard", "emise", 100000, 40000, "2026-03-01", QStringLiteral("2026-03-19"),
            {.numero = QStringLiteral("FAC-AAAAAA"),
             .clientUuid = QStringLiteral("c-1"),
             .clientNom = QStringLiteral("Awa (facture)")});
    // With no due date, lateness runs from the document's date: March 26 to 29 is 3 days. Having
    // no number and no client, it appears as "Facture" and "Client" but keeps the phone number
    // written on it.
    facture("f-sans-echeance", "emise", 5000, 0, "2026-03-26", std::nullopt,
            {.clientTelephone = QStringLiteral("0707")});
    // An invoice not yet due is listed all the same, with negative lateness: April 8 is 10 days
    // ahead, hence -10, and it comes last.
    facture("f-a-venir", "emise", 1000, 0, "2026-03-29", QStringLiteral("2026-04-08"),
            {.numero = QStringLiteral("FAC-BBBBBB"), .clientUuid = QStringLiteral("c-1")});
    // Two separate reasons to leave an invoice out: nothing remains (1000 - 1000) although it is
    // still "emise", or the status closes it although nothing was paid.
    facture("f-soldee-emise", "emise", 1000, 1000, "2026-01-01", std::nullopt);
    facture("f-payee", "payee", 1000, 0, "2026-01-01", std::nullopt);
    facture("f-annulee", "annulee", 1000, 0, "2026-01-01", std::nullopt);
    base.inserer(base.documentsLocaux(),
                 DocumentsLocauxCompanion::insert(QStringLiteral("d-1"), QStringLiteral("devis"),
                                                  QStringLiteral("2026-01-01"), QStringLiteral("valide"),
                                                  {.montantTtcMineur = 900}));

    // The time of day doesn't count: March 14 to 29 is 15 days. The remainder is 3000 - 1000 =
    // 2000.
    creance("12", "c-inconnu", "2026-03-14T08:30:00", 3000, 1000);
    // Same pair of exclusions as for invoices: fully settled under an open status, then closed by
    // status with nothing settled.
    creance("13", "c-1", "2026-01-01", 3000, 3000);
    creance("14", "c-1", "2026-01-01", 3000, 0, "paye");

    location("l-1", "b-1", "en_cours", std::nullopt);
    // Unlike an invoice, a rent instalment is listed only from its due day: tomorrow's is left
    // out, today's appears with 0 days.
    loyer("e-demain", "l-1", "2026-03-30", 0);
    loyer("e-jour", "l-1", "2026-03-29", 0);
    loyer("e-paye", "l-1", "2026-02-05", 0, "paye");
    // An instalment whose lease can't be found is dropped, since the lease is what leads to the
    // client.
    loyer("e-sans-bail", "l-absent", "2026-02-05", 0);
    // A lease ended on 2025-03-31, on a property no longer known.
    location("l-2", "b-absent", "resilie", QStringLiteral("2025-03-31"));
    // Due after the lease ended and never paid, this one is no longer owed. The next has 100 paid
    // and stays for its remaining 400; the one due before the end stays whole.
    loyer("e-apres-fin", "l-2", "2025-04-05", 0);
    loyer("e-apres-fin-entame", "l-2", "2025-04-05", 100);
    loyer("e-avant-fin", "l-2", "2025-03-05", 0);

    // A property sale has no due date, so lateness runs from the sale: February 27 to March 29 is
    // 30 days. The unknown property in the next sale is shown as "bien".
    venteBien("v-1", "b-1", "c-1", "2026-02-27", 20000);
    venteBien("v-2", "b-absent", "c-inconnu", "2026-03-27", 0);
    venteBien("v-3", "b-1", "c-1", "2026-01-01", 0, "solde");
    venteBien("v-4", "b-1", "c-1", "2026-01-01", 50000);

    // The invoice's own client name wins over the client record, "Awa (facture)" against "Awa
    // Kone", while the phone number it lacks is taken from that record.
    EXPECT_EQ(lus(),
              QStringList({
                  "c-1 | Awa Kone | 0102 | le loyer de votre location du 05/03/2025 | 500 | 2025-03-05 | - | 389",
                  "c-1 | Awa Kone | 0102 | le loyer de votre location du 05/04/2025 | 400 | 2025-04-05 | - | 358",
                  "c-1 | Awa Kone | 0102 | le solde de votre achat : Villa Rose | 30000 | - | - | 30",
                  "c-inconnu | Client | - | Vente V-12 | 2000 | - | - | 15",
                  "c-1 | Awa (facture) | 0102 | FAC-AAAAAA | 60000 | 2026-03-19 | f-retard | 10",
                  "- | Client | 0707 | Facture | 5000 | - | f-sans-echeance | 3",
                  "c-inconnu | Client | - | le solde de votre achat : bien | 50000 | - | - | 2",
                  "c-1 | Awa Kone | 0102 | le loyer de Villa Rose du 29/03/2026 | 500 | 2026-03-29 | - | 0",
                  "c-1 | Awa Kone | 0102 | FAC-BBBBBB | 1000 | 2026-04-08 | f-a-venir | -10",
              }));
}

// The instalment is always due on 2025-04-05; what varies is the lease's status, its end date and
// the amount paid.
TEST_F(Impayes, unBailResilieNeRetientApresSaFinQueLesEcheancesEntamees)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        // Absent when the lease has no end date; a lease that is over then keeps its instalments,
        // as nothing tells which ones come after the end.
        std::optional<QString> resiliation;
        qint64 paye;
        bool liste;
    };
    // Only an instalment due strictly after the end is dropped: with an end on March 31 it goes,
    // with an end on April 5, the due day itself, it stays. A single unit paid is enough to keep
    // it.
    const Cas cas[] = {
        {"resilie, rien paye apres la fin", "resilie", QStringLiteral("2025-03-31"), 0, false},
        {"resilie, entame apres la fin", "resilie", QStringLiteral("2025-03-31"), 1, true},
        {"termine sans date de fin", "termine", std::nullopt, 0, true},
        // The end date weighs only once the lease is no longer running.
        {"en cours malgre une date de fin", "en_cours", QStringLiteral("2025-03-31"), 0, true},
        {"resilie le jour meme de l'echeance", "resilie", QStringLiteral("2025-04-05"), 0, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Both tables are emptied because each case reuses the identifiers l-1 and e-1.
        base.supprimerTout(base.locationsBiensLocales());
        base.supprimerTout(base.echeancesLoyerLocales());
        location("l-1", "b-1", c.statut, c.resiliation);
        loyer("e-1", "l-1", "2025-04-05", c.paye);
        // The fixture adds no debt of its own, so the count alone tells whether the instalment was
        // kept.
        EXPECT_EQ(service.impayes().size(), c.liste ? 1u : 0u);
    }
}
