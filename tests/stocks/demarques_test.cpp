/*
 * Checks how StocksService takes goods out of stock: markdowns entered by hand, expired batches
 * written off together, the list of batches with their days left, and the cancelling of a delivery
 * note. The fixture seeds products, batches and rights in a temporary database, and hands the
 * service a clock and a uuid source that the tests control. A test calls the service, then reads
 * back the tables and the outbox, where a write leaves one operation with its payload and its
 * undo. Feeding that undo to RestaurationAnnulation plays a refusal by the server, and etat()
 * gives the text that shows whether the tables are as they were.
 */
#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "stocks/stocks_service.h"
#include "tests/stocks/banc_stocks.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/fuseau_paris.h"
#include "tests/support/matchers.h"

#include <QTimeZone>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Local time is Paris: 2026-03-29 has 23 hours, 2026-10-25 has 25. The
// clock gives the moment the test sets, and a test may slip a write in at
// the next reading, as a pull landing between the checks and the transaction.
class Demarques : public FuseauParis
{
public:
    // GoogleTest calls the most derived SetUp alone, so the base one is called by hand, and first,
    // before any local QDateTime is built. Stocks are in thousandths: p-1 starts with 5 units and
    // p-2 with 6. The clock stands at 10 May 2026, the day from which the expiry tests count.
    void SetUp() override
    {
        FuseauParis::SetUp();
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(QString(droits::demarque_create)));
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(QString(droits::livraisons_annuler)));
        produit("p-1", 5000);
        produit("p-2", 6000);
        maintenant = QDateTime(QDate(2026, 5, 10), QTime(9, 30));
    }

    // Inserts or updates, so a test can call it again on the same key to change a stock halfway,
    // as the simulated pull does with p-1.
    void produit(const char *uuid, qint64 stockMilli)
    {
        base.insererOuMettreAJour(base.produitsLocaux(),
                                  ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid),
                                                                  QStringLiteral("Produit ") + QString::fromUtf8(uuid),
                                                                  {.cmupDix = 12345, .stockMilli = stockMilli}));
    }
    // Dereferences the row without a check: the product must exist.
    qint64 stock(const char *uuid) { return base.produitsLocaux().trouver(QString::fromUtf8(uuid))->stockMilli(); }
    // The expiry goes in as raw text, so a test can store a date that does not parse. An absent
    // remainder stays null, which is a different case from 0. All batches name the note b-1, which
    // this helper does not create.
    void lot(const char *uuid, const char *produitUuid, std::optional<qint64> reste, std::optional<QString> peremption,
             const char *statut = "valide")
    {
        base.inserer(base.achatsLocaux(),
                     AchatsLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("b-1"),
                                                   QString::fromUtf8(produitUuid),
                                                   {.quantiteResteMilli = reste,
                                                    .datePeremption = std::move(peremption),
                                                    .statut = QString::fromUtf8(statut)}));
    }
    // Needs a batch that exists and has a remainder; either one missing is undefined behaviour.
    qint64 reste(const char *uuid) { return *base.achatsLocaux().trouver(QString::fromUtf8(uuid))->quantiteResteMilli(); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // Text image of the three tables a markdown may touch, compared before and after. Rights and
    // outbox are left out, so the tests check the outbox on its own.
    Json etat()
    {
        Json tout = Json::array();
        // By key: a row the undo writes back comes last in the table.
        for (const ProduitLocal &p : base.selectionner(base.produitsLocaux(), {.ordre = {base.produitsLocaux().uuid().croissant()}}))
            tout.push_back(p.toJson());
        for (const AchatLocal &a : base.selectionner(base.achatsLocaux(), {.ordre = {base.achatsLocaux().uuid().croissant()}}))
            tout.push_back(a.toJson());
        // Left in table order: the tests that compare two states start without any markdown, so
        // there is no order to keep.
        for (const DemarqueLocale &d : base.selectionner(base.demarquesLocales()))
            tout.push_back(d.toJson());
        return tout;
    }

    // Declaration order matters: base refers into app, and stocks is built on base, so app must
    // come first and be destroyed last.
    AppTemporaire app;
    AppDatabase &base = app.base();
    QDateTime maintenant;
    std::function<void()> avantHorloge;
    int uuids = 0;
    StocksService stocks{base,
                         [this] {
                             // The exchange empties the hook before running it, so it fires once,
                             // and a hook that led to another clock reading would not call itself
                             // again. It runs before the time is returned, between two steps of
                             // the service.
                             if (auto faire = std::exchange(avantHorloge, nullptr))
                                 faire();
                             return maintenant;
                         },
                         [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};

TEST_F(Demarques, uneDemarqueSortDuStockSansDescendreSousZero)
{
    // Takes 1.5 units from 5 and leaves 3.5. The blanks around the reason are there to be trimmed
    // in both the row and the payload.
    const QString uuid = stocks.creerDemarque(QStringLiteral("p-1"), 1500, QStringLiteral("  casse  "));
    EXPECT_EQ(stock("p-1"), 3500);
    const auto ligne = base.demarquesLocales().trouver(uuid);
    ASSERT_TRUE(ligne);
    // Dumping an ordered_json compares the order of the keys as well as their values. The creation
    // time is the local clock, written without a zone.
    EXPECT_EQ(ligne->toJson().dump(), Json({{"uuid", "u-1"},
                                            {"numero", nullptr},
                                            {"produitUuid", "p-1"},
                                            {"quantiteMilli", 1500},
                                            {"motif", "casse"},
                                            {"creeLe", "2026-05-10T09:30:00.000"}})
                                          .dump());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("demarque.creer"));
    // The payload counts in units where the row counts in thousandths: 1500 becomes 1.5.
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"u-1","produit_uuid":"p-1","quantite":1.5,"motif":"casse"})"));
    const Json annulation = Json::parse(ops[0].annulation()->toStdString());
    // A null "ligne" tells the undo to delete the row, since it did not exist before. The second
    // entry holds the product as it was, with its stock of 5000.
    EXPECT_EQ(annulation["multi"][0].dump(), R"({"table":"demarques_locales","uuid":"u-1","ligne":null})");
    EXPECT_EQ(annulation["multi"][1]["ligne"]["stockMilli"], 5000);

    // A pull lowers the stock between the checks and the transaction: the
    // markdown comes off the stock the transaction finds, and stops at 0.
    avantHorloge = [this] { produit("p-1", 1000); };
    // The request of 2000 passes the check against the 3500 still shown. The hook then sets the
    // stock to 1000, and 1000 - 2000 is held at 0 instead of -1000. The blank reason ends up null,
    // in the row and in the payload.
    const QString blanc = stocks.creerDemarque(QStringLiteral("p-1"), 2000, QStringLiteral("   "));
    EXPECT_EQ(stock("p-1"), 0);
    EXPECT_EQ(Json::parse(operations().back().payload().toStdString())["motif"], nullptr);
    EXPECT_EQ(base.demarquesLocales().trouver(blanc)->motif(), std::nullopt);

    // Stock management off: more than the stock goes through.
    base.inserer(base.magasinsLocaux(),
                 MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Centre"),
                                                 {.statut = QStringLiteral("actif"), .gestionStock = false}));
    // 9000 against a stock of 6000 would be refused with stock management on. The reason of
    // exactly 100 characters is the longest accepted, since 101 is refused below.
    stocks.creerDemarque(QStringLiteral("p-2"), 9000, QString(100, QLatin1Char('m')));
    EXPECT_EQ(stock("p-2"), 0);
}

