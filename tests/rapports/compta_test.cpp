/*
 * Tests the accounting reports (journal, trial balance, income statement, balance sheet and VAT)
 * against entry lines inserted directly. The writer ecrire adds one line, piece adds a balanced
 * pair, and livresDeMars builds the set of books shared by three tests, so their expected figures
 * agree with one another: the profit of 400 in the income statement is the one that balances the
 * balance sheet. Tests that loop over cases empty the entries table before each case, because the
 * reports read whatever it holds. Unless a test changes the currency, one minor unit is one unit,
 * so amounts read the same in the rows and in the results.
 */
#include "tests/rapports/banc_rapports.h"

#include <gtest/gtest.h>

namespace {

// Entry lines as the server posts them, in a company without decimals unless
// a test says otherwise.
class Compta : public BancRapports
{
protected:
    void SetUp() override
    {
        // Called before the currency is set, since it prepares the clock and the engine.
        BancRapports::SetUp();
        monnaie(0);
    }

    // Holds bare pointers, so the texts must outlive the call to ecrire. compteLibelle is the
    // label carried by the line itself. Without one the report takes the label of its chart of
    // accounts, or failing that the account number, as 709999 shows.
    struct Ligne
    {
        const char *journal;
        const char *piece;
        const char *date;
        const char *libelle;
        const char *compte;
        const char *sens;
        qint64 montant;
        std::optional<const char *> compteLibelle{};
    };
    void ecrire(const Ligne &l)
    {
        sql(QStringLiteral("INSERT INTO ecritures_comptables_locales (uuid, journal, numero_piece, date_ecriture, "
                           "libelle, compte, compte_libelle, sens, montant_mineur) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("e-%1").arg(++_n), QString::fromUtf8(l.journal), QString::fromUtf8(l.piece),
             QString::fromUtf8(l.date), QString::fromUtf8(l.libelle), QString::fromUtf8(l.compte),
             l.compteLibelle ? ValeurSql(QString::fromUtf8(*l.compteLibelle)) : ValeurSql(),
             QString::fromUtf8(l.sens), l.montant});
    }
    // A two-line piece: debit on one account, credit on the other.
    void piece(const char *date, const char *debit, const char *credit, qint64 montant)
    {
        // Kept in a variable because both lines point into it. The shared number and journal are
        // what make the two lines one piece.
        const QByteArray numero = QByteArray::number(++_pieces);
        ecrire({"OD", numero.constData(), date, "Opération", debit, "debit", montant});
        ecrire({"OD", numero.constData(), date, "Opération", credit, "credit", montant});
    }
    // Books of March 2026, one entry before (the opening capital) and one
    // after.
    void livresDeMars()
    {
        // Debits of March: 1180 + 600 + 50 + 70 + 200 = 2100, and as much in credits. The capital
        // of 300 and the April sale of 999 fall outside the month.
        ecrire({"VT", "1", "2026-03-02", "Vente V-1", "411000", "debit", 1180});
        ecrire({"VT", "1", "2026-03-02", "Vente V-1", "701000", "credit", 1000});
        ecrire({"VT", "1", "2026-03-02", "Vente V-1", "445710", "credit", 180});
        piece("2026-03-03", "601000", "401000", 600);
        piece("2026-03-04", "658000", "658000", 50);  // a charge that nets to zero
        piece("2026-03-05", "421000", "421000", 70);  // a debt that nets to zero
        piece("2026-03-31", "530000", "411000", 200);
        ecrire({"AN", "1", "2025-12-31", "Capital", "512000", "debit", 300});
        ecrire({"AN", "1", "2025-12-31", "Capital", "101000", "credit", 300, "Capital social"});
        piece("2026-04-01", "530000", "701000", 999);
    }

