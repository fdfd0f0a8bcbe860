/*
 * Checks the figures, lists and ledger that TresorerieGenerale reads from a local database. Each
 * test fills a BancTresorerie with rows and states, builds the service on banc.base() and compares
 * what comes back, including the order and the dash shown when a name can't be found. Table-driven
 * tests build a new bench for each case, so rows don't add up between cases. The ledger tests
 * share a fixture of seven entries around March 2026, and their expected balances are sums that
 * can be redone by hand.
 */
#include "tests/tresorerie/banc_tresorerie.h"

#include "tresorerie/tresorerie_generale_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixed start for the rows' times. Tests add seconds or days to it, so newest-first order can be
// told from insertion order.
const QDateTime lundi(QDate(2026, 3, 2), QTime(9, 0));

// Turns each safe into one text such as "Principal[Guichet A,Guichet B]", so a single list
// comparison checks the order of the safes, which counters sit under which, and their order. A
// safe without counters gives "Annexe[]".
QStringList nomsCoffres(const ResumeTresorerie &resume)
{
    QStringList noms;
    for (const CoffreEtGuichets &c : resume.coffres) {
        QStringList guichets;
        for (const GuichetLocal &g : c.guichets)
            guichets << g.nom();
        noms << c.coffre.nom() + QLatin1Char('[') + guichets.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return noms;
}

TEST(TresorerieGenerale, LeResumeListeToutEtNeTotaliseQueLesActifs)
{
    struct Cas
    {
        const char *nom;
        std::function<void(BancTresorerie &)> preparer;
        QStringList coffres;
        QStringList comptes;
        qint64 totalCoffres, totalGuichets, totalComptes;
    };
    const std::vector<Cas> cas = {
        {"rien sur le poste", [](BancTresorerie &) {}, {}, {}, 0, 0, 0},
        {"un coffre ferme est liste sans compter",
         [](BancTresorerie &b) {
             // Both safes are listed, by name, but the closed one adds nothing: the total is
             // 50000, not 57000.
             b.coffre("c1", "Principal", 50000);
             b.coffre("c2", "Annexe", 7000, "ferme");
         },
         {"Annexe[]", "Principal[]"}, {}, 50000, 0, 0},
        // A counter whose safe is not here counts, though no safe lists it.
        {"guichets sous leur coffre, orphelin compte quand meme",
         [](BancTresorerie &b) {
             // Guichet B goes in before Guichet A, so the expected order can't come from
             // insertion. The total is 300 + 1000 + 10 = 1310: the inactive 200 is listed but left
             // out.
             b.coffre("c1", "Principal", 0);
             b.guichet("g2", QStringLiteral("c1"), "Guichet B", 300);
             b.guichet("g1", QStringLiteral("c1"), "Guichet A", 200, "inactif");
             b.guichet("g3", QStringLiteral("inconnu"), "Perdu", 1000);
             b.guichet("g4", std::nullopt, "Sans coffre", 10);
         },
         {"Principal[Guichet A,Guichet B]"}, {}, 0, 1310, 0},
        {"comptes par type puis nom, solde negatif compris",
         [](BancTresorerie &b) {
             // The types sort first, banque before caisse_centrale, then the names within a type.
             // The closed account is listed but its 1000 is not counted: 90000 - 500 = 89500.
             b.compte("k1", "caisse_centrale", "Zeta", -500);
             b.compte("k2", "banque", "SGBCI", 90000);
             b.compte("k3", "banque", "Ecobank", 1000, "clos");
         },
         {}, {"Ecobank", "SGBCI", "Zeta"}, 0, 0, 89500},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancTresorerie banc;
        c.preparer(banc);
        const ResumeTresorerie resume = TresorerieGenerale(banc.base()).resume();
        EXPECT_EQ(nomsCoffres(resume), c.coffres);
        QStringList comptes;
        for (const auto &compte : resume.comptes)
            comptes << compte.nom();
        EXPECT_EQ(comptes, c.comptes);
        EXPECT_EQ(resume.totalCoffres, c.totalCoffres);
        EXPECT_EQ(resume.totalGuichets, c.totalGuichets);
        EXPECT_EQ(resume.totalComptes, c.totalComptes);
        EXPECT_EQ(resume.total(), c.totalCoffres + c.totalGuichets + c.totalComptes);
    }
}

// Requests come newest first, each with the name of its till, or a dash when the uuid finds
// nothing in the table its nature points to.
TEST(TresorerieGenerale, LesDemandesEnAttenteNommentLeurCaisseOuUnTiret)
{
    BancTresorerie banc;
    banc.coffre("c1", "Principal", 0);
    banc.compte("k1", "banque", "SGBCI", 0);
    banc.demande("d1", "coffre", QStringLiteral("c1"), 100, lundi);
    banc.demande("d2", "compte", QStringLiteral("k1"), 200, lundi.addSecs(60));
    // k1 exists, but as an account: a request on a safe looks among the safes, so it gets the
    // dash.
    banc.demande("d3", "coffre", QStringLiteral("k1"), 300, lundi.addSecs(120));
    // Another nature looks among the accounts.
    banc.demande("d4", "autre", QStringLiteral("c1"), 400, lundi.addSecs(180));
    banc.demande("d5", "coffre", std::nullopt, 500, lundi.addSecs(240));
    // The newest of all, but already validated: it must be absent from the list, not first in it.
    banc.demande("d6", "coffre", QStringLiteral("c1"), 600, lundi.addSecs(300), "valide");

    std::vector<std::pair<QString, QString>> vues;
    for (const OperationAValider &o : TresorerieGenerale(banc.base()).operationsEnAttente())
        vues.emplace_back(o.operation.uuid(), o.caisse);
    const QString tiret = QStringLiteral("—");
    EXPECT_THAT(vues, ElementsAre(std::pair{QStringLiteral("d5"), tiret}, std::pair{QStringLiteral("d4"), tiret},
                                  std::pair{QStringLiteral("d3"), tiret},
                                  std::pair{QStringLiteral("d2"), QStringLiteral("SGBCI")},
                                  std::pair{QStringLiteral("d1"), QStringLiteral("Principal")}));
}

// With 301 rows of each kind and a limit of 300, just the oldest, number 0, falls out: the lists
// run from 300 down to 1.
TEST(TresorerieGenerale, LeJournalEtLesVersementsGardentLesTroisCentsPlusRecents)
{
    BancTresorerie banc;
    banc.coffre("c1", "Principal", 0);
    for (int i = 0; i < 301; ++i) {
        banc.mouvement(QStringLiteral("m%1").arg(i), "coffre", "c1", "depot", "entree", 10, 10 * i, lundi.addSecs(60 * i));
        banc.versement(QStringLiteral("v%1").arg(i), std::nullopt, "coffre", "c1", 10, lundi.addSecs(60 * i));
    }
    // Same uuid, another nature: a counter's movement is not the safe's.
    banc.mouvement(QStringLiteral("g"), "guichet", "c1", "depot", "entree", 10, 0, lundi.addDays(1));
    TresorerieGenerale service(banc.base());

    // The counter's movement is dated a day after lundi, while the last safe movement is five
    // hours after it, so it would come first here if the nature were ignored.
    const auto journal = service.journal(QStringLiteral("coffre"), QStringLiteral("c1"));
    ASSERT_EQ(journal.size(), 300u);
    EXPECT_EQ(journal.front().uuid(), QStringLiteral("m300"));
    EXPECT_EQ(journal.back().uuid(), QStringLiteral("m1"));
    const auto versements = service.versements();
    ASSERT_EQ(versements.size(), 300u);
    EXPECT_EQ(versements.front().versement.uuid(), QStringLiteral("v300"));
    EXPECT_EQ(versements.back().versement.uuid(), QStringLiteral("v1"));
}

TEST(TresorerieGenerale, UnVersementPrendCaissierEtMagasinDeSaSessionQuandElleEstLa)
{
    BancTresorerie banc;
    banc.coffre("c1", "Principal", 0);
    banc.compte("k1", "banque", "SGBCI", 0);
    banc.sessionSociete("s1", lundi, {{"caissier_nom", "Awa"}, {"code_magasin", "MAG-2"}});
    banc.versement(QStringLiteral("v1"), QStringLiteral("s1"), "coffre", "c1", 100, lundi);
    // No session row has the uuid ailleurs, so cashier and shop must stay empty while the
    // destination is still found.
    banc.versement(QStringLiteral("v2"), QStringLiteral("ailleurs"), "compte", "k1", 100, lundi.addSecs(1));
    banc.versement(QStringLiteral("v3"), std::nullopt, "compte", "c1", 100, lundi.addSecs(2));

    const auto versements = TresorerieGenerale(banc.base()).versements();
    ASSERT_EQ(versements.size(), 3u);
    // Newest first: v1, the oldest, is at index 2.
    EXPECT_EQ(versements[2].caissier, QStringLiteral("Awa"));
    EXPECT_EQ(versements[2].magasin, QStringLiteral("MAG-2"));
    EXPECT_EQ(versements[2].destination, QStringLiteral("Principal"));
    EXPECT_EQ(versements[1].caissier, std::nullopt);
    EXPECT_EQ(versements[1].magasin, std::nullopt);
    EXPECT_EQ(versements[1].destination, QStringLiteral("SGBCI"));
    // An account type with a safe's uuid names nothing.
    EXPECT_EQ(versements[0].destination, QStringLiteral("—"));
}

// Two kinds of state decide: tables_pull, a JSON list of the tables received, and one
// "historique." entry per table, set to ok. Remittances and accounting need their own table in
// both. The treasury is satisfied by the safes or the accounts, so coffres_forts alone in the list
// makes it available even though the other two are not.
TEST(TresorerieGenerale, LesDonneesNeSontDisponiblesQueRecuesAvecLeurHistorique)
{
    struct Cas
    {
        const char *nom;
        const char *tablesPull; // null: absent
        QStringList historiques;
        bool tresorerie, versements, comptabilite;
    };
    // Text that isn't JSON and JSON that isn't a list both count as nothing received, without an
    // exception.
    const std::vector<Cas> cas = {
        {"rien recu", nullptr, {"coffres_forts", "versements", "compta_ecritures"}, false, false, false},
        {"liste illisible", "pas du json", {"coffres_forts", "versements"}, false, false, false},
        {"pas une liste", R"({"coffres_forts":1})", {"coffres_forts"}, false, false, false},
        {"les comptes seuls suffisent", R"(["comptes_tresorerie"])", {"comptes_tresorerie"}, true, false, false},
        // The history of the safes counts once the accounts are received.
        {"historique des coffres sans les coffres", R"(["comptes_tresorerie"])", {"coffres_forts"}, true, false, false},
        {"recus sans historique", R"(["coffres_forts","versements","compta_ecritures"])", {}, false, false, false},
        {"historique sans la table", R"(["coffres_forts"])", {"coffres_forts", "versements", "compta_ecritures"},
         true, false, false},
        {"tout", R"(["coffres_forts","versements","compta_ecritures"])",
         {"coffres_forts", "versements", "compta_ecritures"}, true, true, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancTresorerie banc;
        // A null pointer leaves the state unwritten, which is a different case from a written but
        // unreadable text.
        if (c.tablesPull)
            banc.base().ecrireEtat(QStringLiteral("tables_pull"), QString::fromUtf8(c.tablesPull));
        for (const QString &table : c.historiques)
            banc.base().ecrireEtat(QStringLiteral("historique.") + table, QStringLiteral("ok"));
        TresorerieGenerale service(banc.base());
        EXPECT_EQ(service.tresorerieDisponible(), c.tresorerie);
        EXPECT_EQ(service.versementsDisponibles(), c.versements);
        EXPECT_EQ(service.comptabiliteDisponible(), c.comptabilite);
    }
}

TEST(TresorerieGenerale, LaDerniereSynchronisationIllisibleNEstPasUneDate)
{
    BancTresorerie banc;
    TresorerieGenerale service(banc.base());
    // One service serves the three readings, so misAJourLe must read the state again on each call.
    EXPECT_EQ(service.misAJourLe(), std::nullopt);
    banc.base().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("hier"));
    EXPECT_EQ(service.misAJourLe(), std::nullopt);
    banc.base().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-02T09:30:00"));
    // The text has no zone, so it is read as local time, as the expected value is.
    EXPECT_EQ(service.misAJourLe(), QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
}

// The ledger of 512000 in March: 1000 debit and 300 credit before it, then
// lines on the first and last days, one after, one of another account.
class GrandLivreMars : public ::testing::Test
{
protected:
    // The entries go in out of date order, so the ledger has to sort them. Only e1 has a label,
    // which the test on account names relies on.
    GrandLivreMars()
    {
        banc.ecriture(QStringLiteral("e1"), "512000", "2026-02-28", "P1", "debit", 1000, QStringLiteral("Banque"));
        banc.ecriture(QStringLiteral("e2"), "512000", "2026-02-10", "P0", "credit", 300);
        // Last day of the period, which is included; e6, a day later, is not.
        banc.ecriture(QStringLiteral("e3"), "512000", "2026-03-31", "P9", "credit", 2000);
        banc.ecriture(QStringLiteral("e4"), "512000", "2026-03-01", "P2", "debit", 400);
        banc.ecriture(QStringLiteral("e5"), "512000", "2026-03-01", "P10", "credit", 50);
        banc.ecriture(QStringLiteral("e6"), "512000", "2026-04-01", "P3", "debit", 999);
        banc.ecriture(QStringLiteral("e7"), "571000", "2026-03-05", "P4", "debit", 7);
    }

    BancTresorerie banc;
};

TEST_F(GrandLivreMars, LeReportEtLeSoldeCourantSuiventLesLignesDeLaPeriode)
{
    const ComptaGrandLivre livre =
        TresorerieGenerale(banc.base()).grandLivre(QStringLiteral("512000"), QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Debit counts as plus and credit as minus: 1000 - 300 = 700.
    EXPECT_EQ(livre.soldeOuvertureMineur(), 700);
    // Each line carries the balance after it: 700 - 50 = 650, then + 400 = 1050, then - 2000 =
    // -950.
    std::vector<std::tuple<QString, qint64, qint64, qint64>> lignes;
    for (const LigneGrandLivre &l : livre.lignes())
        lignes.emplace_back(l.ecriture.uuid(), l.debitMineur, l.creditMineur, l.soldeMineur);
    // Voucher numbers sort as texts: P10 before P2.
    EXPECT_THAT(lignes, ElementsAre(std::tuple{QStringLiteral("e5"), 0, 50, 650},
                                    std::tuple{QStringLiteral("e4"), 400, 0, 1050},
                                    std::tuple{QStringLiteral("e3"), 0, 2000, -950}));
    EXPECT_EQ(livre.totalDebitMineur(), 400);
    EXPECT_EQ(livre.totalCreditMineur(), 2050);
    EXPECT_EQ(livre.soldeFinalMineur(), -950);
}

TEST_F(GrandLivreMars, UnePeriodeRenverseeOuDecaleeGardeLeSoldeFinal)
{
    TresorerieGenerale service(banc.base());
    const ComptaGrandLivre renversee =
        service.grandLivre(QStringLiteral("512000"), QDate(2026, 3, 31), QDate(2026, 3, 1));
    // From 31 March back to 1 March no day fits, so there are no lines. The opening balance still
    // takes all that precedes the first date given, hence everything but the 2000 credit of the
    // 31st: 1050.
    EXPECT_THAT(renversee.lignes(), IsEmpty());
    EXPECT_EQ(renversee.soldeOuvertureMineur(), -950 + 2000);
    EXPECT_EQ(renversee.soldeFinalMineur(), renversee.soldeOuvertureMineur());

    // A later first day moves the earlier lines into the carried balance.
    const ComptaGrandLivre decalee = service.grandLivre(QStringLiteral("512000"), QDate(2026, 3, 2), QDate(2026, 3, 31));
    EXPECT_EQ(decalee.soldeOuvertureMineur(), 700 + 400 - 50);
    EXPECT_EQ(decalee.soldeFinalMineur(), -950);
    // An account without entries gives a balance of 0, not an error.
    EXPECT_EQ(service.grandLivre(QStringLiteral("inconnu"), QDate(2026, 1, 1), QDate(2026, 12, 31)).soldeFinalMineur(), 0);
}

TEST_F(GrandLivreMars, LesComptesUtilisesSontParNumeroAvecLeurPlusGrandLibelle)
{
    // As text, Banque SGBCI is greater than Banque, its own beginning, so it replaces it as the
    // account's label. Account 571000 has no label at all and gets an empty one.
    banc.ecriture(QStringLiteral("e8"), "512000", "2026-03-02", "P5", "debit", 1, QStringLiteral("Banque SGBCI"));
    EXPECT_THAT(TresorerieGenerale(banc.base()).comptesComptables(),
                ElementsAre(CompteComptable{QStringLiteral("512000"), QStringLiteral("Banque SGBCI")},
                            CompteComptable{QStringLiteral("571000"), QString()}));
}

} // namespace