// The whole stock shown may go; only more than that is refused.
TEST_F(Demarques, toutLeStockAfficheSeDemarque)
{
    stocks.creerDemarque(QStringLiteral("p-1"), 5000, QStringLiteral("casse"));
    EXPECT_EQ(stock("p-1"), 0);
    EXPECT_EQ(operations().size(), 1u);
}

// Each case breaks one rule and leaves the rest valid, so the code received names the rule at
// work.
TEST_F(Demarques, lesRefusDUneDemarqueNEcriventRien)
{
    struct Cas
    {
        const char *nom;
        const char *produit;
        qint64 quantite;
        QString motif;
        const char *code;
        QString message;
    };
    // The limits are tested one step beyond: 5001 against a stock of 5000, and a reason of 99
    // letters plus two blanks. That makes 101 characters, refused although the trimmed text would
    // fit.
    const Cas cas[] = {
        {"produit inconnu", "p-9", 1000, {}, "produit_inconnu", {}},
        {"quantité nulle", "p-1", 0, {}, "quantite_invalide", {}},
        // Counted before trimming.
        {"motif de 101 avec ses blancs", "p-1", 1000, QString(99, QLatin1Char('m')) + QStringLiteral("  "),
         "motif_trop_long", {}},
        {"plus que le stock affiché", "p-1", 5001, {}, "stock_insuffisant",
         {}},
    };
    const Json avant = etat();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        refusAttendu([&] { stocks.creerDemarque(QString::fromUtf8(c.produit), c.quantite, c.motif); }, c.code, c.message);
    }
    // Rights go last, because the cases above need them to reach their own refusal. The batch a-1
    // does not exist, yet the answer is about the right: it is checked before the batches are
    // looked up.
    base.supprimerTout(base.droitsLocaux());
    EXPECT_EQ(refusDe([&] { stocks.creerDemarque(QStringLiteral("p-1"), 1, {}); }).first, QStringLiteral("droit_insuffisant"));
    EXPECT_EQ(refusDe([&] { stocks.demarquerPerimes({QStringLiteral("a-1")}); }).first, QStringLiteral("droit_insuffisant"));
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(etat().dump(), avant.dump());
}