    void configurer(const char *cle, const char *valeur)
    {
        sql(QStringLiteral("INSERT INTO compta_configs_locales (uuid, cle, valeur) VALUES (?, ?, ?)"),
            {QStringLiteral("cfg-%1").arg(++_n), QString::fromUtf8(cle), QString::fromUtf8(valeur)});
    }

private:
    int _n = 0;
    int _pieces = 0;
};

// Both bounds are included: the tests place entries on 31 March that count, and others on 28
// February and 1 April that do not.
const RapportsLocaux::Parametres mars = {{"du", "2026-03-01"}, {"au", "2026-03-31"}};

// A piece is identified by its journal and number together, and the pieces come in the order of
// their first line.
TEST_F(Compta, journalParPieceDansSonJournal)
{
    ecrire({"VT", "1", "2026-03-02", "Vente V-1", "411000", "debit", 1180});
    ecrire({"VT", "1", "2026-03-02", "Vente V-1", "701000", "credit", 1000});
    // Piece 1 again, but of the purchase journal: a piece of its own.
    ecrire({"AC", "1", "2026-03-03", "Achat BL-1", "601000", "debit", 500});
    ecrire({"AC", "1", "2026-03-03", "Achat BL-1", "401000", "credit", 500});
    // Posted later to the sale's piece: gathered with it, whose date and
    // label become this line's.
    ecrire({"VT", "1", "2026-03-04", "TVA V-1", "445710", "credit", 180, "TVA sur ventes"});
    ecrire({"VT", "2", "2026-03-31", "Vente V-2", "411000", "debit", 100});
    // Takes no label from the line or the chart, so the account number stands in as its label.
    ecrire({"VT", "2", "2026-03-31", "Vente V-2", "709999", "credit", 100});  // outside the chart
    // This line and the next sit just outside the period; either one would push the debit total
    // above 1780.
    ecrire({"VT", "0", "2026-02-28", "Avant", "411000", "debit", 7});
    ecrire({"VT", "3", "2026-04-01", "Après", "411000", "debit", 7});

    comparer(calculer(QStringLiteral("compta-journal"), mars), R"j({
        "du": "2026-03-01", "au": "2026-03-31",
        "pieces": [
            {"lignes": [
                {"compte": "411000", "libelle": "Clients", "debit": 1180.0, "credit": 0.0},
                {"compte": "701000", "libelle": "Ventes de marchandises", "debit": 0.0, "credit": 1000.0},
                {"compte": "445710", "libelle": "TVA sur ventes", "debit": 0.0, "credit": 180.0}],
             "piece": "1", "journal": "VT", "date": "2026-03-04", "libelle": "TVA V-1"},
            {"lignes": [
                {"compte": "601000", "libelle": "Achats de marchandises", "debit": 500.0, "credit": 0.0},
                {"compte": "401000", "libelle": "Fournisseurs", "debit": 0.0, "credit": 500.0}],
             "piece": "1", "journal": "AC", "date": "2026-03-03", "libelle": "Achat BL-1"},
            {"lignes": [
                {"compte": "411000", "libelle": "Clients", "debit": 100.0, "credit": 0.0},
                {"compte": "709999", "libelle": "709999", "debit": 0.0, "credit": 100.0}],
             "piece": "2", "journal": "VT", "date": "2026-03-31", "libelle": "Vente V-2"}
        ],
        "total_debit": 1780.0, "total_credit": 1780.0})j");
}

