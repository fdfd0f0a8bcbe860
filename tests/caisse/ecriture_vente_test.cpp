/*
 * Tests how a sale is prepared and then written. A VentePreparee says where the sale belongs and
 * carries two functions: calculer, which gives the lines and totals, and clore, which the writing
 * calls with that result. The first tests hand EcritureVente a preparation made by hand, to check
 * the ticket, the closing, the stock and the outbox, and that a failure leaves nothing behind. The
 * last one checks the preparations that the basket, the direct sale and the restaurant order make,
 * without writing them.
 */
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "tests/caisse/banc_caisse.h"
#include "caisse/caisse_exception.h"
#include "caisse/calcul_panier.h"
#include "caisse/commande_resto_caisse.h"
#include "caisse/compteur_tickets.h"
#include "caisse/ecriture_vente.h"
#include "tests/support/matchers.h"
#include "caisse/panier_caisse.h"
#include "caisse/stock_caisse.h"
#include "caisse/vente_caisse.h"
#include "caisse/vente_directe.h"

#include <gmock/gmock.h>

namespace {

using Json = ContexteCaisse::Json;

// The sale's use cases over the bench's context, put together as the service
// does; a store MAG-1 with its open session s-1, the selling right, cash, and
// a product p-1 at 1000.
class BancEcriture : public BancCaisse
{
public:
    // The stock of 100000 thousandths is 100 units, far more than the tests sell, so a refusal
    // here does not come from a lack of stock.
    BancEcriture()
    {
        pretAVendre();
        base.inserer(base.moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(QStringLiteral("especes"), QStringLiteral("Espèces")));
        produit({.uuid = "p-1", .stockMilli = 100000}, {.prixVenteMineur = 1000});
    }

    static std::vector<PaiementSaisi> especes(qint64 montant) { return {{QStringLiteral("especes"), montant}}; }
    // A quantity of 1000 thousandths is one unit, so the line's total equals its price.
    static LignePanier ligne(const char *uuid, qint64 prixMineur)
    {
        return LignePanier({.uuid = QString::fromUtf8(uuid),
                            .produitUuid = QStringLiteral("p-1"),
                            .libelle = QStringLiteral("P-1"),
                            .quantiteMilli = 1000,
                            .prixMineur = prixMineur});
    }
    // A sale of one line of 1000 for MAG-1, as no kind of the till makes it.
    VentePreparee preparee(std::vector<LignePanier> lignes = {ligne("l-1", 1000)})
    {
        // The lines are captured by value because calculer runs later, inside ecrire, when the
        // parameter no longer exists. The totals come from the real CalculPanier::totaux, so they
        // follow the lines given.
        return {.magasinCode = QStringLiteral("MAG-1"),
                .sessionUuid = QStringLiteral("s-1"),
                .contexteUuid = QStringLiteral("ctx-1"),
                .calculer = [lignes] {
                    return PanierCalcule{.lignes = lignes, .totaux = CalculPanier::totaux(lignes)};
                }};
    }

