/*
 * Runs a series of document operations and checks that the undo snapshot stored with each puts
 * documents, lines and reminders back as they were. The cases share one quote and one invoice:
 * each reads the tables, runs its operation, restores the snapshot of the last outbox entry and
 * compares. A case therefore starts from the rows the previous one restored.
 */
#include "tests/commerciaux/banc_documents.h"
#include "data/restauration_annulation.h"

#include <gmock/gmock.h>

namespace {

class Annulation : public BancDocuments
{
protected:
    // A restored row is written again, so its rowid moves: compare by key.
    template<class T>
    auto parCle(const T &table)
    {
        return base.selectionner(table, {.ordre = {table.uuid().croissant()}});
    }
};

} // namespace

// What the server's refusal undoes: every operation's snapshot puts the rows
// back as they were before it.
TEST_F(Annulation, lInstantaneDeChaqueOperationRemetLesLignesCommeAvant)
{
    const QString devis = creer(QStringLiteral("devis"), {ligne("Riz", 2000, 1000), ligne("Sucre", 1000, 700)});
    const QString facture = creer(QStringLiteral("facture"), {ligne("Riz", 2000, 1000)});
    // The invoice totals 2 x 1000 = 2000. With 500 paid here, the later payment of 1500 settles it
    // exactly, provided the 700 of the case before it has been undone.
    service.payer(facture, 500);

    struct Cas
    {
        const char *nom;
        std::function<void()> operation;
    };
    const Cas cas[] = {
        {"creation d'un devis", [&] { creer(QStringLiteral("devis"), {ligne("Huile", 1000, 1500)}); }},
        {"creation d'une facture", [&] { creer(QStringLiteral("facture"), {ligne("Huile", 1000, 1500)}); }},
        {"devis transforme en facture", [&] { service.facturer(devis); }},
        {"paiement", [&] { service.payer(facture, 700); }},
        {"paiement qui solde", [&] { service.payer(facture, 1500); }},
        {"annulation d'un devis", [&] { service.annuler(devis); }},
        {"rappel",
         [&] { service.enregistrerRappel(QStringLiteral("sms"), std::nullopt, facture, QStringLiteral("Bonjour")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto documentsAvant = parCle(base.documentsLocaux());
        const auto lignesAvant = parCle(base.documentLignesLocales());
        const auto rappelsAvant = parCle(base.rappelsClientsLocaux());
        const std::size_t avant = operations().size();

        c.operation();
        const auto ops = operations();
        // The snapshot is taken from the last operation, so exactly one must have been added;
        // otherwise ASSERT leaves the test before an older one is restored.
        ASSERT_EQ(ops.size(), avant + 1);
        RestaurationAnnulation restauration(base);
        EXPECT_EQ(base.transaction([&] { return restauration.restaurer(ops.back().annulation().value_or(QString())); }),
                  0);

        EXPECT_EQ(parCle(base.documentsLocaux()), documentsAvant);
        EXPECT_EQ(parCle(base.documentLignesLocales()), lignesAvant);
        EXPECT_EQ(parCle(base.rappelsClientsLocaux()), rappelsAvant);
        // Takes the undone operation out, so the next case starts from the same outbox as this
        // one.
        base.supprimer(base.outboxOps(), base.outboxOps().id().egal(ops.back().id()));
    }
}