// The listing stops at 1800 lines and 300 pieces, but the totals must still cover the whole
// period: 2000 for the first case, 400 for the second.
TEST_F(Compta, journalBorneSesLignesEtSesPiecesMaisPasSesTotaux)
{
    struct Cas
    {
        const char *nom;
        int pieces;
        int lignesParPiece;
        size_t piecesListees;
        size_t lignesDeLaDerniere;
    };
    const std::vector<Cas> cas = {
        // 2000 lines: the second piece keeps the 800 of the first 1800.
        {"deux grosses pièces", 2, 1000, 2, 800},
        {"quatre cents pièces", 400, 1, 300, 1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        sql(QStringLiteral("DELETE FROM ecritures_comptables_locales"));
        // One transaction for up to 2000 inserts, which spares a commit for each line.
        app.base().transaction([&] {
            // Pieces are written one after the other, so the first 1800 lines hold the whole of
            // piece 1 and 800 lines of piece 2. A line of even rank is a debit and one of odd rank
            // a credit, hence nothing but debits when a piece has a single line.
            for (int p = 1; p <= c.pieces; ++p)
                for (int l = 0; l < c.lignesParPiece; ++l)
                    ecrire({"OD", QByteArray::number(p).constData(), "2026-03-10", "Ligne", "571000",
                            l % 2 ? "credit" : "debit", 1});
        });
        const auto carte = calculer(QStringLiteral("compta-journal"), mars);
        // Stops the test on a wrong size, before front and back are read from a list that might be
        // empty.
        ASSERT_EQ(carte.at("pieces").size(), c.piecesListees);
        // The cut falls at the end: the oldest pieces stay.
        EXPECT_EQ(carte.at("pieces").front().at("piece"), "1");
        EXPECT_EQ(carte.at("pieces").back().at("lignes").size(), c.lignesDeLaDerniere);
        const double lignes = c.pieces * c.lignesParPiece;
        // Debit and credit are added together because the second case has no credits; with lines
        // of 1, the sum is the number of lines.
        EXPECT_EQ(carte.at("total_debit").get<double>() + carte.at("total_credit").get<double>(), lignes);
    }
}

// The balance of an account is debit less credit: 1180 - 200 = 980 for 411000. An account whose
// lines cancel out, such as 421000, stays listed with a zero balance, and accounts moved only
// outside the month do not appear.
TEST_F(Compta, balanceDeLaPeriodeParCompte)
{
    livresDeMars();
    comparer(calculer(QStringLiteral("compta-balance"), mars), R"j({
        "du": "2026-03-01", "au": "2026-03-31",
        "comptes": [
            {"compte": "401000", "libelle": "Fournisseurs", "debit": 0.0, "credit": 600.0, "solde": -600.0},
            {"compte": "411000", "libelle": "Clients", "debit": 1180.0, "credit": 200.0, "solde": 980.0},
            {"compte": "421000", "libelle": "Personnel - rémunérations dues", "debit": 70.0, "credit": 70.0,
             "solde": 0.0},
            {"compte": "445710", "libelle": "TVA collectée", "debit": 0.0, "credit": 180.0, "solde": -180.0},
            {"compte": "530000", "libelle": "Caisse", "debit": 200.0, "credit": 0.0, "solde": 200.0},
            {"compte": "601000", "libelle": "Achats de marchandises", "debit": 600.0, "credit": 0.0,
             "solde": 600.0},
            {"compte": "658000", "libelle": "Charges diverses (dépenses)", "debit": 50.0, "credit": 50.0,
             "solde": 0.0},
            {"compte": "701000", "libelle": "Ventes de marchandises", "debit": 0.0, "credit": 1000.0,
             "solde": -1000.0}
        ],
        "total_debit": 2100.0, "total_credit": 2100.0, "equilibre": true})j");
}

// Accounts are picked by their first digit, 7 for income and 6 for charges. Income is credit less
// debit and charges debit less credit, so both read as positive: 1000 - 600 = 400. A charge that
// nets to zero remains in the list, unlike a zero account in the balance sheet.
TEST_F(Compta, resultatDesClassesSixEtSept)
{
    livresDeMars();
    comparer(calculer(QStringLiteral("compta-resultat"), mars), R"j({
        "du": "2026-03-01", "au": "2026-03-31",
        "produits": [{"compte": "701000", "libelle": "Ventes de marchandises", "montant": 1000.0}],
        "charges": [
            {"compte": "601000", "libelle": "Achats de marchandises", "montant": 600.0},
            {"compte": "658000", "libelle": "Charges diverses (dépenses)", "montant": 0.0}
        ],
        "total_produits": 1000.0, "total_charges": 600.0, "resultat_net": 400.0})j");
}

// The start date is ignored, since a balance sheet accumulates everything before its date. Assets
// are 980 + 300 + 200 = 1480. Liabilities are 300 + 600 + 180 = 1080, and the profit of 400, added
// as a last line under 130000, brings them level.
TEST_F(Compta, bilanALaDateAvecLeBeneficeAuPassif)
{
    livresDeMars();
    // Everything up to the date, the opening entry included; the debt that
    // nets to zero is left out.
    comparer(calculer(QStringLiteral("compta-bilan"), mars), R"j({
        "au": "2026-03-31",
        "actif": [
            {"compte": "411000", "libelle": "Clients", "montant": 980.0},
            {"compte": "512000", "libelle": "Banque", "montant": 300.0},
            {"compte": "530000", "libelle": "Caisse", "montant": 200.0}
        ],
        "passif": [
            {"compte": "101000", "libelle": "Capital social", "montant": 300.0},
            {"compte": "401000", "libelle": "Fournisseurs", "montant": 600.0},
            {"compte": "445710", "libelle": "TVA collectée", "montant": 180.0},
            {"compte": "130000", "libelle": "Résultat de l'exercice (bénéfice)", "montant": 400.0}
        ],
        "total_actif": 1480.0, "total_passif": 1480.0, "equilibre": true})j");
}

