/*
 * Checks the sales and stock figures that chiffresLocaux computes from a local database, and the
 * average basket derived from them. The sales and stock tests share one fixture: its helpers write
 * rows into a temporary database, then chiffresLocaux reads them for a chosen moment and the
 * result is compared field by field. Each sales case starts from an emptied table, whereas the
 * catalogue steps build on one another and hold only in their listed order. Dates are Paris local
 * times, so both clock changes can be tested. The basket test needs no database and fills the
 * result by hand.
 */
#include "tests/support/impression.h"
#include "data/ventes/chiffres_accueil.h"

#include "tests/support/app_temporaire.h"
#include "tests/support/fuseau_paris.h"

#include "data/app_database.h"

#include <functional>
#include <vector>

namespace {

// One sale to store. The case tables fill it by position, so reordering the fields would change
// their meaning; an entry that gives no fourth value is a valid sale.
struct Vente
{
    QDate jour;
    QTime heure;
    qint64 total;
    QString statut = QStringLiteral("valide");
};

// A moment, the sales stored at that moment and the figures expected from them. The moment is
// passed in explicitly, so no case depends on the machine's clock.
struct CasVentes
{
    const char *nom;
    QDateTime maintenant;
    std::vector<Vente> ventes;
    // Filled by position: today's amount and count, yesterday's amount, then the month's amount
    // and count. In the first case the month's 347 is 100 + 200 + 40 + 7.
    qint64 caJour, ventesJour, caHier, caMois, ventesMois;
    // Seven entries, oldest first, ending on the day of maintenant, with a zero for a day without
    // sales. Labels are day/month without leading zeros, such as 1/4.
    std::vector<std::pair<QString, qint64>> serie;
};

class ChiffresLocaux : public FuseauParis
{
protected:
    // Numbering restarts at v-1 on each call, so the sales table has to be emptied before a second
    // call or the same uuids would be written again.
    void ajouter(const std::vector<Vente> &ventes)
    {
        int n = 0;
        for (const Vente &vente : ventes) {
            const QString uuid = QStringLiteral("v-%1").arg(++n);
            // No zone is given for the sale time, so Qt reads it as local time, the same way as
            // the moment built by a(). The tax is zero, which keeps the total and the amount
            // before tax equal.
            essai.base().inserer(essai.base().ventesLocales(),
                                 VentesLocalesCompanion{.uuid = uuid,
                                                        .numero = uuid,
                                                        .sessionUuid = QStringLiteral("s-1"),
                                                        .magasinCode = QStringLiteral("M1"),
                                                        .deviseCode = QStringLiteral("XOF"),
                                                        .totalMineur = vente.total,
                                                        .montantHtMineur = vente.total,
                                                        .montantTvaMineur = 0,
                                                        .statut = vente.statut,
                                                        .venduLe = QDateTime(vente.jour, vente.heure),
                                                        .opUuid = QStringLiteral("op-") + uuid});
        }
    }
    // Stock and threshold are in thousandths of a unit: 2000 at a purchase price of 150 is worth
    // 300.
    void ajouterProduit(const QString &uuid, qint64 stockMilli, qint64 prixAchat, std::optional<qint64> alerte)
    {
        ProduitsLocauxCompanion autres{.prixAchatMineur = prixAchat, .stockMilli = stockMilli};
        // Without a threshold the field stays out of the insert, which keeps "no threshold"
        // distinct from a threshold of 0.
        if (alerte)
            autres.quantiteAlerteMilli = *alerte;
        essai.base().inserer(essai.base().produitsLocaux(), ProduitsLocauxCompanion::insert(uuid, uuid, autres));
    }

