/*
 * Covers the two ways a loyalty change is taken back. After a successful operation, the snapshot
 * text queued with it must restore the settings and tiers. When queuing itself fails, the local
 * change must vanish with it. Both tests run a table of operations through the service supplied by
 * BancFidelite and compare the tables before and after.
 */
#include "tests/fidelite/banc_fidelite.h"
#include "data/restauration_annulation.h"
#include "data/sqlite_exception.h"

namespace {

class AnnulationFidelite : public BancFidelite
{
protected:
    // A restored row is written again, so its rowid moves: compare by key.
    template<class T>
    auto parCle(const T &table)
    {
        return base.selectionner(table, {.ordre = {table.uuid().croissant()}});
    }
};

// Differs from the p-1 tier in label, threshold and reward type, and gives no value, so using it
// as a modification touches several columns at once.
PalierSaisie tombola()
{
    return {.libelle = QStringLiteral("Tirage"), .seuilPoints = 50, .typeRecompense = QStringLiteral("tombola")};
}

ParametresFideliteSaisie deuxPointsParVente()
{
    return {.actif = true, .modeGain = QStringLiteral("fixe"), .pointsFixeParVente = 2};
}

} // namespace

// What the server's refusal undoes: each operation's snapshot puts the rows
// back as they were before it.
TEST_F(AnnulationFidelite, lInstantaneDeChaqueOperationRemetLesLignesCommeAvant)
{
    // The modification and deletion cases need an existing tier. Its value of 1250 is there so
    // that a snapshot losing the value would be noticed.
    palier(QStringLiteral("p-1"), 100, QStringLiteral("ac"), QStringLiteral("reduction_pourcentage"), 1250);
    struct Cas
    {
        const char *nom;
        std::function<void()> operation;
    };
    // Order matters, because each operation is run again after its check and its effect stays. The
    // first case leaves the settings row that the second one changes, and the deletion comes last
    // because it removes p-1.
    const Cas cas[] = {
        {"premiers reglages", [&] { service.definirParametres(deuxPointsParVente()); }},
        {"reglages changes",
         [&] {
             service.definirParametres(
                 {.actif = false, .modeGain = QStringLiteral("proportionnel"), .montantParPointMineur = 500});
         }},
        {"creation", [&] { service.creerPalier(tombola()); }},
        {"modification", [&] { service.modifierPalier(QStringLiteral("p-1"), false, tombola()); }},
        {"suppression", [&] { service.supprimerPalier(QStringLiteral("p-1")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto reglagesAvant = parCle(base.parametresFideliteLocaux());
        const auto paliersAvant = parCle(base.paliersFideliteLocaux());
        // Earlier cases have queued operations of their own, so the count is taken afresh each
        // time.
        const std::size_t avant = operations().size();

        c.operation();
        const auto ops = operations();
        // Exactly one new operation, which makes ops.back() the one belonging to this case; the
        // ASSERT stops before a wrong snapshot is restored.
        ASSERT_EQ(ops.size(), avant + 1);
        RestaurationAnnulation restauration(base);
        EXPECT_EQ(base.transaction([&] { return restauration.restaurer(ops.back().annulation().value_or(QString())); }),
                  0);

        EXPECT_EQ(parCle(base.parametresFideliteLocaux()), reglagesAvant);
        EXPECT_EQ(parCle(base.paliersFideliteLocaux()), paliersAvant);
        // The next case starts from the state its operation expects.
        c.operation();
    }
}

// An outbox row that cannot be written takes the local change with it.
TEST_F(AnnulationFidelite, unEchecDeLaFileAnnuleAussiLeChangementLocal)
{
    // Occupies the uuid op-pris in the queue, so an operation given the same one cannot be
    // inserted.
    base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-pris"), QStringLiteral("autre"),
                                                              QStringLiteral("{}"), app.maintenant));
    palier(QStringLiteral("p-1"), 100);
    struct Cas
    {
        const char *nom;
        // Uuids in the order the operation draws them. Creating a tier or the first settings takes
        // one for the row, then one for the queue; modifying or deleting takes the queue's alone.
        // If that order changed, op-pris would land elsewhere and the expected collision would be
        // lost.
        std::deque<QString> uuids;
        std::function<void()> operation;
    };
    const Cas cas[] = {
        {"reglages",
         {QStringLiteral("p-reglages"), QStringLiteral("op-pris")},
         [&] { service.definirParametres(deuxPointsParVente()); }},
        {"creation", {QStringLiteral("p-nouveau"), QStringLiteral("op-pris")}, [&] { service.creerPalier(tombola()); }},
        {"modification",
         {QStringLiteral("op-pris")},
         [&] { service.modifierPalier(QStringLiteral("p-1"), false, tombola()); }},
        {"suppression", {QStringLiteral("op-pris")}, [&] { service.supprimerPalier(QStringLiteral("p-1")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto paliersAvant = paliers();
        const auto reglagesAvant = reglages();
        // Replaces the whole list, so nothing left over from the previous case shifts the draw.
        uuidsPrevus = c.uuids;
        // The database's own error, not a refusal.
        EXPECT_THROW(c.operation(), SqliteException);
        EXPECT_EQ(paliers(), paliersAvant);
        EXPECT_EQ(reglages(), reglagesAvant);
        // The row inserted at the start is the one that remains.
        EXPECT_EQ(operations().size(), 1u);
    }
}
