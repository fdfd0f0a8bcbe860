/*
 * Sells at the till, pushes to a scripted server and checks what a refusal leaves in the local
 * database. The bench puts the till and the sending service on one database: caisse writes the
 * sale and its operations, decision picks the server's answer to an operation, and synchroniser()
 * pushes, so decision must be set first. The tests follow three things together: the operation's
 * state, the sale's row, and the confirme flag of its outflow, which settles whether
 * stockAffiche() still deducts the quantity.
 */
#include "gestion/droits.h"
#include "tests/support/attendre.h"
#include "tests/sync/banc_envoi.h"
#include "caisse/caisse_service.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The till on the same database: a sale of 2 x p-1 (stock 10) on an open
// session, cancelled before it reached the server.
class BancAnnulationVente : public BancEnvoi
{
public:
    // The rows go in before the sale that is rung up on them. Nothing is pushed here, so the
    // sale's operation is still waiting when a test begins.
    BancAnnulationVente()
    {
        base.inserer(base.magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Magasin"),
                                                     {.code = QStringLiteral("MAG-1"), .statut = QStringLiteral("actif")}));
        base.inserer(base.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QStringLiteral("s-1"),
                                                                        .magasinCode = QStringLiteral("MAG-1"),
                                                                        .deviseCode = QStringLiteral("XOF"),
                                                                        .fondInitialMineur = 0,
                                                                        .statut = QStringLiteral("ouverte"),
                                                                        .ouverteLe = app.maintenant}));
        for (QLatin1String droit : {droits::vente_create, droits::ventes_annuler})
            base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(droit));
        base.inserer(base.moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(QStringLiteral("especes"), QStringLiteral("Especes")));
        // Quantities are in thousandths: 10000 is the 10 units on hand, and a pending sale of two
        // takes 2000 off the displayed stock, leaving 8000.
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Riz"),
                                                     {.prixVenteMineur = 5000, .stockMilli = 10000}));
        caisse.ajouterAuPanier(QStringLiteral("p-1"));
        caisse.ajouterAuPanier(QStringLiteral("p-1"));
        // The payment covers the total exactly: 2 x 5000 = 10000. Adding the same product twice
        // gives one outflow of 2000, not two of 1000.
        venteUuid = caisse.validerVente({{QStringLiteral("especes"), 10000}}).uuid();
        sortiesVendues = sorties();
    }

    // The server answers the sale with creer and refuses the cancellation.
    void repondre(const char *creer)
    {
        // The lambda keeps the pointer, not a copy of the text, so creer must outlive the pushes;
        // the callers pass string literals, which do.
        decision = [creer](const Json &op) -> Json {
            if (op["type"] == "vente.annuler")
                return {{"statut", "rejetee"}, {"code", "vente_cloturee"}, {"message", "Vente deja cloturee"}};
            return {{"statut", creer}};
        };
    }

    VenteLocale vente() { return base.selectionner(base.ventesLocales()).at(0); }
    std::vector<MouvementStockLocal> sorties()
    {
        return base.selectionner(base.mouvementsStockLocaux(), {.ordre = {{QStringLiteral("rowid"), false}}});
    }
    OutboxOp operationDeType(const QString &type)
    {
        for (const OutboxOp &op : operations())
            if (op.type() == type)
                return op;
        throw std::runtime_error("operation absente");
    }

    int uuids = 0;
    // Both lambdas hold this: the clock follows app.maintenant when a test moves it, and the uuids
    // come out as "caisse-1", "caisse-2" and so on. A copied bench would still read the first
    // one's clock and counter, so build it in place.
    CaisseService caisse{base, QStringLiteral("AB12"), [this] { return app.maintenant; },
                         [this] { return QStringLiteral("caisse-%1").arg(++uuids); }};
    QString venteUuid;
    std::vector<MouvementStockLocal> sortiesVendues;
};

class AnnulationVenteRefusee : public testing::Test, public BancAnnulationVente
{
};