    AppTemporaire essai;
};

using S = std::vector<std::pair<QString, qint64>>;

QDateTime a(int annee, int mois, int jour, int heure, int minute = 0)
{
    return QDateTime(QDate(annee, mois, jour), QTime(heure, minute));
}

// Day limits must be calendar midnights, not steps of 24 hours. The 29th of March 2026 has 23
// hours, so 24 hours before the next midnight is 23:00 on the 28th, and yesterday would read 307
// instead of 300. On 26 October the same step lands at 01:00 on the 25th and misses the midnight
// sale of 11, giving 22 instead of 33. The month runs to its last day, later sales included: 8
// today and 80 tomorrow make 88.
TEST_F(ChiffresLocaux, LesJoursSontDesJoursDuCalendrierMemeAuChangementDHeure)
{
    // Built once the zone is set: dates are read in Paris time.
    const std::vector<CasVentes> cas = {
        {"lendemain du passage a l'heure d'ete (jour de 23 h)", a(2026, 3, 30, 0, 30),
         {{{2026, 3, 29}, {0, 10}, 100}, {{2026, 3, 29}, {23, 50}, 200}, {{2026, 3, 30}, {0, 5}, 40},
          {{2026, 3, 28}, {23, 30}, 7}},
         40, 1, 300, 347, 4,
         S{{"24/3", 0}, {"25/3", 0}, {"26/3", 0}, {"27/3", 0}, {"28/3", 7}, {"29/3", 300}, {"30/3", 40}}},
        {"jour meme du passage a l'heure d'ete", a(2026, 3, 29, 12),
         {{{2026, 3, 29}, {1, 30}, 10}, {{2026, 3, 29}, {3, 30}, 20}, {{2026, 3, 28}, {0, 0}, 5}},
         30, 2, 5, 35, 3,
         S{{"23/3", 0}, {"24/3", 0}, {"25/3", 0}, {"26/3", 0}, {"27/3", 0}, {"28/3", 5}, {"29/3", 30}}},
        {"lendemain du retour a l'heure d'hiver (jour de 25 h)", a(2026, 10, 26, 23, 30),
         {{{2026, 10, 25}, {0, 0}, 11}, {{2026, 10, 25}, {23, 59}, 22}, {{2026, 10, 26}, {23, 0}, 3},
          {{2026, 10, 20}, {0, 1}, 9}, {{2026, 10, 19}, {23, 59}, 1000}},
         3, 1, 33, 1045, 5,
         S{{"20/10", 9}, {"21/10", 0}, {"22/10", 0}, {"23/10", 0}, {"24/10", 0}, {"25/10", 33}, {"26/10", 3}}},
        {"le 3 du mois le graphique garde la fin du mois d'avant", a(2026, 4, 3, 9),
         {{{2026, 3, 28}, {10, 0}, 1}, {{2026, 3, 31}, {22, 0}, 2}, {{2026, 4, 1}, {8, 0}, 4},
          {{2026, 4, 3}, {8, 0}, 8}, {{2026, 3, 27}, {23, 0}, 500}},
         8, 1, 0, 12, 2,
         S{{"28/3", 1}, {"29/3", 0}, {"30/3", 0}, {"31/3", 2}, {"1/4", 4}, {"2/4", 0}, {"3/4", 8}}},
        {"sans aucune vente", a(2026, 4, 3, 9), {}, 0, 0, 0, 0, 0,
         S{{"28/3", 0}, {"29/3", 0}, {"30/3", 0}, {"31/3", 0}, {"1/4", 0}, {"2/4", 0}, {"3/4", 0}}},
        {"minuit exact ouvre le jour, la seconde d'avant reste a la veille", a(2026, 4, 3, 9),
         {{{2026, 4, 3}, {0, 0}, 30}, {{2026, 4, 2}, {23, 59, 59}, 20}, {{2026, 3, 31}, {23, 59, 59}, 4},
          {{2026, 3, 27}, {23, 59, 59}, 600}, {{2026, 3, 28}, {0, 0}, 1}},
         30, 1, 20, 50, 2,
         S{{"28/3", 1}, {"29/3", 0}, {"30/3", 0}, {"31/3", 4}, {"1/4", 0}, {"2/4", 20}, {"3/4", 30}}},
        {"le premier du mois la veille est au mois d'avant", a(2026, 5, 1, 8),
         {{{2026, 4, 30}, {21, 0}, 70}, {{2026, 5, 1}, {7, 0}, 9}, {{2026, 4, 24}, {12, 0}, 500}},
         9, 1, 70, 9, 1,
         S{{"25/4", 0}, {"26/4", 0}, {"27/4", 0}, {"28/4", 0}, {"29/4", 0}, {"30/4", 70}, {"1/5", 9}}},
        {"une vente datee de demain compte dans le mois et nulle part ailleurs", a(2026, 4, 3, 9),
         {{{2026, 4, 4}, {10, 0}, 80}, {{2026, 4, 3}, {8, 0}, 8}},
         8, 1, 0, 88, 2,
         S{{"28/3", 0}, {"29/3", 0}, {"30/3", 0}, {"31/3", 0}, {"1/4", 0}, {"2/4", 0}, {"3/4", 8}}},
        {"le mois lu en trois tranches ne perd ni ne double aucune vente a leurs bornes", a(2026, 4, 25, 9),
         {{{2026, 4, 1}, {0, 0}, 16}, {{2026, 4, 10}, {23, 59, 59}, 1}, {{2026, 4, 11}, {0, 0}, 2},
          {{2026, 4, 20}, {23, 59, 59}, 4}, {{2026, 4, 21}, {0, 0}, 8}, {{2026, 4, 30}, {18, 0}, 64},
          {{2026, 3, 31}, {23, 59, 59}, 32}},
         0, 0, 0, 95, 6,
         S{{"19/4", 0}, {"20/4", 4}, {"21/4", 8}, {"22/4", 0}, {"23/4", 0}, {"24/4", 0}, {"25/4", 0}}},
        {"les ventes annulees ne comptent nulle part", a(2026, 4, 3, 9),
         {{{2026, 4, 3}, {8, 0}, 8, QStringLiteral("annulee")}, {{2026, 4, 2}, {8, 0}, 6, QStringLiteral("annulee")},
          {{2026, 4, 2}, {9, 0}, 5}},
         0, 0, 5, 5, 1,
         S{{"28/3", 0}, {"29/3", 0}, {"30/3", 0}, {"31/3", 0}, {"1/4", 0}, {"2/4", 5}, {"3/4", 0}}},
    };
    // In the case with three slices the amounts are distinct powers of two, so a wrong total
    // points to the sale at fault. The month is 16 + 1 + 2 + 4 + 8 + 64 = 95; losing the sale of 2
    // at midnight on the 11th gives 93, counting it twice gives 97.
    for (const CasVentes &c : cas) {
        SCOPED_TRACE(c.nom);
        // Sales left from the previous case would add to this one's sums.
        essai.base().supprimerTout(essai.base().ventesLocales());
        ajouter(c.ventes);
        const ChiffresAccueil chiffres = chiffresLocaux(essai.base(), c.maintenant);
        EXPECT_EQ(chiffres.caJourMineur, c.caJour);
        EXPECT_EQ(chiffres.ventesJour, c.ventesJour);
        EXPECT_EQ(chiffres.caHierMineur, c.caHier);
        EXPECT_EQ(chiffres.caMoisMineur, c.caMois);
        EXPECT_EQ(chiffres.ventesMois, c.ventesMois);
        // Checks order, labels and amounts together. The series does not stop at the month's
        // start: on 3 April it still shows the 2 sold on 31 March, which the month's total of 12
        // leaves out.
        EXPECT_EQ(chiffres.serieSeptJours, c.serie);
        EXPECT_FALSE(chiffres.tousAppareils);
        EXPECT_FALSE(chiffres.margeMoisMineur);
    }
}

// An alert takes a threshold above zero and a stock at or below it: 5000 against 5000 counts, 5001
// against 5000 does not, nor does 0 against 0. A negative stock is still a product, can raise an
// alert and lowers the total value.
TEST_F(ChiffresLocaux, LeStockCompteChaqueProduitEtSesAlertes)
{
    ajouterProduit(QStringLiteral("sans-alerte"), 2000, 150, std::nullopt);
    ajouterProduit(QStringLiteral("alerte-zero"), 0, 100, 0);
    ajouterProduit(QStringLiteral("egal-alerte"), 5000, 100, 5000);
    ajouterProduit(QStringLiteral("au-dessus"), 5001, 100, 5000);
    ajouterProduit(QStringLiteral("negatif"), -1500, 300, 1000);
    // 0.5 unit at 3 → 1.5, rounded away from zero.
    ajouterProduit(QStringLiteral("demi"), 500, 3, std::nullopt);

    const ChiffresAccueil chiffres = chiffresLocaux(essai.base(), a(2026, 4, 3, 9));
    EXPECT_EQ(chiffres.nbProduits, 6);
    EXPECT_EQ(chiffres.nbAlertesStock, 2);
    // One term per product in insertion order, quantity times price over 1000: 5001 at 100 is
    // 500.1, taken as 500, and -1500 at 300 is -450. The sum is 852.
    EXPECT_EQ(chiffres.stockValeurMineur, 300 + 0 + 500 + 500 - 450 + 2);
}

TEST_F(ChiffresLocaux, LeStockSuitChaqueEcritureDuCatalogue)
{
    AppDatabase &base = essai.base();
    const auto &produits = base.produitsLocaux();
    const auto produit = [&](const char *uuid) { return produits.uuid().egal(QString::fromUtf8(uuid)); };
    struct Etape
    {
        const char *nom;
        std::function<void()> ecrire;
        qint64 produits, valeur, alertes;
    };
    // Two products carry every step. Selling b down to 1000 leaves 1 x 250, and pricing a at 100
    // adds 4 x 100, hence 650. Removing the threshold passes an explicit empty optional, which
    // must erase the stored value, while fields left out, as in the label step, must keep theirs.
    const std::vector<Etape> etapes = {
        {"societe vide", [] {}, 0, 0, 0},
        {"un produit sans prix d'achat", [&] { ajouterProduit(QStringLiteral("a"), 4000, 0, 5000); }, 1, 0, 1},
        {"un produit achete 250", [&] { ajouterProduit(QStringLiteral("b"), 2000, 250, std::nullopt); }, 2, 500, 1},
        {"du stock vendu", [&] { base.mettreAJour(produits, ProduitsLocauxCompanion{.stockMilli = 1000}, produit("b")); },
         2, 250, 1},
        {"le prix d'achat corrige",
         [&] { base.mettreAJour(produits, ProduitsLocauxCompanion{.prixAchatMineur = 100}, produit("a")); }, 2, 650, 1},
        {"le seuil retire",
         [&] { base.mettreAJour(produits, ProduitsLocauxCompanion{.quantiteAlerteMilli = std::nullopt}, produit("a")); },
         2, 650, 0},
        {"le libelle seul ne change rien",
         [&] { base.mettreAJour(produits, ProduitsLocauxCompanion{.libelle = QStringLiteral("Riz")}, produit("a")); }, 2,
         650, 0},
        {"recu de nouveau du serveur",
         [&] {
             // The row for b already exists, so this must replace its values without adding a
             // product. It is now worth 3 x 250 = 750, which with the 400 of a makes 1150, and
             // 3000 is under its new threshold of 4000.
             base.insererOuMettreAJour(produits, ProduitsLocauxCompanion::insert(
                                                     QStringLiteral("b"), QStringLiteral("b"),
                                                     {.prixAchatMineur = 250, .quantiteAlerteMilli = 4000, .stockMilli = 3000}));
         },
         2, 1150, 1},
        {"un produit supprime", [&] { base.supprimer(produits, produit("a")); }, 1, 750, 1},
        {"le catalogue vide", [&] { base.supprimerTout(produits); }, 0, 0, 0},
    };
    for (const Etape &etape : etapes) {
        SCOPED_TRACE(etape.nom);
        // The table is not emptied between steps: each expectation covers all writes so far.
        etape.ecrire();
        const ChiffresAccueil chiffres = chiffresLocaux(base, a(2026, 4, 3, 9));
        EXPECT_EQ(chiffres.nbProduits, etape.produits);
        EXPECT_EQ(chiffres.stockValeurMineur, etape.valeur);
        EXPECT_EQ(chiffres.nbAlertesStock, etape.alertes);
        // The month's margin comes from the server alone.
        EXPECT_FALSE(chiffres.margeMoisMineur);
        EXPECT_FALSE(chiffres.tauxMargeMois);
    }
}

// Halves round away from zero on both sides, so 5 over 2 gives 3 and -5 over 2 gives -3. With no
// sales the basket is 0, even when an amount is present.
TEST(PanierMoyen, ArrondiAuPlusProcheSansDivisionParZero)
{
    struct Cas
    {
        const char *nom;
        qint64 ca, ventes, panier;
    };
    for (const Cas &c : std::vector<Cas>{{"sans vente", 500, 0, 0},
                                         {"exact", 900, 3, 300},
                                         {"moitie vers le haut", 5, 2, 3},
                                         {"moitie negative vers le bas", -5, 2, -3},
                                         {"en dessous de la moitie", 10, 3, 3},
                                         // A double holds no odd integer beyond 2^53.
                                         {"au-dela de 2^53", 9007199254740993, 1, 9007199254740993}}) {
        SCOPED_TRACE(c.nom);
        ChiffresAccueil chiffres;
        chiffres.caJourMineur = c.ca;
        chiffres.ventesJour = c.ventes;
        EXPECT_EQ(chiffres.panierMoyenJour(), c.panier);
    }
}

} // namespace