// Days left are the difference between two local calendar days, not a duration divided by 24
// hours. From midnight on 29 March to midnight on 30 March there are 23 hours, which a whole
// division would turn into 0 days where 1 is expected.
TEST_F(Demarques, lesJoursRestantsSontDesJoursDuCalendrier)
{
    struct Cas
    {
        const char *nom;
        QDateTime maintenant;
        QString peremption;
        qint64 jours;
    };
    const QTime minuitEtDemi(0, 30);
    // Both sides are brought to Paris before the day is taken. 28 March 23:30 UTC is 00:30 on the
    // 29th in Paris, so a batch dated the 29th has 0 days left. An expiry of 30 March 22:30 UTC is
    // 00:30 on the 31st in summer time, hence 2 days from the 29th.
    const Cas cas[] = {
        {"périmé aujourd'hui", QDateTime(QDate(2026, 5, 10), QTime(23, 59)), QStringLiteral("2026-05-10"), 0},
        {"périmé hier", QDateTime(QDate(2026, 5, 10), minuitEtDemi), QStringLiteral("2026-05-09"), -1},
        // Across the days of 23 and 25 hours.
        {"demain, la veille du passage à l'heure d'été", QDateTime(QDate(2026, 3, 29), minuitEtDemi),
         QStringLiteral("2026-03-30"), 1},
        {"hier, le lendemain du passage à l'heure d'été", QDateTime(QDate(2026, 3, 30), minuitEtDemi),
         QStringLiteral("2026-03-29"), -1},
        {"dans une semaine qui passe à l'heure d'hiver", QDateTime(QDate(2026, 10, 22), QTime(23, 0)),
         QStringLiteral("2026-10-29"), 7},
        // The clock in UTC is still the day before; the local day counts.
        {"horloge en UTC", QDateTime(QDate(2026, 3, 28), QTime(23, 30), Qt::UTC), QStringLiteral("2026-03-29"), 0},
        {"une date-heure sans zone, locale", QDateTime(QDate(2026, 3, 29), minuitEtDemi),
         QStringLiteral("2026-03-30T23:59:59"), 1},
        {"une date-heure UTC qui est le lendemain à Paris", QDateTime(QDate(2026, 3, 29), minuitEtDemi),
         QStringLiteral("2026-03-30T22:30:00Z"), 2},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Emptying the table lets a-1 be inserted again and keeps the list down to the one batch
        // under test.
        base.supprimerTout(base.achatsLocaux());
        lot("a-1", "p-1", 1000, c.peremption);
        maintenant = c.maintenant;
        const auto lots = stocks.lotsAPeremption();
        ASSERT_EQ(lots.size(), 1u);
        EXPECT_EQ(lots[0].joursRestants, c.jours);
    }
}

