/*
 * Tests two reports against rows written straight into the local tables: purchases by supplier
 * over a period, and the treasury totals with the flows of the month. Small writers insert the
 * suppliers, delivery notes, receivables, payments and expenses, then calculer runs the report and
 * comparer sets it against literal JSON. The rows are chosen around the edges of March 2026 and
 * around the statuses, so a wrong bound or filter shows up as a different sum.
 */
#include "tests/rapports/banc_rapports.h"

#include <gtest/gtest.h>

namespace {

// Suppliers, their delivery notes, receivables and the payments of both
// sides, in a company without decimals (one minor unit is one franc).
class AchatsTresorerie : public BancRapports
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: it sets the time zone, the clock and the engine.
        BancRapports::SetUp();
        monnaie(0);
    }

    void fournisseur(const char *uuid, const char *nom)
    {
        sql(QStringLiteral("INSERT INTO fournisseurs_locaux (uuid, nom) VALUES (?, ?)"),
            {QString::fromUtf8(uuid), QString::fromUtf8(nom)});
    }
    // Amounts are in minor units. paye is the amount already settled on the note itself, and a
    // debt is ttc less paye.
    struct Bon
    {
        const char *fournisseur;
        const char *statut;
        std::optional<const char *> valideLe;
        qint64 ht = 0;
        qint64 ttc = 0;
        qint64 paye = 0;
    };
    // date_bl is fixed on 1 January, outside March, so a note enters the March report through its
    // validation date and not through the date it bears. Without valideLe the validation date is
    // written as NULL.
    void bon(const Bon &b)
    {
        sql(QStringLiteral("INSERT INTO bons_livraison_locaux (uuid, numbl, fournisseur_uuid, date_bl, statut, "
                           "date_validation, montant_ht_mineur, montant_ttc_mineur, montant_paye_mineur) "
                           "VALUES (?, ?, ?, '2026-01-01', ?, ?, ?, ?, ?)"),
            {suivant("bl"), suivant("BL"), QString::fromUtf8(b.fournisseur), QString::fromUtf8(b.statut),
             b.valideLe ? ValeurSql(QString::fromUtf8(*b.valideLe)) : ValeurSql(), b.ht, b.ttc, b.paye});
    }
    // The open amount is montant less regle; the payment rows written by paiementClient do not
    // change it.
    void creance(qint64 montant, qint64 regle)
    {
        sql(QStringLiteral("INSERT INTO creances_clients_locales (uuid, client_uuid, numero_vente, date_vente, "
                           "montant_mineur, montant_regle_mineur) VALUES (?, 'c-1', 'V-1', '2026-01-01', ?, ?)"),
            {suivant("cr"), montant, regle});
    }
    void paiementClient(const char *le, qint64 montant, const char *statut = "valide")
    {
        sql(QStringLiteral("INSERT INTO paiements_clients_locaux (uuid, creance_uuid, mode_paiement, montant_mineur, "
                           "date_paiement, statut) VALUES (?, 'cr-1', 'especes', ?, ?, ?)"),
            {suivant("pc"), montant, QString::fromUtf8(le), QString::fromUtf8(statut)});
    }
    // The supplier and note named here need not exist: the treasury test inserts no supplier, and
    // the payment still counts in the flows of the month.
    void paiementFournisseur(const char *le, qint64 montant)
    {
        sql(QStringLiteral("INSERT INTO paiements_fournisseurs_locaux (uuid, fournisseur_uuid, bonlivraison_uuid, "
                           "mode_paiement, montant_mineur, date_paiement) VALUES (?, 'f-1', 'bl-1', 'especes', ?, ?)"),
            {suivant("pf"), montant, QString::fromUtf8(le)});
    }
    void depense(const char *le, qint64 montant, const char *type = "t-1")
    {
        sql(QStringLiteral("INSERT INTO depenses_locales (uuid, type_depense_uuid, montant_mineur, date_depense) "
                           "VALUES (?, ?, ?, ?)"),
            {suivant("d"), QString::fromUtf8(type), montant, QString::fromUtf8(le)});
    }

    // One counter serves all the prefixes, so numbers skip from one kind to the next: a first note
    // takes bl-1 and BL-2. A receivable is cr-1, the one paiementClient refers to, only when it is
    // the first row written.
    QString suivant(const char *prefixe) { return QStringLiteral("%1-%2").arg(QLatin1String(prefixe)).arg(++_n); }