    // Members are built in the order declared and each takes references to earlier ones, so this
    // order must be kept: panier needs stock, calcul needs panier, and vente comes last. The
    // context belongs to the base class and is ready before them.
    StockCaisse stock{contexte};
    PanierCaisse panier{contexte, stock};
    CalculPanier calcul{contexte, panier, stock};
    CommandeRestoCaisse commandes{contexte, calcul};
    VenteDirecte directe{contexte};
    CompteurTickets compteur{contexte};
    EcritureVente ecriture{contexte, compteur, stock};
    VenteCaisse vente{contexte, panier, calcul, commandes, directe, ecriture};
};

class EcritureVenteTest : public testing::Test, public BancEcriture
{
};

TEST_F(EcritureVenteTest, ecritCeQueSaPreparationCalculeEtCloture)
{
    // The explicit this is needed: the local variable hides the method of the same name.
    VentePreparee preparee = this->preparee();
    std::vector<PanierCalcule> clotures;
    preparee.clore = [&](const PanierCalcule &calcule) { clotures.push_back(calcule); };
    preparee.enPlus["origine"] = "essai";

    // 1500 in cash for a total of 1000 leaves 500 to give back, checked below.
    const VenteLocale vendue = ecriture.ecrire(preparee, especes(1500), std::nullopt);

    EXPECT_EQ(vendue.numero(), QStringLiteral("MAG-1-AB12-260329-0001"));
    EXPECT_EQ(vendue.sessionUuid(), QStringLiteral("s-1"));
    EXPECT_EQ(vendue.contexteUuid(), QStringLiteral("ctx-1"));
    EXPECT_EQ(vendue.totalMineur(), 1000);
    EXPECT_EQ(vendue.monnaieRendueMineur(), 500);
    ASSERT_EQ(clotures.size(), 1u);
    EXPECT_EQ(clotures[0].lignes, std::vector<LignePanier>{ligne("l-1", 1000)});
    ASSERT_EQ(sorties().size(), 1u);
    EXPECT_EQ(sorties()[0].venteUuid(), vendue.uuid());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("vente.creer"));
    const Json payload = Json::parse(ops[0].payload().toStdString());
    // Keys of enPlus go after the sale's own fields, so the one added here is the last of the
    // payload.
    EXPECT_EQ(std::prev(payload.end()).key(), "origine");
    EXPECT_EQ(payload["origine"], "essai");
}

// The closing is written in the sale's transaction: a failure after it (the
// operation's uuid already taken) takes it back with the sale and the counter.
TEST_F(EcritureVenteTest, uneEcritureManqueeReprendAussiLaCloture)
{
    // Takes uuid-1 beforehand, so that writing the sale runs into an identifier already used.
    contexte.enfiler(types_operation::client_creer, Json::object(), std::nullopt, QStringLiteral("uuid-1"));
    VentePreparee preparee = this->preparee();
    preparee.clore = [&](const PanierCalcule &) { base.ecrireEtat(QStringLiteral("cloture"), QStringLiteral("oui")); };

    EXPECT_ANY_THROW(ecriture.ecrire(preparee, especes(1000), std::nullopt));
    EXPECT_EQ(base.lireEtat(QStringLiteral("cloture")), std::nullopt);
    // The absent key shows that the day's ticket number was given back, so a failed sale leaves no
    // gap in the numbering.
    EXPECT_EQ(base.lireEtat(QStringLiteral("seq_ticket_260329")), std::nullopt);
    EXPECT_TRUE(base.selectionner(base.ventesLocales()).empty());
    EXPECT_TRUE(sorties().empty());
    // The one operation left is the client_creer queued at the start; the sale added none.
    EXPECT_EQ(operations().size(), 1u);
}

