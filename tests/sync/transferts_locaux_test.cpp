/*
 * Exercises stock transfers prepared on the workstation: what creerTransfert queues in the outbox,
 * what it refuses, how much stock each place can give, and which products and stores are offered.
 * The tests fill the local tables through the fixture's helpers, call a GestionAvancee, then read
 * back its result, the outbox or the saved states. Stock and quantities are held in thousandths of
 * a unit, so 2500 is 2.5, and an absent store stands for the central stock.
 */
#include "data/app_database.h"
#include "sync/gestion_avancee.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/matchers.h"
#include "tests/support/uuids_prevus.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class TransfertsLocaux : public testing::Test
{
public:
    // A new object for each call, so what one call leaves to the next goes through the database.
    // The two lambdas read the fixture's clock and identifiers when they are called, so a test can
    // set them beforehand.
    GestionAvancee gestion()
    {
        return GestionAvancee(
            base, [this] { return app.maintenant; }, [this] { return uuids.prochain(); });
    }

    void produit(const char *uuid, const char *libelle, qint64 stockMilli, ProduitsLocauxCompanion autres = {})
    {
        // Set last, so stockMilli replaces whatever autres held for that column.
        autres.stockMilli = stockMilli;
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), autres));
    }

    void magasin(const char *uuid, const char *nom, const char *statut = "actif")
    {
        base.inserer(base.magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                     {.statut = QString::fromUtf8(statut)}));
    }

    void enMagasin(const char *produitUuid, const char *magasinUuid, qint64 quantiteMilli)
    {
        // The row's own identifier comes from a counter (s-1, s-2…), so a test can give the same
        // product several lines in the same store.
        base.inserer(base.stocksMagasinsLocaux(),
                     StocksMagasinsLocauxCompanion::insert(QStringLiteral("s-%1").arg(++_stocks),
                                                           QString::fromUtf8(produitUuid),
                                                           QString::fromUtf8(magasinUuid),
                                                           {.quantiteMilli = quantiteMilli}));
    }

    // The synchronisation delivers the stock per store and loaded all of it.
    void stockParMagasinCharge()
    {
        // Both states are needed: the list of delivered tables, as JSON, must name stock_magasins,
        // and its history must be marked ok. With either one missing, disponiblesA() returns no
        // value.
        base.ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral("[\"produits\",\"stock_magasins\"]"));
        base.ecrireEtat(QStringLiteral("historique.stock_magasins"), QStringLiteral("ok"));
    }

    std::vector<std::pair<QString, Json>> outbox()
    {
        // Sorted by id, the operations come in the order they were queued, which the tests rely on
        // to find the creation before the sending. The payload is parsed as ordered JSON, so its
        // members keep their order and dump() can be compared as text.
        std::vector<std::pair<QString, Json>> operations;
        for (const OutboxOp &operation : base.selectionner(base.outboxOps(), {.ordre = {base.outboxOps().id().croissant()}}))
            operations.emplace_back(operation.type(), Json::parse(operation.payload().toStdString()));
        return operations;
    }

    AppTemporaire app;
    // Bound to the database of app, so it must stay declared after it.
    AppDatabase &base = app.base();
    UuidsPrevus uuids;

private:
    int _stocks = 0;
};


} // namespace

