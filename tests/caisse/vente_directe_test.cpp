/*
 * Exercises a direct sale from the pricing of one line to the recorded sale: ligneDirecte turns a
 * product and a quantity into a priced LignePanier, and validerVente records such lines when they
 * are passed in lignesDirectes. The Cas structs hold tables of inputs and expected results, each
 * walked by a loop whose SCOPED_TRACE names the failing row. Expected prices and rates go back to
 * the data stored by the BancDirecte constructor. The last test goes furthest: it checks the rows
 * written, the stock, the untouched till basket and the JSON payload of the queued operation.
 */
#include "gestion/droits.h"
#include "tests/caisse/banc_caisse.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using Json = CaisseService::Json;

// Two stores, no till session, the direct-sale right, cash and card, and a
// product "p-1" at 1500 with the VAT code "T18".
class BancDirecte : public BancCaisse
{
public:
    BancDirecte()
    {
        // Two stores exist, yet the sales below come out under MAG-1. The tests on store rules and
        // on magasin_code count on that.
        magasin(QStringLiteral("m-1"), QStringLiteral("MAG-1"));
        magasin(QStringLiteral("m-2"), QStringLiteral("MAG-2"));
        accorder({droits::ventedirecte_create});
        for (const char *moyen : {"especes", "carte"})
            base.inserer(base.moyensPaiementLocaux(),
                         MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(moyen), QString::fromUtf8(moyen)));
        base.inserer(base.tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("T18"), 18.0));
        // Quantities are in thousandths, so the stock is 100 units, far above what the tests sell.
        produit({.uuid = "p-1", .stockMilli = 100000}, {.tvaCode = QStringLiteral("T18"), .prixVenteMineur = 1500});
    }
};

class VentesDirectes : public testing::Test, public BancDirecte
{
};

struct CasRefusLigne
{
    const char *nom;
    const char *produit;
    qint64 quantiteMilli;
    const char *code;
};

TEST_F(VentesDirectes, uneLigneRefuseeNEcritRien)
{
    // The product exists and has a price. Its statut gets it refused, with the same code as a
    // product that does not exist.
    produit({.uuid = "p-inactif", .statut = "de"}, {.prixVenteMineur = 700});
    const CasRefusLigne cas[] = {
        {"quantite nulle", "p-1", 0, "quantite_invalide"},
        {"quantite negative", "p-1", -1000, "quantite_invalide"},
        // The quantity is checked before the product is looked for.
        {"quantite nulle d'un produit inconnu", "p-absent", 0, "quantite_invalide"},
        {"produit inconnu", "p-absent", 1000, "produit_inconnu"},
        {"produit inactif", "p-inactif", 1000, "produit_inconnu"},
    };
    for (const CasRefusLigne &c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            service.ligneDirecte(QString::fromUtf8(c.produit), c.quantiteMilli);
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
            // The table holds two codes, so one comparison picks the message. A case with a third
            // code would be given the product message here and needs its own branch.
            EXPECT_EQ(refus.message(), QString::fromUtf8(c.code) == QStringLiteral("quantite_invalide")
                                           ? QStringLiteral("La quantité doit être positive.")
                                           : QStringLiteral("Produit introuvable ou inactif."));
        }
    }
    // Checked once after the loop: a row left by any of the refusals would still be there.
    EXPECT_TRUE(operations().empty());
    EXPECT_TRUE(base.selectionner(base.ventesLocales()).empty());
}

TEST_F(VentesDirectes, laLignePorteLeProduitSaQuantiteEtSaTva)
{
    // 2500 thousandths is 2.5 units. The line keeps the unit price of 1500 and not the 3750 it
    // comes to, and the rate of 18.0 % turns into 1800 hundredths.
    const LignePanier ligne = service.ligneDirecte(QStringLiteral("p-1"), 2500);
    EXPECT_EQ(ligne, LignePanier({.uuid = QStringLiteral("uuid-1"),
                                  .produitUuid = QStringLiteral("p-1"),
                                  .libelle = QStringLiteral("P-1"),
                                  .quantiteMilli = 2500,
                                  .prixMineur = 1500,
                                  .remiseMineur = 0,
                                  .tvaBp = 1800,
                                  .offerte = false,
                                  .promotionUuid = std::nullopt}));
    // Each call a line of its own.
    EXPECT_EQ(service.ligneDirecte(QStringLiteral("p-1"), 1000).uuid(), QStringLiteral("uuid-2"));
}

// taux is the rate to store under tvaCode before the call, or nullopt to store none. A case with a
// taux needs a tvaCode too, as the loop dereferences both.
struct CasTva
{
    const char *nom;
    std::optional<QString> tvaCode;
    std::optional<double> taux;
    bool actif;
    // Expected rate in hundredths of a percent: 10.0 gives 1000. A missing or unknown code gives 0
    // instead of a refusal, and an inactive rate still counts.
    qint64 tvaBp;
};

