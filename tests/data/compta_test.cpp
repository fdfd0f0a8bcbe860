/*
 * Checks two parts of the accounting data: the ledger of one account over a period, and the
 * settings that tie a key to an account number. The ledger tests store entries, read them back
 * through ComptaGrandLivre::lire and compare the opening balance, running balances and totals. The
 * settings tests write through definir, for the workstation, or appliquerServeur, for the server,
 * then compare the whole table to show that a key keeps a single row. Both use one fixture, whose
 * tables and predictable uuids are reset between cases.
 */
#include "data/compta/compta_configuration.h"
#include "data/compta/compta_grand_livre.h"
#include "tests/support/matchers.h"
#include "tests/data/tresorerie_base_essai.h"

#include <gtest/gtest.h>

namespace {

// An entry as stored. The date and the side stay free text, so that cases can hold a date with a
// time or a side other than debit and credit.
struct Ligne
{
    const char *compte;
    const char *date;
    const char *piece;
    const char *sens;
    qint64 montant;
};

// The result for the period. soldes holds the balance after each line in ledger order, and
// balances are debit minus credit, so they can be negative.
struct Attendu
{
    qint64 ouverture;
    std::vector<qint64> soldes;
    qint64 totalDebit;
    qint64 totalCredit;
    qint64 final;
};

class Compta : public testing::Test
{
protected:
    // Entries get e1, e2 and so on in the order given, starting again on each call, so the table
    // has to be emptied between calls. Storage order is thus under the case's control.
    void inserer(const std::vector<Ligne> &lignes)
    {
        int n = 0;
        for (const auto &l : lignes)
            essai.base().inserer(ecritures, EcrituresComptablesLocalesCompanion::insert(
                                                QStringLiteral("e%1").arg(++n), "OD", l.piece, l.date, "Libellé",
                                                l.compte, l.sens, l.montant));
    }

    // Sorting by key gives a fixed order, so a result can be compared with a literal list whatever
    // order the rows were written in.
    std::vector<ComptaConfigLocale> reglages()
    {
        return essai.base().selectionner(configs, {.ordre = {configs.cle().croissant()}});
    }

    // Has to be declared first: members are initialised in declaration order, and the tables and
    // the configuration below take its database. For the same reason configs comes before
    // configuration.
    TresorerieBaseEssai essai;
    EcrituresComptablesLocalesTable ecritures{essai.base()};
    ComptaConfigsLocalesTable configs{essai.base()};
    ComptaConfiguration configuration{essai.base(), configs};
    int uuids = 0;
    // Gives u1, u2 and so on, so a case can tell which write created a row. It reads the counter
    // through this, and setting uuids back to 0 restarts the sequence.
    std::function<QString()> nouvelUuid = [this] { return QStringLiteral("u%1").arg(++uuids); };
};

} // namespace