TEST_F(TransfertsLocaux, unTransfertQuiPartAussitotEstEnfileCreePuisEnvoye)
{
    // The first identifier drawn becomes the transfer's: it is returned to the caller and carried
    // by both operations.
    uuids = {QStringLiteral("t-1")};
    const QString uuid = gestion().creerTransfert(std::nullopt, QStringLiteral("m-1"),
                                                  {{QStringLiteral("p-1"), 2500}, {QStringLiteral("p-2"), 3000}},
                                                  QStringLiteral("Réassort"), true);

    EXPECT_EQ(uuid, QStringLiteral("t-1"));
    const auto operations = outbox();
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0].first, QStringLiteral("transfert.creer"));
    // Members in this order; quantities in units, as the server counts them.
    EXPECT_EQ(operations[0].second.dump(),
              R"({"uuid":"t-1","source_uuid":null,"destination_uuid":"m-1","motif":"Réassort",)"
              R"("lignes":[{"produit_uuid":"p-1","quantite":2.5},{"produit_uuid":"p-2","quantite":3.0}]})");
    // The sending comes second and names the transfer by its uuid alone, so it has a meaning only
    // after the creation.
    EXPECT_EQ(operations[1].first, QStringLiteral("transfert.envoyer"));
    EXPECT_EQ(operations[1].second, Json({{"uuid", "t-1"}}));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QStringLiteral("1"));
}

TEST_F(TransfertsLocaux, unBrouillonSansMotifNEnfileQueLaCreation)
{
    // One thousandth, the smallest quantity that can be asked for: it must come out as 0.001 and
    // not be rounded to zero.
    gestion().creerTransfert(QStringLiteral("m-1"), std::nullopt, {{QStringLiteral("p-1"), 1}}, QString(), false);

    const auto operations = outbox();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].first, QStringLiteral("transfert.creer"));
    // An empty reason leaves its member out, whereas an absent store keeps its own, with null:
    // there, null says central stock.
    EXPECT_FALSE(operations[0].second.contains("motif"));
    EXPECT_EQ(operations[0].second.at("source_uuid"), Json("m-1"));
    EXPECT_TRUE(operations[0].second.at("destination_uuid").is_null());
    EXPECT_EQ(operations[0].second.at("lignes").at(0).at("quantite"), Json(0.001));
}

// The sending shares the creation's transaction: a failure after the draft
// was queued must not leave a draft the user asked to send.
TEST_F(TransfertsLocaux, uneCreationSuivieDUnEnvoiQuiEchoueNeLaisseRien)
{
    // The first identifier, u-1, goes to the transfer, and the third request for one throws. By
    // then the creation is written, which is the moment the test needs. The counter is captured by
    // reference and lives longer than fragile.
    int appels = 0;
    GestionAvancee fragile(
        base, [this] { return app.maintenant; },
        [&appels] {
            if (++appels == 3)
                throw std::runtime_error("disque plein");
            return QStringLiteral("u-%1").arg(appels);
        });

    EXPECT_THROW(fragile.creerTransfert(std::nullopt, QStringLiteral("m-1"), {{QStringLiteral("p-1"), 1000}},
                                        QString(), true),
                 std::runtime_error);

    // The rollback must reach all that the creation wrote: the queued operation, the mark asking
    // for a refresh, and the entry kept for the new transfer under its path.
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), std::nullopt);
    EXPECT_EQ(base.lireEtat(GestionAvancee::cle(QStringLiteral("/transferts/u-1"))), std::nullopt);
}

