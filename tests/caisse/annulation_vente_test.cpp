/*
 * Exercises the cancelling of a validated sale through the till service, against a local database.
 * A shared bench sells two products, then each test calls annulerVente and compares the rows, the
 * displayed stock and the outbox with copies taken beforehand. A successful cancel marks the sale,
 * deletes its unconfirmed outflows and queues one vente.annuler operation holding a snapshot of
 * what was changed or removed. The refusal and rollback tests check the opposite: sale, outflows
 * and outbox must be exactly as they were.
 */
#include "gestion/droits.h"
#include "tests/caisse/banc_caisse.h"
#include "tests/support/ligne_egale.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Json = CaisseService::Json;

// A sale of 2 x p-1 and 1 x p-2, both of stock 10, validated on the open
// session s-1, and the right to cancel.
class BancAnnulation : public BancCaisse
{
public:
    // The order matters: the session, products and basket lines must exist before validerVente,
    // and the reduction row needs the uuid that call returns.
    BancAnnulation()
    {
        pretAVendre();
        accorder({droits::ventes_annuler});
        base.inserer(base.moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(QStringLiteral("especes"), QStringLiteral("Especes")));
        produit({.uuid = "p-1", .stockMilli = 10000}, {.prixVenteMineur = 5000});
        produit({.uuid = "p-2", .stockMilli = 10000}, {.prixVenteMineur = 500});
        ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 5000);
        ligneAuPanier(QStringLiteral("l-2"), QStringLiteral("p-2"), 1000, 500);
        // Quantities are in thousandths, so the basket is 2 x 5000 + 1 x 500 = 10500, paid exactly
        // in cash.
        venteUuid = service.validerVente({{QStringLiteral("especes"), 10500}}).uuid();
        // Inserted by hand after validation, so its 100 is not part of the 10500 paid. It is there
        // so that a test can see a cancel leave reductions alone.
        base.inserer(base.venteReductionsLocales(),
                     VenteReductionLocale({.uuid = QStringLiteral("r-1"),
                                           .venteUuid = venteUuid,
                                           .promotionUuid = QStringLiteral("promo-1"),
                                           .montantMineur = 100}));
    }

    // Reads the table again on each call, so a test sees the current row. Taking the first row is
    // enough because the bench makes a single sale.
    VenteLocale vente() { return base.selectionner(base.ventesLocales()).at(0); }
    Json json(const QString &texte) { return Json::parse(texte.toStdString()); }
    // Gives the first cancel operation found, or nothing. A test that cancels more than once must
    // empty the outbox in between, or it reads the older operation again.
    std::optional<OutboxOp> annulation()
    {
        for (const OutboxOp &op : operations())
            if (op.type() == QStringLiteral("vente.annuler"))
                return op;
        return std::nullopt;
    }

    QString venteUuid;
};

class AnnulationDUneVente : public testing::Test, public BancAnnulation
{
};

TEST_F(AnnulationDUneVente, laVenteDevientAnnuleeSesSortiesPartentEtLOperationPartAvecSonInstantane)
{
    // Copies are taken before the cancel because the outflow rows will be gone afterwards, and the
    // expected snapshot is built from them.
    const VenteLocale avant = vente();
    const auto sortiesAvant = sorties();
    ASSERT_EQ(sortiesAvant.size(), 2u);
    const auto lignesAvant = base.selectionner(base.venteLignesLocales());
    const auto paiementsAvant = base.selectionner(base.ventePaiementsLocaux());
    const auto reductionsAvant = base.selectionner(base.venteReductionsLocales());
    // 10000 in stock less the 2000 sold: the unconfirmed outflow lowers what is displayed without
    // touching the product's own stock.
    ASSERT_EQ(service.stockAffiche(QStringLiteral("p-1")), 8000);

    // The spaces around the reason are deliberate: both the stored row and the payload must hold
    // it trimmed.
    service.annulerVente(venteUuid, QStringLiteral("  erreur de caisse "));

    // Only the status and the reason change.
    Json attendue = avant.toJson();
    attendue["statut"] = "annulee";
    attendue["motifAnnulation"] = "erreur de caisse";
    EXPECT_EQ(vente().toJson(), attendue);
    // Lines, payments and reductions stay as a record of the sale; only its stock outflows are
    // deleted.
    EXPECT_TRUE(memesLignes(base.selectionner(base.venteLignesLocales()), lignesAvant));
    EXPECT_TRUE(memesLignes(base.selectionner(base.ventePaiementsLocaux()), paiementsAvant));
    EXPECT_TRUE(memesLignes(base.selectionner(base.venteReductionsLocales()), reductionsAvant));

    // With its outflows gone, p-1 climbs from 8000 back to 10000 and p-2 from 9000 to 10000. No
    // compensating movement is written.
    EXPECT_TRUE(sorties().empty());
    EXPECT_EQ(service.stockAffiche(QStringLiteral("p-1")), 10000);
    EXPECT_EQ(service.stockAffiche(QStringLiteral("p-2")), 10000);

    const auto op = annulation();
    ASSERT_TRUE(op);
    EXPECT_EQ(json(op->payload()).dump(),
              Json({{"vente_uuid", venteUuid.toStdString()}, {"motif", "erreur de caisse"}}).dump());
    ASSERT_TRUE(op->annulation());
    // The snapshot holds full rows as they were before the cancel, so the sale appears in it with
    // its former status and no trace of the new reason. The array is compared in order: the sale
    // first, then its outflows in the order sorties() lists them, three entries here.
    Json entrees = Json::array({{{"table", "ventes_locales"}, {"uuid", venteUuid.toStdString()}, {"ligne", avant.toJson()}}});
    for (const MouvementStockLocal &sortie : sortiesAvant)
        entrees.push_back({{"table", "mouvements_stock_locaux"}, {"uuid", sortie.uuid().toStdString()},
                           {"ligne", sortie.toJson()}});
    EXPECT_EQ(json(*op->annulation()), Json({{"multi", entrees}}));
}

