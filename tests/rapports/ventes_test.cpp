/*
 * Computes the sales, margin, payment, stock and dashboard reports on one set of rows and compares
 * the Json with expected texts. SetUp seeds the rows before each test, so an amount changed there
 * moves several expected figures at once. The rows mix the company's copy with workstation sales
 * that overlap it, and some that must not count carry amounts such as 9999 or 5555, easy to spot
 * in a total. Some tests then add or delete a few rows, or choose the rights or received tables
 * the report depends on.
 */
#include "tests/rapports/banc_rapports.h"

#include "gestion/droits.h"

namespace {

// March 2026 seen from the 29th at 10:00: mirrored sales, sales of this
// workstation the mirror does not hold yet, one it holds already, a cancelled
// one, one of February; lines, payments, products and customers.
class RapportsVentes : public BancRapports
{
protected:
    void SetUp() override
    {
        BancRapports::SetUp();
        // Amounts below are in hundredths, quantities and stocks in thousandths. cmupDix is in
        // ten-thousandths of a hundredth, so 1'500'000 is a cost of 1.50.
        monnaie(2);
        // 5 units against a threshold of 10: listed in "stock-alerte". The stock is worth 5 × 1.50
        // = 7.50.
        produit({.uuid = "cafe", .libelle = "Café", .stockMilli = 5000, .alerteMilli = 10000, .cmupDix = 1'500'000,
                 .prixAchat = 120, .prixVente = 250});
        produit({.uuid = "the", .libelle = "Thé", .stockMilli = 20000, .cmupDix = 800'000, .prixAchat = 60,
                 .prixVente = 200});
        // Stock equal to the threshold counts as an alert. With no cost given, cmup and value are
        // 0 but the product stays in the list.
        produit({.uuid = "lait", .libelle = "Lait", .stockMilli = 2000, .alerteMilli = 2000, .prixVente = 90});
        // Out of stock, yet no alert: a threshold of 0 sets none.
        produit({.uuid = "sel", .libelle = "Sel", .stockMilli = 0, .alerteMilli = 0, .cmupDix = 10'000});
        // Below its threshold, but its status keeps it out of the alerts, of the stock value and
        // of the 4 products counted.
        produit({.uuid = "sucre", .libelle = "Sucre", .stockMilli = 1000, .alerteMilli = 5000, .cmupDix = 50'000,
                 .statut = "in"});
        client("c1", "Client Un");

        venteSociete({.uuid = "s1", .quand = le(2026, 3, 29, 9), .total = 1000, .tva = 160, .vendeur = "Awa",
                      .client = "c1"});
        ligneSociete("s1", "cafe", "Café", 2000, 500, 200);
        ligneSociete("s1", "the", "Thé", 1000, 500, 300);
        paiementSociete("s1", "especes", 1000);

        // No client row has this uuid; "decisionnel" shows the sale under "—".
        venteSociete({.uuid = "s2", .quand = le(2026, 3, 10, 15), .total = 2500, .tva = 400, .vendeur = "Bruno",
                      .client = "inconnu"});
        ligneSociete("s2", "cafe", "Café", 4000, 1000, 400);
        ligneSociete("s2", "the", "Thé", 3000, 1500, 900);
        paiementSociete("s2", "carte", 2500);

        // Its line and payment are there too, so a report that reads those tables must also look
        // at the status of the sale.
        venteSociete({.uuid = "s3", .quand = le(2026, 3, 12), .total = 9999, .tva = 0, .vendeur = "Awa",
                      .statut = "annulee", .client = "c1"});
        ligneSociete("s3", "cafe", "Café", 1000, 9999, 9999);
        paiementSociete("s3", "especes", 9999);

        // The one sale outside March: it feeds the monthly series, the yearly profits and the
        // previous month that "croissance" compares with.
        venteSociete({.uuid = "s4", .quand = le(2026, 2, 15), .total = 4000, .vendeur = "Awa", .client = "c1"});
        ligneSociete("s4", "the", "Thé", 2000, 4000, 1000);
        paiementSociete("s4", "especes", 4000);

        // Sold here, not mirrored yet; the mirror already has its payment and
        // a line, which must not count beside the local ones.
        venteLocale({.uuid = "l1", .quand = le(2026, 3, 29, 8), .total = 750, .tva = 120, .vendeur = "Awa"});
        // No margin is given for a workstation line; the reports derive it from the purchase
        // price: 750 − 3 × 120 = 390. Taking the cmup instead would give 300.
        ligneLocale("l1", "cafe", "Café", 3000, 750);
        paiementLocal("l1", "mobile", 750);
        paiementSociete("l1", "mobile", 750);
        ligneSociete("l1", "cafe", "Café", 3000, 750, 1);

        // Sold here and mirrored: the mirror's figures count, not these.
        venteLocale({.uuid = "s1", .quand = le(2026, 3, 29, 9), .total = 5555, .tva = 0, .vendeur = "Awa"},
                    QStringLiteral("confirme"));
        ligneLocale("s1", "cafe", "Café", 1000, 5555);
        paiementLocal("s1", "especes", 5555);

        // Without a seller, and a product the catalogue does not know: no cost.
        venteLocale({.uuid = "l3", .quand = le(2026, 3, 20), .total = 300});
        // With no cost the margin is the whole amount, 300, at a rate of 100. Having no seller,
        // the sale is missing from "vendeurs" but counts in the totals of "ventes".
        ligneLocale("l3", "divers", "Divers", 1000, 300);
        paiementLocal("l3", "especes", 300);
    }
};

struct CasGolden
{
    const char *cle;
    RapportsLocaux::Parametres params;
    // When null, "meilleur_mois" alone is checked: a year without sales names no month and gives
    // "-" with a margin of 0.
    const char *attendu;
};

TEST_F(RapportsVentes, chaqueRapportSurLaBaseDEssai)
{
    // March adds s1, s2, l1 and l3: 1000 + 2500 + 750 + 300 = 4550, or 45.5 for 4 sales, and
    // 11.375 a sale, rounded to 11.38. Café has 2 + 4 + 3 = 9 units and a margin of 200 + 400 +
    // 390 = 990, which is 44 percent of its 22.5.
    const std::vector<CasGolden> cas = {
        {"ventes", {}, R"({"du": "2026-03-01", "au": "2026-03-29", "chiffre_affaires": 45.5, "nombre_ventes": 4,
            "tva": 6.8, "panier_moyen": 11.38, "serie": [
              {"periode": "2026-03-10", "ca": 25.0, "nombre_ventes": 1},
              {"periode": "2026-03-20", "ca": 3.0, "nombre_ventes": 1},
              {"periode": "2026-03-29", "ca": 17.5, "nombre_ventes": 2}]})"},
        {"ventes", {{"du", "2026-02-01"}, {"groupe", "mois"}}, R"({"du": "2026-02-01", "au": "2026-03-29",
            "chiffre_affaires": 85.5, "nombre_ventes": 5, "tva": 6.8, "panier_moyen": 17.1, "serie": [
              {"periode": "2026-02", "ca": 40.0, "nombre_ventes": 1},
              {"periode": "2026-03", "ca": 45.5, "nombre_ventes": 4}]})"},
        {"top-ventes", {}, R"({"produits": [
              {"libelle": "Café", "quantite": 9.0, "ca": 22.5, "nombre_ventes": 3},
              {"libelle": "Thé", "quantite": 4.0, "ca": 20.0, "nombre_ventes": 2},
              {"libelle": "Divers", "quantite": 1.0, "ca": 3.0, "nombre_ventes": 1}],
            "du": "2026-03-01", "au": "2026-03-29"})"},
        {"top-ventes", {{"limite", "1"}}, R"({"produits": [
              {"libelle": "Café", "quantite": 9.0, "ca": 22.5, "nombre_ventes": 3}],
            "du": "2026-03-01", "au": "2026-03-29"})"},
        {"marges", {}, R"({"du": "2026-03-01", "au": "2026-03-29", "chiffre_affaires": 45.5, "marge": 24.9,
            "taux_marge": 54.73, "produits": [
              {"libelle": "Thé", "quantite": 4.0, "ca": 20.0, "marge": 12.0, "taux_marge": 60.0},
              {"libelle": "Café", "quantite": 9.0, "ca": 22.5, "marge": 9.9, "taux_marge": 44.0},
              {"libelle": "Divers", "quantite": 1.0, "ca": 3.0, "marge": 3.0, "taux_marge": 100.0}]})"},
        {"benefices", {}, R"({"annee": 2026, "mois": [
              {"mois": 1, "nom": "Janvier", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 2, "nom": "Fevrier", "ca": 40.0, "marge": 10.0, "taux": 25.0},
              {"mois": 3, "nom": "Mars", "ca": 45.5, "marge": 24.9, "taux": 54.73},
              {"mois": 4, "nom": "Avril", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 5, "nom": "Mai", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 6, "nom": "Juin", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 7, "nom": "Juillet", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 8, "nom": "Aout", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 9, "nom": "Septembre", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 10, "nom": "Octobre", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 11, "nom": "Novembre", "ca": 0.0, "marge": 0.0, "taux": 0.0},
              {"mois": 12, "nom": "Decembre", "ca": 0.0, "marge": 0.0, "taux": 0.0}],
            "ca_total": 85.5, "marge_totale": 34.9, "taux_global": 40.82,
            "meilleur_mois": {"nom": "Mars", "marge": 24.9}})"},
        {"benefices", {{"annee", "2019"}}, nullptr},
        {"paiements", {}, R"({"du": "2026-03-01", "au": "2026-03-29", "total": 45.5, "moyens": [
              {"moyen": "carte", "montant": 25.0, "nombre": 1, "part": 54.95},
              {"moyen": "especes", "montant": 13.0, "nombre": 2, "part": 28.57},
              {"moyen": "mobile", "montant": 7.5, "nombre": 1, "part": 16.48}]})"},
        {"vendeurs", {}, R"({"du": "2026-03-01", "au": "2026-03-29", "vendeurs": [
              {"nom": "Bruno", "nombre_ventes": 1, "ca": 25.0, "panier_moyen": 25.0},
              {"nom": "Awa", "nombre_ventes": 2, "ca": 17.5, "panier_moyen": 8.75}]})"},
        {"stock-actuel", {}, R"({"valeur_stock": 23.5, "nombre_produits": 4, "produits": [
              {"libelle": "Café", "stock": 5.0, "cmup": 1.5, "valeur": 7.5, "prix_vente": 2.5},
              {"libelle": "Lait", "stock": 2.0, "cmup": 0.0, "valeur": 0.0, "prix_vente": 0.9},
              {"libelle": "Sel", "stock": 0.0, "cmup": 0.01, "valeur": 0.0, "prix_vente": 0.0},
              {"libelle": "Thé", "stock": 20.0, "cmup": 0.8, "valeur": 16.0, "prix_vente": 2.0}]})"},
        {"stock-alerte", {}, R"({"produits": [
              {"libelle": "Lait", "stock": 2.0, "seuil": 2.0},
              {"libelle": "Café", "stock": 5.0, "seuil": 10.0}]})"},
    };
    for (const CasGolden &c : cas) {
        SCOPED_TRACE(std::string(c.cle) + " " + QStringList(c.params.keys()).join(u',').toStdString());
        const Json obtenu = calculer(QString::fromUtf8(c.cle), c.params);
        if (c.attendu)
            comparer(obtenu, c.attendu);
        else
            EXPECT_EQ(obtenu["meilleur_mois"], Json::parse(R"({"nom": "-", "marge": 0.0})"));
    }
}