TEST_F(TransfertsLocaux, unTransfertSansTrajetOuSansQuantiteEstRefuseSansRienEnfiler)
{
    const std::vector<LigneTransfertDemandee> uneLigne = {{QStringLiteral("p-1"), 1000}};
    struct Cas
    {
        const char *nom;
        std::optional<QString> source;
        std::optional<QString> destination;
        std::vector<LigneTransfertDemandee> lignes;
        const char *code;
        const char *message;
    };
    // From central stock to central stock is the same journey as from m-1 to m-1, hence the same
    // refusal. In the last row one line is valid and the other is zero: a single bad line refuses
    // the whole transfer.
    const std::vector<Cas> cas = {
        {"aucune ligne", std::nullopt, QStringLiteral("m-1"), {}, "transfert_vide", "Ajoutez au moins un produit."},
        {"stock central des deux côtés", std::nullopt, std::nullopt, uneLigne, "transfert_sans_trajet",
         "L'origine et la destination doivent être différentes."},
        {"le même magasin", QStringLiteral("m-1"), QStringLiteral("m-1"), uneLigne, "transfert_sans_trajet",
         "L'origine et la destination doivent être différentes."},
        {"une quantité nulle", std::nullopt, QStringLiteral("m-1"),
         {{QStringLiteral("p-1"), 1000}, {QStringLiteral("p-2"), 0}}, "quantite_invalide",
         "Chaque produit du transfert doit avoir une quantité positive."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT([&] { gestion().creerTransfert(c.source, c.destination, c.lignes, QString(), true); },
                    LeveRefus(c.code, c.message));
    }
    // Checked once after the loop, since the rows share one database: an operation left by any of
    // them would still be there.
    EXPECT_TRUE(outbox().empty());
}

TEST_F(TransfertsLocaux, leStockParMagasinNeCompteQueLivreEtChargeEnEntier)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> tables;
        std::optional<QString> historique;
        bool disponible;
    };
    // Each refused row lacks at least one of the two conditions. A cut JSON text or an object in
    // place of the list counts as not delivered and raises no error.
    const std::vector<Cas> cas = {
        {"rien de synchronisé", std::nullopt, std::nullopt, false},
        {"liste vide", QString(), QStringLiteral("ok"), false},
        {"texte illisible", QStringLiteral("[\"stock_magasins\""), QStringLiteral("ok"), false},
        {"pas une liste", QStringLiteral("{\"stock_magasins\":1}"), QStringLiteral("ok"), false},
        {"non livré à cet utilisateur", QStringLiteral("[\"produits\"]"), QStringLiteral("ok"), false},
        {"historique en cours", QStringLiteral("[\"stock_magasins\"]"), QString(), false},
        {"livré et chargé", QStringLiteral("[\"produits\",\"stock_magasins\"]"), QStringLiteral("ok"), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The rows share one database, so both states are cleared first; otherwise a row that sets
        // none would read those of the row before.
        base.effacerEtats(QStringLiteral("tables_pull"));
        base.effacerEtats(QStringLiteral("historique."));
        if (c.tables)
            base.ecrireEtat(QStringLiteral("tables_pull"), *c.tables);
        if (c.historique)
            base.ecrireEtat(QStringLiteral("historique.stock_magasins"), *c.historique);
        EXPECT_EQ(gestion().stockParMagasinDisponible(), c.disponible);
        // The absence of a value says that the stock is unknown, which is not the same as zero. In
        // the last row a value comes back even though no product p-1 exists.
        EXPECT_EQ(gestion().disponiblesA(std::nullopt, {QStringLiteral("p-1")}).has_value(), c.disponible);
    }
}

TEST_F(TransfertsLocaux, leStockCentralEstCeQueLesMagasinsNeTiennentPas)
{
    // Without these marks disponiblesA() would return no value, whatever lines are inserted below.
    stockParMagasinCharge();
    produit("p-riz", "Riz", 10000);
    enMagasin("p-riz", "m-1", 3000);
    enMagasin("p-riz", "m-2", 2500);
    produit("p-sel", "Sel", 1000);
    enMagasin("p-sel", "m-1", 1500);
    produit("p-eau", "Eau", 2000);

    // Central stock is the product's total less what the stores hold: 10000 - 3000 - 2500 = 4500
    // for the rice. The salt would give 1000 - 1500 = -500 and is brought up to 0. The water has
    // no store line, so all 2000 stay central.
    const auto disponibles
        = gestion().disponiblesA(std::nullopt, {QStringLiteral("p-riz"), QStringLiteral("p-sel"),
                                                QStringLiteral("p-eau"), QStringLiteral("p-inconnu")});

    ASSERT_TRUE(disponibles);
    // The stores hold more salt than the whole stock: none left centrally.
    // A product the catalogue does not know gets nothing.
    EXPECT_EQ(*disponibles, (QHash<QString, qint64>{{QStringLiteral("p-riz"), 4500},
                                                    {QStringLiteral("p-sel"), 0},
                                                    {QStringLiteral("p-eau"), 2000}}));
}