TEST_F(AnnulationDUneVente, unMotifBlancDevientNulEtNePartPas)
{
    struct Cas
    {
        const char *nom;
        QString motif;
    };
    const Cas cas[] = {
        {"motif vide", QString()},
        {"motif d'espaces", QStringLiteral("   ")},
        {"motif d'espaces et de retours", QStringLiteral(" \t\n ")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // All cases share one sale, so each turn makes it valid again. Planting an old reason
        // shows that a blank one overwrites the column with null instead of leaving it alone.
        base.mettreAJour(base.ventesLocales(),
                         VentesLocalesCompanion{.statut = QStringLiteral("valide"), .motifAnnulation = QStringLiteral("ancien")},
                         base.ventesLocales().uuid().egal(venteUuid));
        // Without this, annulation() would return the operation of the previous turn and the
        // payload check would prove nothing about this one.
        base.supprimerTout(base.outboxOps());

        service.annulerVente(venteUuid, c.motif);

        EXPECT_EQ(vente().statut(), QStringLiteral("annulee"));
        EXPECT_EQ(vente().motifAnnulation(), std::nullopt);
        const auto op = annulation();
        ASSERT_TRUE(op);
        // The motif key is absent from the payload, not present with a null value.
        EXPECT_EQ(json(op->payload()), Json({{"vente_uuid", venteUuid.toStdString()}}));
    }
}

// Every refusal comes before anything is written, in the order: right,
// sale, status.
TEST(AnnulationVenteRefus, unRefusNEcritRien)
{
    struct Cas
    {
        const char *nom;
        std::function<void(BancAnnulation &)> preparer;
        // Left empty, it stands for the bench's own sale, whose uuid is not known until the bench
        // is built.
        QString vente;
        const char *code;
        QString message;
    };
    // Removes only the permission to cancel; the other rights of the bench stay in place.
    const auto sansDroit = [](BancAnnulation &b) {
        b.base.supprimer(b.base.droitsLocaux(), b.base.droitsLocaux().permission().egal(droits::ventes_annuler));
    };
    const auto annulee = [](BancAnnulation &b) {
        b.base.mettreAJour(b.base.ventesLocales(), VentesLocalesCompanion{.statut = QStringLiteral("annulee")},
                           b.base.ventesLocales().uuid().egal(b.venteUuid));
    };
    // The second row breaks two rules at once, a missing right and an unknown sale, to show that
    // the right is checked first. The last row shows that a brouillon sale gets the same code and
    // message as one already cancelled.
    const Cas cas[] = {
        {"sans le droit d'annuler", sansDroit, {}, "droit_insuffisant",
         QStringLiteral("Vous n'avez pas le droit d'annuler une vente.")},
        {"le droit de vendre ne suffit pas, même pour une vente inconnue", sansDroit, QStringLiteral("v-9"),
         "droit_insuffisant", QStringLiteral("Vous n'avez pas le droit d'annuler une vente.")},
        {"vente inconnue", [](BancAnnulation &) {}, QStringLiteral("v-9"), "vente_inconnue",
         QStringLiteral("Vente introuvable.")},
        {"vente deja annulee", annulee, {}, "vente_non_annulable", QStringLiteral("Cette vente est déjà annulée.")},
        {"statut inattendu", [](BancAnnulation &b) {
             b.base.mettreAJour(b.base.ventesLocales(), VentesLocalesCompanion{.statut = QStringLiteral("brouillon")},
                                b.base.ventesLocales().uuid().egal(b.venteUuid));
         }, {}, "vente_non_annulable", QStringLiteral("Cette vente est déjà annulée.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new bench for each case keeps one case's preparation from leaking into the next.
        BancAnnulation banc;
        c.preparer(banc);
        // Taken after preparer has run, so that its own changes are not mistaken for something the
        // refused call wrote.
        const VenteLocale avant = banc.vente();
        const auto sortiesAvant = banc.sorties();
        const auto operationsAvant = banc.operations();
        try {
            banc.service.annulerVente(c.vente.isEmpty() ? banc.venteUuid : c.vente, QStringLiteral("motif"));
            // Records the failure without leaving the test, so the comparisons below still run and
            // show what was written.
            ADD_FAILURE() << "l'annulation devait être refusée";
        } catch (const CaisseException &e) {
            EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(banc.vente(), avant);
        EXPECT_EQ(banc.sorties(), sortiesAvant);
        EXPECT_EQ(banc.operations(), operationsAvant);
    }
}

TEST_F(AnnulationDUneVente, annulerDeuxFoisEchoueLaSecondeFois)
{
    service.annulerVente(venteUuid, QStringLiteral("doublon"));
    EXPECT_THAT([&] { service.annulerVente(venteUuid, QStringLiteral("encore")); }, LeveCode("vente_non_annulable"));
    EXPECT_EQ(vente().motifAnnulation(), QStringLiteral("doublon"));
    // One operation from the sale and one from the first cancel; the refused second call adds
    // none.
    EXPECT_EQ(operations().size(), 2u);
}

TEST_F(AnnulationDUneVente, lesSortiesConfirmeesRestentEtLeStockAfficheNeBougePas)
{
    // The server counted the sale: its outflows no longer lower the stock.
    base.mettreAJour(base.mouvementsStockLocaux(), MouvementsStockLocauxCompanion{.confirme = true},
                     base.mouvementsStockLocaux().venteUuid().egal(venteUuid));
    // Another sale's outflow, unconfirmed, is not this sale's.
    sortie(QStringLiteral("p-1"), 3000);
    // The confirmed outflow of 2000 no longer counts, so p-1 shows 10000 - 3000 = 7000, the 3000
    // being the other sale's.
    const auto sortiesAvant = sorties();
    ASSERT_EQ(service.stockAffiche(QStringLiteral("p-1")), 7000);

    service.annulerVente(venteUuid, {});

    EXPECT_EQ(sorties(), sortiesAvant);
    EXPECT_EQ(service.stockAffiche(QStringLiteral("p-1")), 7000);
    // Only the sale row is in the snapshot, since no outflow was deleted and there is none to put
    // back.
    EXPECT_EQ(json(*annulation()->annulation())["multi"].size(), 1u);
}

TEST_F(AnnulationDUneVente, uneVenteDUneSessionFermeeSAnnuleSansToucherALaSession)
{
    base.mettreAJour(base.sessionsCaisseLocales(),
                     SessionsCaisseLocalesCompanion{.statut = QStringLiteral("fermee"), .declareMineur = qint64(10500)},
                     base.sessionsCaisseLocales().uuid().egal(QStringLiteral("s-1")));
    // Copied after the session is closed, so the comparison covers the closing itself: the cancel
    // must neither reopen it nor alter the declared 10500.
    const auto sessions = base.selectionner(base.sessionsCaisseLocales());

    service.annulerVente(venteUuid, QStringLiteral("retour"));

    EXPECT_EQ(vente().statut(), QStringLiteral("annulee"));
    EXPECT_TRUE(memesLignes(base.selectionner(base.sessionsCaisseLocales()), sessions));
}

// The outbox row fails last: the status and the deletions go back with it.
TEST(AnnulationVenteEchouee, uneErreurDansLaTransactionLaisseTout)
{
    BancAnnulation banc;
    int appels = 0;
    // A second service on the bench's database, whose last callback throws when asked for a
    // string. Both callbacks capture by reference, so banc and appels are declared first and
    // outlive the service.
    CaisseService service(banc.base, QStringLiteral("AB12"), [&] { return banc.app.maintenant; }, [&]() -> QString {
        ++appels;
        throw CaisseException(QStringLiteral("panne"), QStringLiteral("Panne"));
    });
    const VenteLocale avant = banc.vente();
    const auto sortiesAvant = banc.sorties();
    const auto operationsAvant = banc.operations();

    EXPECT_THAT([&] { service.annulerVente(banc.venteUuid, QStringLiteral("motif")); }, LeveCode("panne"));

    // Shows that the cancel really reached the callback, and did so once, with no second try after
    // the failure.
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(banc.vente(), avant);
    EXPECT_EQ(banc.sorties(), sortiesAvant);
    EXPECT_EQ(banc.operations(), operationsAvant);
    EXPECT_EQ(service.stockAffiche(QStringLiteral("p-1")), 8000);
}

TEST_F(AnnulationDUneVente, uneAnnulationSeVoitDansLesDernieresVentes)
{
    std::vector<VenteLocale> affichees;
    // The first call to the callback comes with the subscription itself, which is why the list is
    // already filled on the next line.
    const auto observation = service.observerDernieresVentes([&](const auto &ventes) { affichees = ventes; });
    ASSERT_EQ(affichees.size(), 1u);
    EXPECT_EQ(affichees.front().statut(), QStringLiteral("valide"));

    service.annulerVente(venteUuid, QStringLiteral("doublon"));

    // The list is read straight after the cancel, with no event loop run in between. The sale
    // stays in it with its new status and reason instead of dropping out.
    ASSERT_EQ(affichees.size(), 1u);
    EXPECT_EQ(affichees.front().statut(), QStringLiteral("annulee"));
    EXPECT_EQ(affichees.front().motifAnnulation(), QStringLiteral("doublon"));
}

} // namespace