TEST_F(RapportsVentes, tableauDeBordSelonLesDroits)
{
    // The three rights together open the parts listed here. Taking two of them away below removes
    // the seven days, the month, the top products and the alert count; the day's figures, s1 and
    // l1 for 17.5, remain.
    droits({droits::reports_view, droits::dashboard_val_stock, droits::dashboard_produits_reappro});
    comparer(calculer(QStringLiteral("tableau-de-bord")), R"({"genere_le": "2026-03-29T10:00:00.000",
        "jour": {"chiffre_affaires": 17.5, "nombre_ventes": 2, "panier_moyen": 8.75},
        "sept_jours": [{"periode": "2026-03-29", "ca": 17.5, "nombre_ventes": 2}],
        "mois": {"chiffre_affaires": 45.5, "nombre_ventes": 4, "panier_moyen": 11.38},
        "top_produits": [
          {"libelle": "Café", "quantite": 9.0, "ca": 22.5, "nombre_ventes": 3},
          {"libelle": "Thé", "quantite": 4.0, "ca": 20.0, "nombre_ventes": 2},
          {"libelle": "Divers", "quantite": 1.0, "ca": 3.0, "nombre_ventes": 1}],
        "stock": {"valeur": 23.5, "produits_actifs": 4},
        "stock_alerte": 2})");

    // Replaces the earlier rights rather than adding to them. The expected text leaves out the
    // parts not allowed instead of holding null or zero.
    droits({droits::dashboard_val_stock});
    comparer(calculer(QStringLiteral("tableau-de-bord")), R"({"genere_le": "2026-03-29T10:00:00.000",
        "jour": {"chiffre_affaires": 17.5, "nombre_ventes": 2, "panier_moyen": 8.75},
        "stock": {"valeur": 23.5, "produits_actifs": 4}})");
}