// A batch is listed when it is validated, has a remainder above 0 and a date that parses. The
// result runs from the earliest expiry to the latest, whatever the order of insertion.
TEST_F(Demarques, laListeDesLotsNeGardeQueCeQuiResteAPerimer)
{
    lot("a-tard", "p-1", 1000, QStringLiteral("2026-06-01"));
    lot("a-tot", "p-2", 1, QStringLiteral("2026-05-01"));
    // Its product does not exist, yet the batch stays in the list with an empty product, so
    // callers must test for it.
    lot("a-sans-produit", "p-9", 1000, QStringLiteral("2026-05-20"));
    lot("a-illisible", "p-1", 1000, QStringLiteral("bientôt"));
    lot("a-vide", "p-1", 0, QStringLiteral("2026-05-02"));
    lot("a-sans-reste", "p-1", std::nullopt, QStringLiteral("2026-05-02"));
    lot("a-sans-date", "p-1", 1000, std::nullopt);
    lot("a-brouillon", "p-1", 1000, QStringLiteral("2026-05-02"), "encours");
    lot("a-annule", "p-1", 1000, QStringLiteral("2026-05-02"), "annuler");
    std::vector<std::tuple<QString, qint64, bool>> lus;
    for (const EntreePeremption &e : stocks.lotsAPeremption())
        lus.emplace_back(e.achat.uuid(), e.joursRestants, e.produit.has_value());
    // Counted from 10 May: 1 May is -9, 20 May is 10 and 1 June is 22.
    EXPECT_EQ(lus, (std::vector<std::tuple<QString, qint64, bool>>{{QStringLiteral("a-tot"), -9, true},
                                                                   {QStringLiteral("a-sans-produit"), 10, false},
                                                                   {QStringLiteral("a-tard"), 22, true}}));
}

TEST_F(Demarques, lesLotsPerimesSortentChacunAuPlusDuStockLu)
{
    // p-1: 5 in stock, a batch of 7 takes 5 and keeps 2. p-2: 6 in stock,
    // two batches of 4 each take 4; the stock stops at 0.
    lot("a-1", "p-1", 7000, QStringLiteral("2026-05-01"));
    // Each batch is capped by the stock read at the start, not by what the batches before it left.
    // The second one taken from p-2 therefore still gives its whole 4, though 2 remain in stock.
    lot("a-2", "p-2", 4000, QStringLiteral("2026-05-01"));
    lot("a-3", "p-2", 4000, QStringLiteral("2026-05-02"));
    lot("a-vide", "p-2", 0, QStringLiteral("2026-05-01"));
    lot("a-brouillon", "p-2", 4000, QStringLiteral("2026-05-01"), "encours");
    const Json avant = etat();

    // Unknown, empty and unvalidated batches are skipped without an error, and the returned count
    // covers the three written off.
    EXPECT_EQ(stocks.demarquerPerimes({QStringLiteral("a-3"), QStringLiteral("a-inconnu"), QStringLiteral("a-vide"),
                                       QStringLiteral("a-1"), QStringLiteral("a-brouillon"), QStringLiteral("a-2")}),
              3);

    EXPECT_EQ(stock("p-1"), 0);
    EXPECT_EQ(stock("p-2"), 0);
    EXPECT_EQ(reste("a-1"), 2000);
    EXPECT_EQ(reste("a-2"), 0);
    EXPECT_EQ(reste("a-3"), 0);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("demarque.perimes"));
    // Batches follow the order of the request, and the skipped ones use up no uuid. No quantity is
    // sent, only the pairing of batch and markdown.
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"lots":[{"achat_uuid":"a-3","demarque_uuid":"u-1"},)"
                                               R"({"achat_uuid":"a-1","demarque_uuid":"u-2"},)"
                                               R"({"achat_uuid":"a-2","demarque_uuid":"u-3"}]})"));
    const auto demarque = base.demarquesLocales().trouver(QStringLiteral("u-2"));
    // The markdown records the 5000 that left the stock, not the 7000 of the batch; the other 2000
    // stay on it.
    EXPECT_EQ(demarque->quantiteMilli(), 5000);
    EXPECT_EQ(demarque->motif(), QStringLiteral("Périmé"));

    // The server refuses: batches, stocks and markdowns as they were.
    RestaurationAnnulation(base).restaurer(*ops[0].annulation());
    EXPECT_EQ(etat().dump(), avant.dump());
}