TEST_F(EcritureVenteTest, rienACalculerOuUnPaiementRefuseNEcritNiNeCloture)
{
    struct Cas
    {
        const char *nom;
        std::vector<LignePanier> lignes;
        qint64 paye;
        const char *code;
    };
    // Each case has a single reason to fail: the empty sale is offered 1000, so payment is not the
    // cause, and the other is short by just 1, at 999 for 1000.
    const Cas cas[] = {
        {"aucune ligne", {}, 1000, "panier_vide"},
        {"paiement court", {ligne("l-1", 1000)}, 999, "resteAPayer"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Both cases share one database, which works because a refused sale writes nothing. The
        // preparation is made anew so that clore refers to this turn's flag.
        VentePreparee preparee = this->preparee(c.lignes);
        bool cloturee = false;
        preparee.clore = [&](const PanierCalcule &) { cloturee = true; };
        EXPECT_THAT([&] { ecriture.ecrire(preparee, especes(c.paye), std::nullopt); }, LeveCode(c.code));
        EXPECT_FALSE(cloturee);
        EXPECT_TRUE(base.selectionner(base.ventesLocales()).empty());
        EXPECT_TRUE(operations().empty());
    }
}

// Each kind says where the sale belongs and what it closes; the till basket
// gives its client (unless another is given) and its context.
TEST_F(EcritureVenteTest, chaqueSortePrepareSaVente)
{
    base.inserer(base.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-2"), QStringLiteral("Deux"),
                                                                        {.code = QStringLiteral("MAG-2")}));
    // The session s-1 of the bench must go before s-2 opens, so that the open session is in MAG-2
    // while MAG-1 stays the first store. That difference tells apart the sales that follow the
    // session from the one that does not.
    base.supprimerTout(base.sessionsCaisseLocales());
    session(QStringLiteral("s-2"), QStringLiteral("MAG-2"));
    accorder({droits::ventedirecte_create});
    panier.definirClient(QStringLiteral("c-panier"));
    panier.definirContexte(QStringLiteral("ctx-panier"));
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 1000);
    // The order holds 3 units at 700, hence the 2100 expected from its calculation.
    base.inserer(base.commandesRestoLocales(), CommandesRestoLocalesCompanion::insert(QStringLiteral("cmd-1")));
    base.inserer(base.commandeRestoLignesLocales(),
                 CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-1"), QStringLiteral("cmd-1"),
                                                             QStringLiteral("p-1"), 3, 700, 2100));

    const VentePreparee duPanier = vente.preparerPanier(std::nullopt);
    EXPECT_EQ(duPanier.magasinCode, QStringLiteral("MAG-2"));
    EXPECT_EQ(duPanier.sessionUuid, QStringLiteral("s-2"));
    EXPECT_EQ(duPanier.clientUuid, QStringLiteral("c-panier"));
    EXPECT_EQ(duPanier.contexteUuid, QStringLiteral("ctx-panier"));
    EXPECT_EQ(duPanier.calculer().totaux.totalTtcMineur, 2000);
    EXPECT_EQ(duPanier.enPlus, Json::object());
    EXPECT_EQ(vente.preparerPanier(QStringLiteral("c-autre")).clientUuid, QStringLiteral("c-autre"));

    // The basket still has a client and a context at this point; their absence here shows that a
    // direct sale does not borrow them. Its session is the fixed text direct, not the uuid of s-2.
    const VentePreparee directePreparee = directe.preparerVente({ligne("d-1", 400)}, std::nullopt);
    EXPECT_EQ(directePreparee.magasinCode, QStringLiteral("MAG-1")) << "le premier magasin, pas celui de la session";
    EXPECT_EQ(directePreparee.sessionUuid, QStringLiteral("direct"));
    EXPECT_EQ(directePreparee.clientUuid, std::nullopt);
    EXPECT_EQ(directePreparee.contexteUuid, std::nullopt);
    EXPECT_EQ(directePreparee.calculer().lignes, std::vector<LignePanier>{ligne("d-1", 400)});

    // The order follows the open session but takes neither client nor context from the basket. Its
    // uuid travels in enPlus, and so reaches the operation's payload when the sale is written.
    const VentePreparee commande = commandes.preparerVente(QStringLiteral("cmd-1"), std::nullopt);
    EXPECT_EQ(commande.sessionUuid, QStringLiteral("s-2"));
    EXPECT_EQ(commande.clientUuid, std::nullopt);
    EXPECT_EQ(commande.contexteUuid, std::nullopt);
    EXPECT_EQ(commande.calculer().totaux.totalTtcMineur, 2100);
    EXPECT_EQ(commande.enPlus, (Json{{"commande_uuid", "cmd-1"}}));

    // Preparing writes nothing.
    EXPECT_EQ(lignes().size(), 1u);
    EXPECT_TRUE(base.selectionner(base.ventesLocales()).empty());
    EXPECT_TRUE(operations().empty());
}

} // namespace