// The ledger of account 512000 over March 2025.
TEST_F(Compta, leGrandLivreOuvreSurLesLignesAnterieuresPuisCumuleLaPeriode)
{
    struct Cas
    {
        const char *nom;
        std::vector<Ligne> lignes;
        Attendu attendu;
    };
    // In the first case the opening balance is 1000 - 400 = 600, then 300 of debit gives 900 and
    // 100 of credit gives 800. Only the exact text "debit" counts as debit: "avoir" opens at -30
    // and "Debit" brings it to -40. A date such as "2025-03-31 18:00:00" sorts after "2025-03-31"
    // as text, so the last day must be compared by its day part alone.
    const Cas cas[] = {
        {"1 000 au débit et 400 au crédit avant, puis 300 au débit avant 100 au crédit",
         {{"512000", "2025-02-10", "P-01", "debit", 1000},
          {"512000", "2025-02-20", "P-02", "credit", 400},
          {"512000", "2025-03-20", "P-04", "credit", 100}, // stored before the earlier line
          {"512000", "2025-03-05", "P-03", "debit", 300},
          {"571000", "2025-03-10", "P-05", "debit", 5000}}, // another account
         {600, {900, 800}, 300, 100, 800}},
        {"le premier et le dernier jour font partie de la période",
         {{"512000", "2025-02-28", "P-01", "debit", 50},
          {"512000", "2025-03-01", "P-02", "debit", 10},
          {"512000", "2025-03-31", "P-03", "credit", 5},
          {"512000", "2025-04-01", "P-04", "debit", 1000}},
         {50, {60, 55}, 10, 5, 55}},
        {"un même jour, par numéro de pièce",
         {{"512000", "2025-03-05", "P-10", "credit", 20}, {"512000", "2025-03-05", "P-09", "debit", 70}},
         {0, {70, 50}, 70, 20, 50}},
        {"un sens autre que debit compte au crédit",
         {{"512000", "2025-01-15", "P-01", "avoir", 30}, {"512000", "2025-03-02", "P-02", "Debit", 10}},
         {-30, {-40}, 0, 10, -40}},
        {"aucune ligne dans la période : le solde final est celui d'ouverture",
         {{"512000", "2024-12-31", "P-01", "debit", 250}},
         {250, {}, 0, 0, 250}},
        {"une date du serveur plus longue que le jour compte pour ce jour",
         {{"512000", "2025-03-31 18:00:00", "P-01", "debit", 40}, {"512000", "2025-02-28 23:59:59", "P-00", "debit", 2}},
         {2, {42}, 40, 0, 42}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        essai.base().supprimerTout(ecritures);
        inserer(c.lignes);
        // Both limits belong to the period; earlier lines only feed the opening balance, and later
        // ones are left out.
        const auto livre =
            ComptaGrandLivre::lire(essai.base(), ecritures, QStringLiteral("512000"), QDate(2025, 3, 1), QDate(2025, 3, 31));
        EXPECT_EQ(livre.soldeOuvertureMineur(), c.attendu.ouverture);
        std::vector<qint64> soldes;
        for (const auto &ligne : livre.lignes()) {
            EXPECT_EQ(ligne.ecriture.compte(), QStringLiteral("512000"));
            // Whichever column an entry lands in, the two together must give back its stored
            // amount.
            EXPECT_EQ(ligne.debitMineur + ligne.creditMineur, ligne.ecriture.montantMineur());
            soldes.push_back(ligne.soldeMineur);
        }
        EXPECT_EQ(soldes, c.attendu.soldes);
        EXPECT_EQ(livre.totalDebitMineur(), c.attendu.totalDebit);
        EXPECT_EQ(livre.totalCreditMineur(), c.attendu.totalCredit);
        // With no line in the period, the final balance is the opening one, 250 in that case.
        EXPECT_EQ(livre.soldeFinalMineur(), c.attendu.final);
    }
}

TEST_F(Compta, unSoldeAuDelaDeInt64EstUneErreurEtNonUnSoldeFaux)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    // Each amount fits in 64 bits, but the running balance passes the maximum on the second line.
    // Reading March must raise an error there, while reading April puts both lines into the
    // opening balance.
    inserer({{"512000", "2025-03-01", "P-01", "debit", max}, {"512000", "2025-03-02", "P-02", "debit", 1}});
    EXPECT_THAT([&] { ComptaGrandLivre::lire(essai.base(), ecritures, "512000", QDate(2025, 3, 1), QDate(2025, 3, 31)); },
                LeveCode("lecture_invalide"));
    // Before the period, SQLite's sum refuses the overflow itself.
    EXPECT_THROW(ComptaGrandLivre::lire(essai.base(), ecritures, "512000", QDate(2025, 4, 1), QDate(2025, 4, 30)),
                 OrvantisException);
}

TEST_F(Compta, lesRolesComptablesEtLeurCompteParDefaut)
{
    const auto &roles = ComptaConfiguration::roles();
    // Stops the test on a wrong size, since front and back below are undefined on an empty list.
    ASSERT_EQ(roles.size(), 14u);
    EXPECT_EQ(roles.front().cle, QStringLiteral("compte_ventes"));
    EXPECT_EQ(roles.front().compteParDefaut, QStringLiteral("701000"));
    EXPECT_EQ(roles.back().cle, QStringLiteral("compte_avances_personnel"));
    EXPECT_EQ(roles.back().libelle, QStringLiteral("Personnel - avances et retenues"));

    // With nothing stored, a known key falls back to its default account and an unknown one gives
    // no value. Once definir has stored a value, that value wins over the default.
    EXPECT_EQ(configuration.compte("compte_caisse"), QStringLiteral("530000"));
    EXPECT_EQ(configuration.compte("compte_inconnu"), std::nullopt);
    configuration.definir("compte_caisse", "571000", nouvelUuid);
    EXPECT_EQ(configuration.compte("compte_caisse"), QStringLiteral("571000"));
}

