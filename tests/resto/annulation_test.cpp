/*
 * Runs the dining room's operations one after the other and checks that the undo snapshot queued
 * with each can put the room back exactly. The room is read from its three tables before the call,
 * after it, and after the snapshot is applied. A second test makes a write fail halfway and checks
 * that the transaction leaves neither rows nor a queued operation behind. The fixture holds a room
 * in which each listed operation has something to change.
 */
#include "tests/resto/banc_resto.h"

#include "data/restauration_annulation.h"
#include "data/sqlite_exception.h"

#include <algorithm>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// The three tables the dining room writes, each sorted by uuid: a restored
// row comes back with another rowid.
struct Salle
{
    std::vector<TableRestoLocale> tables;
    std::vector<CommandeRestoLocale> commandes;
    std::vector<CommandeRestoLigneLocale> lignes;

    // Compares every column of every row, position by position, which is why the rows must come
    // sorted.
    bool operator==(const Salle &) const = default;
};

// Takes its rows by value and sorts that copy; it serves the three row types alike, as long as
// they offer uuid().
template<class Ligne>
std::vector<Ligne> trie(std::vector<Ligne> lignes)
{
    std::sort(lignes.begin(), lignes.end(), [](const Ligne &a, const Ligne &b) { return a.uuid() < b.uuid(); });
    return lignes;
}

class Annulation : public BancResto
{
protected:
    Annulation()
    {
        // A call refused for want of a right would queue nothing and so tell nothing about its
        // snapshot.
        accorder({QStringLiteral("tables.create"), QStringLiteral("tables.edit"), QStringLiteral("tables.delete"),
                  QStringLiteral("resto.tables.fusionner"), QStringLiteral("resto.vente.create"),
                  QStringLiteral("resto.ventes.supprimer_ligne"), QStringLiteral("resto.ventes.annuler_apres_preparation"),
                  QStringLiteral("resto.ventes.attente"), QStringLiteral("resto.ventes.reprendre"),
                  QStringLiteral("resto.ventes.transferer_serveur"), QStringLiteral("resto.ventes.annuler")});
        produit(QStringLiteral("p-1"), 1500);
        // The waiter who receives order "c-4" in the transfer case.
        base.inserer(base.utilisateursLocaux(),
                     UtilisateursLocauxCompanion::insert(QStringLiteral("u-2"), QStringLiteral("Moussa"), QStringLiteral("moussa")));
        // A service table that is also protected, later edited and merged into "t-2": its snapshot
        // must bring these two flags back too.
        table(QStringLiteral("t-1"), QStringLiteral("1"), QStringLiteral("libre"),
              {.type = QStringLiteral("service"), .estProtegee = true});
        table(QStringLiteral("t-2"), QStringLiteral("2"));
        table(QStringLiteral("t-3"), QStringLiteral("3"));
        table(QStringLiteral("t-4"), QStringLiteral("4"), QStringLiteral("prete"));
        // Already merged into "t-3", so that separating "t-3" has a table to release.
        table(QStringLiteral("t-5"), QStringLiteral("5"), QStringLiteral("fusionnee"), {.fusionneeAvecUuid = QStringLiteral("t-3")});
        table(QStringLiteral("t-6"), QStringLiteral("6"), QStringLiteral("occupee"));
        // At table 4: one line sent, one not.
        commande(QStringLiteral("c-4"), QStringLiteral("t-4"), QStringLiteral("encours"),
                 {.statutCuisine = QStringLiteral("prete"), .dernierLot = 1, .totalMineur = 3000});
        // The two lines of 1500 add up to the 3000 stored on the order. One is sent and one is
        // not, so the cases can serve the first and delete or change the second.
        ligne(QStringLiteral("l-41"), QStringLiteral("c-4"), QStringLiteral("p-1"), 1, 1500, {.lotCuisine = 1, .envoye = true});
        ligne(QStringLiteral("l-42"), QStringLiteral("c-4"), QStringLiteral("p-1"), 1, 1500);
        // At table 6: its only line, sent.
        commande(QStringLiteral("c-6"), QStringLiteral("t-6"), QStringLiteral("encours"),
                 {.statutCuisine = QStringLiteral("en_preparation"), .dernierLot = 1, .totalMineur = 1500});
        // Deleting this line leaves the order with none, so the case goes further than the removal
        // of one line among others.
        ligne(QStringLiteral("l-61"), QStringLiteral("c-6"), QStringLiteral("p-1"), 1, 1500, {.lotCuisine = 1, .envoye = true});
        // Take-away, its only line cancelled.
        commande(QStringLiteral("c-7"), std::nullopt, QStringLiteral("encours"));
        // A cancelled line still exists as a row but no longer counts as current, which is what
        // the case of an order put on hold without a current line needs.
        ligne(QStringLiteral("l-71"), QStringLiteral("c-7"), QStringLiteral("p-1"), 1, 1500,
              {.statut = QStringLiteral("annulee"), .envoye = true});
    }