// The refused cancellation gives the sale back its state and its outflows:
// pending while the sale's own operation still waits, counted once the
// server answered it.
TEST(AnnulationVenteRefuseeCas, laVenteRedevientValideAvecSesSortiesEtLeStockAfficheEstJuste)
{
    struct Cas
    {
        const char *nom;
        // The server's answer to "vente.creer" in the same push.
        const char *creer;
        const char *etatCreer;
        bool confirmees;
        qint64 stockAffiche;
    };
    // The product's row stays at 10000 in both cases. A confirmed outflow is no longer deducted,
    // hence 10000; a pending one still is, hence 10000 - 2000 = 8000.
    const Cas cas[] = {
        {"vente acceptée : les sorties reviennent comptées par le serveur", "ok", "confirme", true, 10000},
        {"vente remise à plus tard : les sorties reviennent en attente", "plus_tard", "a_reessayer", false, 8000},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancAnnulationVente banc;
        ASSERT_EQ(banc.sortiesVendues.size(), 1u);
        ASSERT_EQ(banc.caisse.stockAffiche(QStringLiteral("p-1")), 8000);
        banc.caisse.annulerVente(banc.venteUuid, QStringLiteral("  doublon "));
        ASSERT_EQ(banc.vente().statut(), QStringLiteral("annulee"));
        ASSERT_EQ(banc.caisse.stockAffiche(QStringLiteral("p-1")), 10000);

        banc.repondre(c.creer);
        banc.synchroniser();

        EXPECT_EQ(banc.operationDeType(QStringLiteral("vente.creer")).etat(), QString::fromUtf8(c.etatCreer));
        const OutboxOp annulation = banc.operationDeType(QStringLiteral("vente.annuler"));
        EXPECT_EQ(annulation.etat(), QStringLiteral("rejete"));
        // Once the cancellation is undone, its snapshot does not stay on the refused operation.
        EXPECT_FALSE(annulation.annulation().has_value());
        EXPECT_EQ(banc.vente().statut(), QStringLiteral("valide"));
        EXPECT_EQ(banc.vente().motifAnnulation(), std::nullopt);
        const auto sorties = banc.sorties();
        ASSERT_EQ(sorties.size(), 1u);
        // The outflow comes back under its own uuid and operation, not as a fresh movement, so a
        // later answer to the sale can still confirm it.
        EXPECT_EQ(sorties[0].uuid(), banc.sortiesVendues[0].uuid());
        EXPECT_EQ(sorties[0].quantiteMilli(), 2000);
        EXPECT_EQ(sorties[0].venteUuid(), banc.venteUuid);
        EXPECT_EQ(sorties[0].opUuid(), banc.sortiesVendues[0].opUuid());
        EXPECT_EQ(sorties[0].confirme(), c.confirmees);
        EXPECT_EQ(banc.caisse.stockAffiche(QStringLiteral("p-1")), c.stockAffiche);
    }
}

// Once the server's stock arrives (2 taken out), the sale is not counted
// twice; a sale whose operation was only deferred is confirmed later, like
// any other.
TEST_F(AnnulationVenteRefusee, leStockDuServeurNeCompteLaVenteQuUneFois)
{
    caisse.annulerVente(venteUuid, {});
    repondre("plus_tard");
    synchroniser();
    ASSERT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 8000);

    repondre("ok");
    // An hour passes on the bench's clock before the second push, which sends the deferred sale
    // again and gets it confirmed.
    app.maintenant = app.maintenant.addSecs(3600);
    synchroniser();
    EXPECT_EQ(operationDeType(QStringLiteral("vente.creer")).etat(), QStringLiteral("confirme"));
    EXPECT_TRUE(sorties().at(0).confirme());
    // Writes the stock as the server would send it, with the 2 units already taken out. As the
    // outflow is confirmed the display stays at 8000; were it still pending, it would show 6000.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = qint64(8000)},
                     base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    EXPECT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 8000);
}

// A refused sale that the cashier sends again is pending once more: its
// outflows count against the stock until the server answers the resend.
TEST_F(AnnulationVenteRefusee, uneVenteRenvoyeeCompteDeNouveauContreLeStock)
{
    decision = [](const Json &) -> Json { return {{"statut", "rejetee"}, {"code", "stock_insuffisant"}}; };
    synchroniser();
    const OutboxOp refusee = operationDeType(QStringLiteral("vente.creer"));
    ASSERT_EQ(refusee.etat(), QStringLiteral("rejete"));
    ASSERT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 10000);

    // The answer changes before the resend, because reessayerOperation() starts a run that may ask
    // for it.
    decision = [](const Json &) -> Json { return {{"statut", "plus_tard"}}; };
    service->reessayerOperation(refusee.id());
    const auto renvoyees = sorties();
    ASSERT_EQ(renvoyees.size(), 1u);
    // refusee is a copy read before the resend, so the operation is read again by its id: the
    // outflow must name the uuid the operation bears now.
    EXPECT_EQ(renvoyees[0].opUuid(), operation(refusee.id()).opUuid());
    EXPECT_FALSE(renvoyees[0].confirme());
    EXPECT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 8000);

    // Still pending after the run the resend started.
    attendre(service->synchroniser());
    EXPECT_EQ(operation(refusee.id()).etat(), QStringLiteral("a_reessayer"));
    EXPECT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 8000);
}

// A former reason comes back with the status: the snapshot holds the row as
// it was.
TEST_F(AnnulationVenteRefusee, leMotifQuePortaitLaVenteRevient)
{
    // Puts a reason on a sale that is still valid, which the cancellation then overwrites with its
    // own. Merely clearing the field on refusal would satisfy the first test but lose this text.
    base.mettreAJour(base.ventesLocales(), VentesLocalesCompanion{.motifAnnulation = QStringLiteral("note du serveur")},
                     base.ventesLocales().uuid().egal(venteUuid));
    caisse.annulerVente(venteUuid, QStringLiteral("doublon"));
    ASSERT_EQ(vente().motifAnnulation(), QStringLiteral("doublon"));
    repondre("ok");
    synchroniser();
    EXPECT_EQ(vente().statut(), QStringLiteral("valide"));
    EXPECT_EQ(vente().motifAnnulation(), QStringLiteral("note du serveur"));
}

} // namespace