private:
    int _n = 0;
};

const RapportsLocaux::Parametres mars = {{"du", "2026-03-01"}, {"au", "2026-03-31"}};

TEST_F(AchatsTresorerie, achatsDesBonsValidesDeLaPeriodeParFournisseur)
{
    fournisseur("f-1", "Sodeci");
    fournisseur("f-2", "Orange Pro");
    bon({"f-1", "valide", "2026-03-01", 1000, 1180});             // first day of the period
    // As text this value sorts after "2026-03-31", so the upper bound must cover the whole last
    // day and not compare the raw strings.
    bon({"f-1", "valide", "2026-03-31 17:45:00", 2000, 2360});    // last day, with its time
    bon({"f-2", "valide", "2026-03-15T09:00:00", 5000, 5900});
    bon({"f-1", "encours", "2026-03-10", 700, 826});               // not validated
    bon({"f-1", "valide", std::nullopt, 700, 826});                // validated without a date
    bon({"f-1", "valide", "2026-02-28 23:59:59", 100, 118});       // the day before
    bon({"f-2", "valide", "2026-04-01", 100, 118});                // the day after
    // Left out of the total as well as of the list: with it total_ttc would be 20060 instead of
    // 9440.
    bon({"f-inconnu", "valide", "2026-03-05", 9000, 10620});       // supplier not on the workstation

    comparer(calculer(QStringLiteral("achats-fournisseurs"), mars), R"j({
        "du": "2026-03-01", "au": "2026-03-31", "total_ttc": 9440.0,
        "fournisseurs": [
            {"nom": "Orange Pro", "nombre_bl": 1, "montant_ht": 5000.0, "montant_ttc": 5900.0},
            {"nom": "Sodeci", "nombre_bl": 2, "montant_ht": 3000.0, "montant_ttc": 3540.0}
        ]})j");
    // With no note in the period the report still echoes its dates, with a zero total and an empty
    // list.
    comparer(calculer(QStringLiteral("achats-fournisseurs"), {{"du", "2025-01-01"}, {"au", "2025-01-31"}}),
             R"j({"du": "2025-01-01", "au": "2025-01-31", "total_ttc": 0.0, "fournisseurs": []})j");
}

TEST_F(AchatsTresorerie, tresorerieDesCreancesDettesEtFluxDuMois)
{
    // The clock reads 29 March: the month runs from the 1st to the 31st.
    creance(1000, 400);  // open
    creance(500, 500);   // settled
    creance(300, 450);   // paid beyond: lowers the total, not counted
    bon({"f-1", "valide", "2026-03-02", 1000, 1180, 1180});
    // The one debt left: 2360 less 1000 makes 1360. The note above is fully paid and the one below
    // is not validated, so neither is counted.
    bon({"f-1", "valide", "2026-03-02", 2000, 2360, 1000});
    bon({"f-1", "encours", "2026-03-02", 700, 826, 0});
    paiementClient("2026-03-01", 300);
    paiementClient("2026-03-31 08:00:00", 200);  // after today, still this month
    paiementClient("2026-03-10", 1000, "annule");
    paiementClient("2026-02-28", 999);
    paiementFournisseur("2026-03-05T09:00:00", 400);
    paiementFournisseur("2026-04-01", 50);
    depense("2026-03-02", 250);
    depense("2026-02-27", 80);

    // Receivables: 600 + 0 - 150 = 450, with one counted as open. Balance of the month: 500
    // received, less 400 to suppliers, less 250 of expenses, makes -150.
    comparer(calculer(QStringLiteral("tresorerie"), mars), R"j({
        "creances_total": 450.0, "creances_nombre": 1,
        "dettes_total": 1360.0, "dettes_nombre": 1,
        "encaissements_mois": 500.0, "paiements_fournisseurs_mois": 400.0, "depenses_mois": 250.0,
        "solde_mois": -150.0})j");
}

// Sums over empty tables must come out as 0.0 and not as null. The call also shows that this
// report needs no period.
TEST_F(AchatsTresorerie, tresorerieSansAucuneLigne)
{
    comparer(calculer(QStringLiteral("tresorerie")), R"j({
        "creances_total": 0.0, "creances_nombre": 0, "dettes_total": 0.0, "dettes_nombre": 0,
        "encaissements_mois": 0.0, "paiements_fournisseurs_mois": 0.0, "depenses_mois": 0.0,
        "solde_mois": 0.0})j");
}

} // namespace