TEST_F(Demarques, rienADemarquerNEnfileRien)
{
    // Five ways for a batch to yield nothing: unknown, empty, not validated, without a product, or
    // with a product whose stock is 0. When no batch is left, the call throws rather than queue an
    // empty operation.
    lot("a-vide", "p-1", 0, QStringLiteral("2026-05-01"));
    lot("a-brouillon", "p-1", 1000, QStringLiteral("2026-05-01"), "encours");
    lot("a-sans-produit", "p-9", 1000, QStringLiteral("2026-05-01"));
    lot("a-sans-stock", "p-3", 1000, QStringLiteral("2026-05-01"));
    produit("p-3", 0);
    EXPECT_THAT(
        [&] {
            stocks.demarquerPerimes({QStringLiteral("a-inconnu"), QStringLiteral("a-vide"), QStringLiteral("a-brouillon"),
                                     QStringLiteral("a-sans-produit"), QStringLiteral("a-sans-stock")});
        },
        LeveCode("rien_a_demarquer"));
    EXPECT_TRUE(operations().empty());
}

// A sale the server dated in UTC against a validation written in local time,
// on the night the clocks go forward: 03:30 in Paris is 01:30 UTC.
TEST_F(Demarques, lesVentesDepuisLaValidationSeComparentEnUtc)
{
    struct Cas
    {
        const char *nom;
        const char *effectueLe;
        bool vendu;
    };
    // The validation falls at 01:30 UTC. The sale at 02:00Z comes after it although "02:00" sorts
    // before "03:30" as text. 03:31+02:00 is 01:31 UTC, one minute after, and 03:29:59.999999
    // without a zone is local, just before.
    const Cas cas[] = {
        {"03:00 à Paris, avant", "2026-03-29T01:00:00Z", false},
        {"04:00 à Paris, après, quoique plus tôt en texte", "2026-03-29T02:00:00Z", true},
        {"avec un décalage", "2026-03-29T03:31:00+02:00", true},
        {"sans zone, locale", "2026-03-29T03:29:59.999999", false},
    };
    // The rows are the same in each case except for the time of the sale, so that time alone
    // decides between refusal and cancellation. The three tables are emptied because the same keys
    // come back.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.bonsLivraisonLocaux());
        base.supprimerTout(base.achatsLocaux());
        base.supprimerTout(base.mouvementsServeurLocaux());
        base.inserer(base.bonsLivraisonLocaux(),
                     BonsLivraisonLocauxCompanion::insert(QStringLiteral("b-1"), QStringLiteral("BL-1"),
                                                          QStringLiteral("f-1"), QStringLiteral("2026-03-29"),
                                                          {.statut = QStringLiteral("valide"),
                                                           .dateValidation = QStringLiteral("2026-03-29T03:30:00.000")}));
        // Delivered and remaining quantities are equal, so the batch itself shows no sale; the
        // server's movement below is what reveals one.
        base.inserer(base.achatsLocaux(),
                     AchatsLocauxCompanion::insert(QStringLiteral("a-1"), QStringLiteral("b-1"), QStringLiteral("p-1"),
                                                   {.quantiteLivreeMilli = 1000, .quantiteResteMilli = 1000,
                                                    .statut = QStringLiteral("valide")}));
        base.inserer(base.mouvementsServeurLocaux(),
                     MouvementsServeurLocauxCompanion::insert(QStringLiteral("ms-1"), QStringLiteral("p-1"),
                                                              QStringLiteral("vente"), -1000,
                                                              {.effectueLe = QString::fromUtf8(c.effectueLe)}));
        if (c.vendu)
            EXPECT_EQ(refusDe([&] { stocks.annulerBl(QStringLiteral("b-1")); }).first, QStringLiteral("produits_vendus"));
        else
            EXPECT_NO_THROW(stocks.annulerBl(QStringLiteral("b-1")));
    }
}

} // namespace