TEST_F(VentesDirectes, leTauxDeTvaVientDuCodeDuProduit)
{
    const CasTva cas[] = {
        {"sans code", std::nullopt, std::nullopt, true, 0},
        {"code sans taux enregistre", QStringLiteral("T-ABSENT"), std::nullopt, true, 0},
        {"taux entier", QStringLiteral("T-A"), 10.0, true, 1000},
        // 1234.5 hundredths: the half goes away from zero.
        {"demi centieme", QStringLiteral("T-B"), 12.345, true, 1235},
        {"taux inactif", QStringLiteral("T-C"), 5.5, false, 550},
    };
    int rang = 0;
    for (const CasTva &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString uuid = QStringLiteral("p-tva-%1").arg(++rang);
        if (c.taux)
            base.inserer(base.tvasLocales(), TvasLocalesCompanion::insert(*c.tvaCode, *c.taux, {.actif = c.actif}));
        // The text behind qPrintable lives until the end of this statement, which covers the call.
        produit({.uuid = qPrintable(uuid)}, {.tvaCode = c.tvaCode, .prixVenteMineur = 100});
        EXPECT_EQ(service.ligneDirecte(uuid, 1000).tvaBp(), c.tvaBp);
    }
}

// In regle, nullopt stores no rule, while an empty companion stores one without limits. The price
// tells the source: 1200 is the rule, 1500 the catalogue.
struct CasPrix
{
    const char *nom;
    bool reglesActives;
    // The rule of "p-1", when there is one.
    std::optional<ReglesPrixLocalesCompanion> regle;
    qint64 quantiteMilli;
    qint64 prixMineur;
};