TEST_F(TransfertsLocaux, unMagasinDisposeDeSesSeulesLignes)
{
    stockParMagasinCharge();
    produit("p-riz", "Riz", 10000);
    enMagasin("p-riz", "m-1", 3000);
    enMagasin("p-riz", "m-1", -500);
    enMagasin("p-riz", "m-2", 2500);

    const auto disponibles
        = gestion().disponiblesA(QStringLiteral("m-1"), {QStringLiteral("p-riz"), QStringLiteral("p-inconnu")});

    // The lines of one store add up, negative ones included: 3000 - 500 = 2500, and the 2500 of
    // m-2 play no part. An unknown product gets 0 here, while for the central stock it is left out
    // of the result.
    ASSERT_TRUE(disponibles);
    EXPECT_EQ(*disponibles,
              (QHash<QString, qint64>{{QStringLiteral("p-riz"), 2500}, {QStringLiteral("p-inconnu"), 0}}));
}

TEST_F(TransfertsLocaux, laRechercheTrouveLeLibelleOuLeCodeBarreEntierParmiLesActifs)
{
    produit("p-1", "Riz parfumé 5 kg", 20000, {.codebarre = QStringLiteral("6191234500085")});
    produit("p-2", "Eau minérale", 48000, {.codebarre = QStringLiteral("6191234500016")});
    produit("p-3", "Riz brisé", 8000, {.statut = QStringLiteral("in")});

    const auto libelles = [&](const char *texte) {
        QStringList trouves;
        for (const ChoixProduit &choix : gestion().produitsLocaux(QString::fromUtf8(texte)))
            trouves.append(choix.libelle);
        return trouves;
    };
    // "Riz brisé" matches too but has the status "in", so it is not offered.
    EXPECT_EQ(libelles("Riz"), QStringList({QStringLiteral("Riz parfumé 5 kg")}));
    // The spaces around the code are dropped before it is compared.
    EXPECT_EQ(libelles(" 6191234500016 "), QStringList({QStringLiteral("Eau minérale")}));
    // A piece of a barcode is no barcode.
    EXPECT_TRUE(libelles("619123").isEmpty());
    EXPECT_EQ(gestion().produitsLocaux(QStringLiteral("Eau")),
              std::vector<ChoixProduit>({{QStringLiteral("Eau minérale"), 48000, QStringLiteral("p-2")}}));
}

TEST_F(TransfertsLocaux, uneRechercheBlancheDonneLesTrentePremiersParLibelle)
{
    // Inserted from 40 down to 1, so that the order of insertion cannot pass for a sort. The label
    // is padded to two digits because it is sorted as text: without that, "Produit 10" would come
    // before "Produit 2".
    for (int i = 40; i >= 1; --i)
        produit(QStringLiteral("p-%1").arg(i).toUtf8().constData(),
                QStringLiteral("Produit %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), 0);

    const auto choix = gestion().produitsLocaux(QStringLiteral(" "));

    // A text of spaces counts as no filter at all; the limit then cuts the last ten of the forty.
    ASSERT_EQ(choix.size(), 30u);
    EXPECT_EQ(choix.front().libelle, QStringLiteral("Produit 01"));
    EXPECT_EQ(choix.back().libelle, QStringLiteral("Produit 30"));
}

TEST_F(TransfertsLocaux, seulsLesMagasinsActifsSontProposesParNom)
{
    // "Zone 4" goes in before "Plateau", so the expected order can come neither from the insertion
    // nor from chance, but from the sort by name.
    magasin("m-2", "Zone 4");
    magasin("m-1", "Plateau");
    magasin("m-3", "Ancien dépôt", "inactif");

    EXPECT_EQ(gestion().magasinsLocaux(), std::vector<ChoixMagasin>({{QStringLiteral("Plateau"), QStringLiteral("m-1")},
                                                                     {QStringLiteral("Zone 4"), QStringLiteral("m-2")}}));
}