    Salle salle()
    {
        // Reads the tables afresh on each call, so two results can be compared as before and
        // after.
        return {trie(tables()), trie(commandes()), trie(lignes())};
    }
};

} // namespace

// Every row an operation may touch is in its snapshot as it was: putting
// the snapshot back, as the synchronisation does for a refused operation,
// gives the dining room back exactly.
TEST_F(Annulation, chaqueInstantaneRemetLaSalleCommeAvant)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> operation;
    };
    // The cases share one database and run in this order. Each starts from the fixture's room only
    // because the one before it was undone completely.
    const Cas cas[] = {
        {"creation de table", [&] { service.creerTable(QStringLiteral("9"), QStringLiteral("Cour"), 2, std::nullopt, true); }},
        {"modification de table", [&] { service.modifierTable(QStringLiteral("t-1"), {{"numero_table", "10"}, {"est_table_service", false}}); }},
        {"suppression de table", [&] { service.supprimerTable(QStringLiteral("t-2")); }},
        {"statut a la main", [&] { service.changerStatutTable(QStringLiteral("t-2"), QStringLiteral("inactive")); }},
        {"fusion", [&] { service.fusionner(QStringLiteral("t-2"), {QStringLiteral("t-1")}); }},
        {"separation", [&] { service.separer(QStringLiteral("t-3")); }},
        {"commande ouverte a une table", [&] { service.ajouterProduit(QStringLiteral("c-9"), QStringLiteral("p-1"), QStringLiteral("t-2")); }},
        {"produit joint", [&] { service.ajouterProduit(QStringLiteral("c-4"), QStringLiteral("p-1"), std::nullopt); }},
        {"quantite", [&] { service.changerQuantite(QStringLiteral("l-42"), 3); }},
        {"ligne non envoyee", [&] { service.supprimerLigne(QStringLiteral("l-42")); }},
        {"seule ligne envoyee", [&] { service.supprimerLigne(QStringLiteral("l-61"), {.libre = QStringLiteral("Rupture")}); }},
        {"ligne servie", [&] { service.marquerLigneServie(QStringLiteral("l-41")); }},
        {"attente avec lignes", [&] { service.mettreEnAttente(QStringLiteral("c-4")); }},
        {"attente sans ligne en cours", [&] { service.mettreEnAttente(QStringLiteral("c-7")); }},
        {"transfert de serveur", [&] { service.transfererServeur(QStringLiteral("c-4"), QStringLiteral("u-2")); }},
        {"changement de table", [&] { service.changerTable(QStringLiteral("c-4"), QStringLiteral("t-2")); }},
        {"annulation", [&] { service.annuler(QStringLiteral("c-4"), {.libre = QStringLiteral("Client parti")}); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const Salle avant = salle();
        c.operation();
        const auto ops = operations();
        // Exactly one operation for each call, however many rows it touches; the assertion also
        // protects the front() below.
        ASSERT_EQ(ops.size(), 1u);
        // Without this, an operation that did nothing would pass, since there would be nothing to
        // restore.
        EXPECT_NE(salle(), avant);
        EXPECT_EQ(RestaurationAnnulation(base).restaurer(ops.front().annulation().value_or(QString())), 0);
        // Rows created by the operation must be gone and changed or deleted ones must be back,
        // column for column.
        EXPECT_EQ(salle(), avant);
        // Emptied by hand so that the next case again finds a single operation, its own.
        base.supprimerTout(base.outboxOps());
    }
}

// A write that fails inside the transaction takes back everything before
// it, the new order and its table's status included, and queues nothing.
TEST_F(Annulation, unEchecDansLaTransactionNeLaisseRien)
{
    const Salle avant = salle();
    // Makes the next generated uuid that of an existing line. The insertion of the new order's
    // line then breaks the uniqueness of the key, after the order itself has been written.
    uuidsPrevus = {QStringLiteral("l-41")};
    // The database error reaches the caller as it is; it is not turned into one of the service's
    // refusals.
    EXPECT_THROW(service.ajouterProduit(QStringLiteral("c-9"), QStringLiteral("p-1"), QStringLiteral("t-2")), SqliteException);
    EXPECT_EQ(salle(), avant);
    // The operation is queued in the same transaction as the rows, so a failure can never send a
    // change that was not made locally.
    EXPECT_TRUE(operations().empty());
}