TEST_F(VentesDirectes, lePrixEstCeluiDesReglesSinonLeCatalogue)
{
    // The minimum quantity is inclusive: with 3000 required, 3000 gets 1200 and 2000 falls back to
    // 1500. With the rules turned off the catalogue wins although a matching rule is stored.
    const CasPrix cas[] = {
        {"regles eteintes", false, ReglesPrixLocalesCompanion{}, 1000, 1500},
        {"aucune regle", true, std::nullopt, 1000, 1500},
        {"regle simple", true, ReglesPrixLocalesCompanion{}, 1000, 1200},
        {"quantite minimale atteinte", true, ReglesPrixLocalesCompanion{.quantiteMinMilli = 3000}, 3000, 1200},
        {"quantite minimale manquee", true, ReglesPrixLocalesCompanion{.quantiteMinMilli = 3000}, 2000, 1500},
        // A direct sale has neither client nor context.
        {"regle d'une categorie de clients", true, ReglesPrixLocalesCompanion{.categorieUuid = QStringLiteral("cat-1")},
         1000, 1500},
        {"regle d'un contexte", true, ReglesPrixLocalesCompanion{.contexteUuid = QStringLiteral("ctx-1")}, 1000, 1500},
        {"regle du magasin de la vente", true, ReglesPrixLocalesCompanion{.magasinUuid = QStringLiteral("m-1")}, 1000,
         1200},
        {"regle d'un autre magasin", true, ReglesPrixLocalesCompanion{.magasinUuid = QStringLiteral("m-2")}, 1000,
         1500},
    };
    for (const CasPrix &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases store their rule under the same uuid r-1, so the one before must go first. It
        // would also price the case that expects no rule.
        base.supprimerTout(base.reglesPrixLocales());
        if (c.regle)
            reglePrix(QStringLiteral("r-1"), QStringLiteral("p-1"), 1200, *c.regle);
        // Written for each row, since the first one turns the rules off and that would otherwise
        // carry over.
        parametre(QStringLiteral("prix_regles_actif"),
                  c.reglesActives ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(service.ligneDirecte(QStringLiteral("p-1"), c.quantiteMilli).prixMineur(), c.prixMineur);
    }
}

// A session opened on the second store must not lend its rules to a sale
// recorded for the first one.
TEST_F(VentesDirectes, lePrixSuitLeMagasinDeLaVenteMemeAvecUneSessionAilleurs)
{
    // The three possible prices differ, so the result names its source: 1300 is the rule of m-1,
    // 900 that of m-2 where the session is, 1500 the catalogue.
    session(QStringLiteral("s-2"), QStringLiteral("MAG-2"));
    reglePrix(QStringLiteral("r-1"), QStringLiteral("p-1"), 1300, {.magasinUuid = QStringLiteral("m-1")});
    reglePrix(QStringLiteral("r-2"), QStringLiteral("p-1"), 900, {.magasinUuid = QStringLiteral("m-2")});
    const LignePanier ligne = service.ligneDirecte(QStringLiteral("p-1"), 1000);
    EXPECT_EQ(ligne.prixMineur(), 1300);
    const VenteLocale vente =
        service.validerVente({{QStringLiteral("especes"), 1300}}, {.lignesDirectes = std::vector<LignePanier>{ligne}});
    EXPECT_EQ(vente.magasinCode(), QStringLiteral("MAG-1"));
    EXPECT_EQ(vente.totalMineur(), 1300);
}

TEST_F(VentesDirectes, uneVenteDeLignesTarifeesPartSansSessionNiClient)
{
    reglePrix(QStringLiteral("r-1"), QStringLiteral("p-1"), 1200);
    produit({.uuid = "p-2", .stockMilli = 100000}, {.prixVenteMineur = 400});
    // The till basket gets a line and a client before the direct sale. If the sale took them in,
    // the total would pass 4000 and clientUuid would be set.
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-2"), 1000, 400);
    service.definirClientPanier(QStringLiteral("c-1"));
    const std::vector<LignePanier> lignes{service.ligneDirecte(QStringLiteral("p-1"), 3000),
                                          service.ligneDirecte(QStringLiteral("p-2"), 1000)};

    // 1200 x 3 + 400 x 1 = 4000, paid by card to the exact amount.
    const VenteLocale vente = service.validerVente({{QStringLiteral("carte"), 4000}}, {.lignesDirectes = lignes});

    // Without a session the local row holds the word direct, while the payload sends session_uuid
    // as null.
    EXPECT_EQ(vente.sessionUuid(), QStringLiteral("direct"));
    EXPECT_EQ(vente.totalMineur(), 4000);
    EXPECT_EQ(vente.clientUuid(), std::nullopt);
    const auto vendues = base.selectionner(base.venteLignesLocales());
    ASSERT_EQ(vendues.size(), 2u);
    EXPECT_EQ(vendues[0].prixUnitaireMineur(), 1200);
    EXPECT_EQ(vendues[0].totalMineur(), 3600);
    EXPECT_EQ(vendues[0].tvaBp(), 1800);
    // The this-> is needed: inside its own initializer the plain name already means the variable
    // being declared.
    const auto sorties = this->sorties();
    ASSERT_EQ(sorties.size(), 2u);
    EXPECT_EQ(sorties[0].quantiteMilli(), 3000);
    // The till basket and its client stay as they were.
    EXPECT_EQ(this->lignes().size(), 1u);
    EXPECT_EQ(service.clientPanier(), QStringLiteral("c-1"));

    const auto operations = this->operations();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].type(), QStringLiteral("vente.creer"));
    const Json envoye = Json::parse(operations[0].payload().toStdString());
    struct CasCle
    {
        const char *cle;
        Json attendu;
    };
    // The payload uses other units than the tables: 3000 thousandths is sent as 3.0 and 1800
    // hundredths as 18.0. Line uuids are read back from the rows, so the payload must repeat the
    // ones stored. p-2 has no VAT code, hence its 0.0.
    const CasCle cles[] = {
        {"session_uuid", nullptr},
        {"type_caisse", "directe"},
        {"magasin_code", "MAG-1"},
        {"total_ttc", 4000.0},
        {"lignes", Json::array({Json::object({{"uuid", vendues[0].uuid().toStdString()},
                                              {"produit_uuid", "p-1"},
                                              {"quantite", 3.0},
                                              {"prix_unitaire", 1200.0},
                                              {"remise", 0.0},
                                              {"tva_taux", 18.0},
                                              {"total", 3600.0}}),
                                Json::object({{"uuid", vendues[1].uuid().toStdString()},
                                              {"produit_uuid", "p-2"},
                                              {"quantite", 1.0},
                                              {"prix_unitaire", 400.0},
                                              {"remise", 0.0},
                                              {"tva_taux", 0.0},
                                              {"total", 400.0}})})},
    };
    for (const CasCle &c : cles) {
        SCOPED_TRACE(c.cle);
        // The key must be present before it is read, as indexing a const Json with a missing key
        // is not defined. This also keeps a missing session_uuid apart from a null one.
        ASSERT_TRUE(envoye.contains(c.cle));
        EXPECT_EQ(envoye[c.cle], c.attendu);
    }
    // With no value these keys are left out altogether, unlike session_uuid.
    for (const char *absente : {"client_uuid", "contexte_uuid", "remise", "reductions", "commande_uuid"}) {
        SCOPED_TRACE(absente);
        EXPECT_FALSE(envoye.contains(absente));
    }
    ASSERT_EQ(envoye["paiements"].size(), 1u);
    EXPECT_EQ(envoye["paiements"][0]["moyen_code"], "carte");
    EXPECT_EQ(envoye["paiements"][0]["montant"], 4000.0);
}

} // namespace