// An account's side follows the sign of its balance. In the loss case 571000 receives 300 and pays
// 500, so it stands among the liabilities at 200, while the loss of 200 goes to the assets under
// 139000. A zero result adds no line on either side.
TEST_F(Compta, bilanPlaceLeResultatSelonSonSigne)
{
    struct Cas
    {
        const char *nom;
        qint64 produits;
        qint64 charges;
        const char *attendu;
    };
    const std::vector<Cas> cas = {
        {"perte", 300, 500, R"j({"au": "2026-03-31",
            "actif": [{"compte": "139000", "libelle": "Résultat de l'exercice (perte)", "montant": 200.0}],
            "passif": [{"compte": "571000", "libelle": "571000", "montant": 200.0}],
            "total_actif": 200.0, "total_passif": 200.0, "equilibre": true})j"},
        {"résultat nul", 500, 500, R"j({"au": "2026-03-31", "actif": [], "passif": [],
            "total_actif": 0.0, "total_passif": 0.0, "equilibre": true})j"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        sql(QStringLiteral("DELETE FROM ecritures_comptables_locales"));
        // The income piece debits 571000 and the charge piece credits it, so its balance always
        // equals the result and the two sides meet.
        piece("2026-03-10", "571000", "706000", c.produits);
        piece("2026-03-10", "604000", "571000", c.charges);
        // Just the closing date is passed: the balance sheet does not need a start.
        comparer(calculer(QStringLiteral("compta-bilan"), {{"au", "2026-03-31"}}), c.attendu);
    }
}

// The gap must be strictly under 0.01 of a unit, whatever the currency's decimals. With three
// decimals, 500 against 509 is 0.009 apart and passes, while 510 is exactly 0.01 apart and fails,
// like one cent with two decimals.
TEST_F(Compta, equilibreAMoinsDUnCentiemeDUnite)
{
    struct Cas
    {
        const char *nom;
        int decimales;
        qint64 debit;
        qint64 credit;
        bool equilibre;
    };
    const std::vector<Cas> cas = {
        {"sans décimales, égaux", 0, 500, 500, true},
        {"sans décimales, une unité d'écart", 0, 500, 501, false},
        {"deux décimales, un centime d'écart", 2, 500, 501, false},
        {"trois décimales, neuf millièmes d'écart", 3, 500, 509, true},
        {"trois décimales, un centième d'écart", 3, 500, 510, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Set again for each case because the same minor amounts mean a different gap once the
        // decimals change.
        monnaie(c.decimales);
        sql(QStringLiteral("DELETE FROM ecritures_comptables_locales"));
        ecrire({"OD", "1", "2026-03-10", "Écart", "512000", "debit", c.debit});
        ecrire({"OD", "1", "2026-03-10", "Écart", "101000", "credit", c.credit});
        // Both reports must apply the same tolerance. The entries use no income or charge account,
        // so no result line comes in to alter the gap in the balance sheet.
        EXPECT_EQ(calculer(QStringLiteral("compta-balance"), mars).at("equilibre"), c.equilibre);
        EXPECT_EQ(calculer(QStringLiteral("compta-bilan"), mars).at("equilibre"), c.equilibre);
    }
}

// Collected VAT is credit less debit, so the credit note reduces it: 180 - 20 = 160. Deductible
// VAT is debit less credit, 90 here, which leaves 70 to pay.
TEST_F(Compta, tvaDesComptesConfiguresOuParDefaut)
{
    ecrire({"VT", "1", "2026-03-02", "Vente", "445710", "credit", 180});
    ecrire({"VT", "2", "2026-03-20", "Avoir", "445710", "debit", 20});
    ecrire({"AC", "1", "2026-03-03", "Achat", "445660", "debit", 90});
    ecrire({"AC", "2", "2026-04-02", "Achat", "445660", "debit", 1000});  // after the period
    // Ignored by the first calculation, because 443100 is not the default account for collected
    // VAT.
    ecrire({"VT", "3", "2026-03-05", "Vente", "443100", "credit", 500});

    comparer(calculer(QStringLiteral("compta-tva"), mars), R"j({"du": "2026-03-01", "au": "2026-03-31",
        "tva_collectee": 160.0, "tva_deductible": 90.0, "tva_a_payer": 70.0})j");

    // The configured account replaces the default one and is not added to it: 500, not 660.
    // Deductible VAT has no setting here and keeps its default, hence 500 - 90 = 410. The same
    // engine picks up the new setting at its next calculation.
    configurer("tva_compte_collectee", "443100");
    comparer(calculer(QStringLiteral("compta-tva"), mars), R"j({"du": "2026-03-01", "au": "2026-03-31",
        "tva_collectee": 500.0, "tva_deductible": 90.0, "tva_a_payer": 410.0})j");
}

} // namespace