// Which row a key keeps, written on the workstation or by the server.
TEST_F(Compta, uneCleNaGardeQuUneLigne)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> ecrire;
        std::vector<ComptaConfigLocale> attendu;
    };
    const Cas cas[] = {
        {"deux réglages du poste : le premier uuid, la seconde valeur",
         [&] {
             // definir returns the row before and after the write. The first call has no earlier
             // row, and the second must report exactly the row the first one left, keeping u1 with
             // the new value.
             const auto premier = configuration.definir("compte_caisse", "571000", nouvelUuid);
             EXPECT_EQ(premier.avant, std::nullopt);
             const auto second = configuration.definir("compte_caisse", "571100", nouvelUuid);
             EXPECT_EQ(second.avant, premier.apres);
         },
         {ComptaConfigLocale({.uuid = "u1", .cle = "compte_caisse", .valeur = "571100"})}},
        {"le serveur remplace la ligne de la clé sous un autre uuid, pas celles des autres clés",
         [&] {
             // The two keys get u1 and u2. The server's row s1 for the bank must remove u1, while
             // u2 belongs to another key and has to stay.
             configuration.definir("compte_banque", "521000", nouvelUuid);
             configuration.definir("compte_caisse", "571000", nouvelUuid);
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s1", .cle = "compte_banque", .valeur = "521100"}));
         },
         {ComptaConfigLocale({.uuid = "s1", .cle = "compte_banque", .valeur = "521100"}),
          ComptaConfigLocale({.uuid = "u2", .cle = "compte_caisse", .valeur = "571000"})}},
        {"deux lignes du serveur pour une clé : la seconde reste",
         [&] {
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s1", .cle = "compte_ventes", .valeur = "701100"}));
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s2", .cle = "compte_ventes", .valeur = "701200"}));
         },
         {ComptaConfigLocale({.uuid = "s2", .cle = "compte_ventes", .valeur = "701200"})}},
        {"le serveur change la valeur de sa propre ligne, puis le poste la reprend sous cet uuid",
         [&] {
             // The same uuid comes twice, so the second write updates the row in place. definir
             // then changes the value but keeps s1 and must not create a row of its own.
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s1", .cle = "compte_achats", .valeur = "601100"}));
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s1", .cle = "compte_achats", .valeur = "601200"}));
             configuration.definir("compte_achats", "601300", nouvelUuid);
         },
         {ComptaConfigLocale({.uuid = "s1", .cle = "compte_achats", .valeur = "601300"})}},
        {"une ligne du serveur sans clé remplace les autres lignes sans clé",
         [&] {
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s1", .cle = "", .valeur = ""}));
             configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s2", .cle = "", .valeur = "1"}));
         },
         {ComptaConfigLocale({.uuid = "s2", .cle = "", .valeur = "1"})}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        essai.base().supprimerTout(configs);
        // The expected rows name u1 and u2, so each case has to start the sequence again.
        uuids = 0;
        c.ecrire();
        EXPECT_EQ(reglages(), c.attendu);
    }
}

TEST_F(Compta, uneEcritureEchoueeNeLaissePasLaCleSansSaLigne)
{
    // Stored before the trigger exists, as the trigger refuses every later insert into this table.
    configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s1", .cle = "compte_caisse", .valeur = "571000"}));
    // The server's row fails its write after the other rows of its key went:
    // the savepoint puts them back.
    essai.base().executerSql(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON compta_configs_locales "
                                            "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    // The new uuid shares the key of s1, so s1 is removed before the insert is refused. ABORT
    // undoes only the failing statement, so without the savepoint that removal would remain and
    // the key would have no row.
    EXPECT_ANY_THROW(
        configuration.appliquerServeur(ComptaConfigLocale({.uuid = "s2", .cle = "compte_caisse", .valeur = "571100"})));
    EXPECT_EQ(reglages(), std::vector<ComptaConfigLocale>({ComptaConfigLocale(
                              {.uuid = "s1", .cle = "compte_caisse", .valeur = "571000"})}));
}