// Seven days, today's included: the first is in from its midnight, the
// second before it is out to its last second.
TEST_F(RapportsVentes, lesSeptJoursDuTableauDeBordSArretentAuxBordsDeLaFenetre)
{
    venteSociete({.uuid = "e1", .quand = le(2026, 3, 23, 0), .total = 300, .vendeur = "Awa"});
    // 23:00 plus 3599 seconds is 23:59:59 on 22 March, the last second before the window.
    venteSociete({.uuid = "e0", .quand = le(2026, 3, 22, 23).addSecs(3599), .total = 700, .vendeur = "Awa"});
    droits({droits::reports_view});
    // Days without sales get no entry: nothing stands for 24 to 28 March.
    comparer(calculer(QStringLiteral("tableau-de-bord"))["sept_jours"], R"([
        {"periode": "2026-03-23", "ca": 3.0, "nombre_ventes": 1},
        {"periode": "2026-03-29", "ca": 17.5, "nombre_ventes": 2}])");
}

TEST_F(RapportsVentes, decisionnel)
{
    // d2 has a time after its date and still belongs to February, for 3.0. d3 falls one day before
    // the window, which opens on 1 April 2025.
    sql(QStringLiteral("INSERT INTO depenses_locales (uuid, type_depense_uuid, montant_mineur, date_depense) VALUES "
                       "('d1', 't', 1200, '2026-03-02'), ('d2', 't', 300, '2026-02-28T18:00:00'), "
                       "('d3', 't', 999, '2025-03-31')"));
    // The closed safe is left out: "coffres" is 500.0, not 507.0.
    sql(QStringLiteral("INSERT INTO coffres_locaux (uuid, nom, solde_mineur, statut) VALUES "
                       "('k1', 'Principal', 50000, 'actif'), ('k2', 'Ancien', 700, 'ferme')"));
    // r1 leaves 750 to pay. r2 is overpaid by 100, which counts as 0 and does not reduce the other
    // debt: 7.5, not 6.5.
    sql(QStringLiteral("INSERT INTO creances_clients_locales (uuid, client_uuid, numero_vente, date_vente, "
                       "montant_mineur, montant_regle_mineur) VALUES ('r1', 'c1', 'V1', '2026-03-01', 1000, 250), "
                       "('r2', 'c1', 'V2', '2026-03-01', 500, 600)"));
    // The received tables are part of the input: "coffres" has a figure with "coffres_forts"
    // listed, while "comptes" is expected to be null and not 0.
    const QSet<QString> recues = {"ventes", "vente_lignes", "depenses", "clients", "coffres_forts", "creances_clients"};
    recevoir(recues.values());
    const Json carte = calculer(QStringLiteral("decisionnel"));

    QStringList mois;
    for (const auto &m : carte["mois"])
        mois << QString::fromStdString(m["mois"].get<std::string>());
    // Twelve months ending with the current one, oldest first, so index 10 below is February 2026.
    EXPECT_EQ(mois.first(), QStringLiteral("2025-04"));
    EXPECT_EQ(mois.last(), QStringLiteral("2026-03"));
    EXPECT_EQ(mois.size(), 12);
    // The expense of March 2025 is before the first of the twelve months.
    comparer(carte["mois"][10], R"({"mois": "2026-02", "ca": 40.0, "marge": 10.0, "depenses": 3.0})");
    Json reste = carte;
    reste.erase("mois");
    // (45.5 − 40) / 40 is 13.75 percent, given to one decimal as 13.8. l1 and l3 name no client
    // and add nothing to "—", which holds s2 alone.
    comparer(reste, R"({"courant": {"ca": 45.5, "marge": 24.9, "depenses": 12.0},
        "croissance": 13.8, "ventes_mois": 4, "panier_moyen": 11.38,
        "top_produits": [
          {"libelle": "Café", "quantite": 9.0, "ca": 22.5},
          {"libelle": "Thé", "quantite": 4.0, "ca": 20.0},
          {"libelle": "Divers", "quantite": 1.0, "ca": 3.0}],
        "top_clients": [
          {"nom": "—", "ca": 25.0, "nombre_ventes": 1},
          {"nom": "Client Un", "ca": 10.0, "nombre_ventes": 1}],
        "coffres": 500.0, "comptes": null, "creances": 7.5})");
}

TEST_F(RapportsVentes, decisionnelSansVenteLeMoisPrecedent)
{
    // s4 is the one February sale: without it the growth would be a division by 0, and the report
    // gives null. Removing the sale is enough; its line and payment stay in their tables.
    sql(QStringLiteral("DELETE FROM ventes_societe_locales WHERE uuid = 's4'"));
    EXPECT_TRUE(calculer(QStringLiteral("decisionnel"))["croissance"].is_null());
}

} // namespace
