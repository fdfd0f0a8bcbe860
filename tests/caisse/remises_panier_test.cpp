/*
 * Exercises the limits and permissions of the two discounts a basket can carry, one on a line and
 * one on the whole sale. The fixture prepares a basket with a single line whose price is lowered
 * by a rule, and the tests then act on it through the service. Accepted amounts are read back,
 * while refusals mostly go through a shared helper that compares the stored discounts before and
 * after the call. Steps inside a test build on each other, since discounts and rights set earlier
 * stay in force.
 */
#include "gestion/droits.h"
#include "tests/caisse/banc_caisse.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// The basket of one line: 3 units at 1500, priced 1200 by a rule.
class RemisesDuPanier : public testing::Test, public BancCaisse
{
public:
    RemisesDuPanier()
    {
        pretAVendre();
        accorder({droits::ventes_remise});
        produit({.uuid = "p-1"}, {.prixVenteMineur = 1500});
        // The quantity is in thousandths, so 3000 means 3 units. The rule brings the line to 3 x
        // 1200 = 3600 instead of 4500.
        ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 3000, 1500);
        reglePrix(QStringLiteral("r-1"), QStringLiteral("p-1"), 1200);
    }

    qint64 remiseDeLigne() { return lignes().at(0).remiseMineur(); }
    std::optional<QString> remiseGlobaleStockee() { return base.lireEtat(QStringLiteral("panier_remise_mineur")); }
    void sansDroit(const QString &code)
    {
        base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(code));
    }
    // Thrown with that code and message, and nothing written.
    void verifierRefus(const std::function<void()> &action, const char *code, const QString &message)
    {
        const qint64 ligneAvant = remiseDeLigne();
        const auto globaleAvant = remiseGlobaleStockee();
        try {
            action();
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(code));
            EXPECT_EQ(refus.message(), message);
        }
        EXPECT_EQ(remiseDeLigne(), ligneAvant);
        EXPECT_EQ(remiseGlobaleStockee(), globaleAvant);
    }
};

struct CasRemise
{
    const char *nom;
    qint64 remise;
    bool acceptee;
};

// The limit follows the rule price: at 1500 a unit, 3601 would be under 4500 and pass. The
// refusals of 3601 and -1 run while 3600 is stored, so a clamped or reset value would be noticed.
TEST_F(RemisesDuPanier, laRemiseDeLigneVaDeZeroAuMontantDeLaLigneAuPrixDesRegles)
{
    const std::vector<CasRemise> cas = {
        {"le montant de la ligne", 3600, true},
        {"une unite de plus", 3601, false},
        {"negative", -1, false},
        {"zero efface la remise", 0, true},
        {"entre les deux", 1000, true},
    };
    const QString message = QStringLiteral("La remise doit être comprise entre 0 et 3\u202F600\u202FFCFA (montant de la ligne).");
    for (const CasRemise &c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.acceptee) {
            service.appliquerRemiseLigne(QStringLiteral("l-1"), c.remise);
            EXPECT_EQ(remiseDeLigne(), c.remise);
        } else {
            verifierRefus([&] { service.appliquerRemiseLigne(QStringLiteral("l-1"), c.remise); }, "remise_invalide",
                          message);
        }
    }
}

TEST_F(RemisesDuPanier, laRemiseGlobaleVaJusquAuTotalAvantElle)
{
    // 3 x 1200 = 3600, less 600 by hand: 3000, of which 1000 already taken.
    service.appliquerRemiseLigne(QStringLiteral("l-1"), 600);
    service.definirRemiseTotale(1000);
    EXPECT_EQ(service.panierCalcule().totaux.totalTtcMineur, 2000);

    // The 1000 already stored must not count against its replacement; otherwise 3000 would be
    // refused with only 2000 left.
    const std::vector<CasRemise> cas = {
        {"le total avant la remise", 3000, true},
        {"une unite de plus", 3001, false},
        {"zero efface la remise", 0, true},
    };
    for (const CasRemise &c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.acceptee) {
            service.definirRemiseTotale(c.remise);
            EXPECT_EQ(service.remiseGlobale(), c.remise);
        } else {
            verifierRefus([&] { service.definirRemiseTotale(c.remise); }, "remise_invalide",
                          QStringLiteral("La remise dépasse le total de la vente."));
        }
    }
    verifierRefus([&] { service.definirRemiseTotale(-1); }, "remise_invalide",
                  QStringLiteral("La remise ne peut pas être négative."));
}

TEST_F(RemisesDuPanier, unPanierVideNAccepteQueZero)
{
    service.viderPanier();
    service.definirRemiseTotale(0);
    // Clearing stores the text "0" rather than removing the entry.
    EXPECT_EQ(remiseGlobaleStockee(), QStringLiteral("0"));
    // verifierRefus cannot serve here, as it reads a first line that no longer exists.
    EXPECT_THAT([&] { service.definirRemiseTotale(1); }, LeveCode("remise_invalide"));
}

TEST_F(RemisesDuPanier, chaqueRemiseDemandeSonDroitApresCeluiDeVendre)
{
    const QString sansRemise = QStringLiteral("Vous n'avez pas le droit d'appliquer des remises.");
    const auto ligneA = [&] { service.appliquerRemiseLigne(QStringLiteral("l-1"), 100); };
    const auto totale = [&] { service.definirRemiseTotale(100); };

    sansDroit(droits::ventes_remise);
    verifierRefus(ligneA, "droit_insuffisant", sansRemise);
    verifierRefus(totale, "droit_insuffisant", sansRemise);

    // Each has a right of its own beside "ventes.remise".
    accorder({droits::ventes_negociation_unitaire});
    ligneA();
    verifierRefus(totale, "droit_insuffisant", sansRemise);
    accorder({droits::ventes_negociation_total});
    totale();

    // Both discount rights are still held, so this refusal can only come from the missing right to
    // sell.
    sansDroit(droits::vente_create);
    verifierRefus(ligneA, "droit_insuffisant", QStringLiteral("Vous n'avez pas le droit de vendre."));
    accorder({droits::vente_create});
    base.supprimerTout(base.sessionsCaisseLocales());
    verifierRefus(totale, "session_absente", QStringLiteral("Ouvrez d'abord la session de caisse."));
}

TEST_F(RemisesDuPanier, uneLigneAbsenteDuPanierEstRefusee)
{
    // Zero is a valid amount, which leaves the unknown line id as the sole reason to refuse.
    verifierRefus([&] { service.appliquerRemiseLigne(QStringLiteral("l-inconnue"), 0); }, "ligne_inconnue",
                  QStringLiteral("Article introuvable dans le panier."));
}

} // namespace
