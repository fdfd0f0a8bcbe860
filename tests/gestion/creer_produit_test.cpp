/*
 * Checks the creation of a product: which refusal wins, what is queued for the server and what row
 * is stored. Tests start from the valid record given by sucre() and alter only the fields they are
 * about. The record and the row count money in minor units and quantities in thousandths, while
 * the payload carries decimals, so both forms are compared. Several tests create products in a
 * loop and must keep barcodes and queued operations of one pass from disturbing the next.
 */
#include "tests/gestion/banc_produits.h"

#include "gestion/droits.h"

namespace {

using Saisie = ProduitSaisie;

// Accepted as it stands. Its barcode ends in 28, unlike the 6130000000011 that the bench already
// gives to another product. The price 1999 means 19.99 in euros but 1999 in CFA francs.
Saisie sucre()
{
    return {.libelle = QStringLiteral("Sucre en morceaux"),
            .codebarre = QStringLiteral("6130000000028"),
            .unite = QStringLiteral("boite"),
            .tvaCode = QStringLiteral("TVA18"),
            .prixAchatMineur = 1180,
            .prixAchatHtMineur = 1000,
            .prixVenteMineur = 1999};
}

struct Refus
{
    const char *nom;
    // Spoils a fresh copy of sucre(), so faults do not pile up from case to case.
    std::function<void(Saisie &)> saisie;
    const char *code;
    const char *message;
    // Alters the bench rather than the record, for example its rights or products. Empty when the
    // usual state will do.
    std::function<void(BancProduits &)> preparer = {};
};

const char *const droitInsuffisant = "Vous n'avez pas le droit d'effectuer cette action.";

} // namespace

using CreerProduit = ProduitsEssai;

TEST_F(CreerProduit, chaqueRefusDonneSonCodeEtSonMessageDansLOrdreSansRienEcrire)
{
    // Rows with two faults fix the order of the checks: rights, label, prices, barcode, VAT, type,
    // then initial stock. Each such row pairs a fault with one that is checked later, and only the
    // first may be reported. A new check needs its own pair here.
    const Refus cas[] = {
        {"sans aucun droit", [](Saisie &) {}, "droit_insuffisant", droitInsuffisant,
         [](BancProduits &banc) { banc.retirerDroits(); }},
        // The rights come before every check of the record.
        {"le droit de modifier ne suffit pas", [](Saisie &s) { s.libelle = QString(); }, "droit_insuffisant",
         droitInsuffisant,
         [](BancProduits &banc) {
             // Leaves the right to edit as the only one, which shows that it does not cover
             // creation.
             banc.retirerDroits();
             banc.accorder({droits::products_edit});
         }},
        {"libelle vide", [](Saisie &s) { s.libelle = QString(); }, "libelle_requis", "Le libelle est obligatoire."},
        {"libelle de blancs avant un prix negatif",
         [](Saisie &s) {
             s.libelle = QStringLiteral(" \t ");
             s.prixVenteMineur = -1;
         },
         "libelle_requis", "Le libelle est obligatoire."},
        {"prix d'achat negatif", [](Saisie &s) { s.prixAchatMineur = -1; }, "prix_invalide",
         "Un prix ne peut pas être négatif."},
        {"prix de vente negatif avant un code-barres pris",
         [](Saisie &s) {
             s.prixVenteMineur = -5;
             s.codebarre = QStringLiteral("6130000000011");
         },
         "prix_invalide", "Un prix ne peut pas être négatif."},
        {"code-barres d'un autre produit, blancs autour",
         [](Saisie &s) { s.codebarre = QStringLiteral("  6130000000011 "); }, "codebarre_deja_utilise",
         "Ce code-barres est déjà utilisé par un autre produit."},
        {"code-barres d'un produit inactif avant une TVA inconnue",
         [](Saisie &s) {
             s.codebarre = QStringLiteral("999");
             s.tvaCode = QStringLiteral("TVA20");
         },
         "codebarre_deja_utilise", "Ce code-barres est déjà utilisé par un autre produit.",
         [](BancProduits &banc) {
             // An inactive product still holds its barcode, so 999 counts as taken.
             banc.ajouterProduit(QStringLiteral("p-inactif"), QStringLiteral("Ancien"),
                                                              {.codebarre = QStringLiteral("999"),
                                                               .statut = QStringLiteral("in")});
         }},
        {"TVA inconnue avant un type invalide",
         [](Saisie &s) {
             // The case of the letters matters: "tva18" is unknown although "TVA18" exists.
             s.tvaCode = QStringLiteral("tva18");
             s.typeProduit = QStringLiteral("Service");
         },
         "tva_inconnue", "Taux de TVA inconnu."},
        {"type mal ecrit avant un stock negatif",
         [](Saisie &s) {
             // Types are exact as well: "simple" is refused where "Simple" is accepted.
             s.typeProduit = QStringLiteral("simple");
             s.stockInitialMilli = -1;
         },
         "type_produit_invalide", "Type de produit invalide."},
        {"stock initial negatif", [](Saisie &s) { s.stockInitialMilli = -1000; }, "quantite_invalide",
         "Le stock initial ne peut pas être négatif."},
    };
    for (const Refus &refu : cas) {
        SCOPED_TRACE(refu.nom);
        remettre();
        // An empty std::function tests as false, and calling it would throw.
        if (refu.preparer)
            refu.preparer(*this);
        // Read after the preparation, which may itself have added a product.
        const auto avant = produits();
        Saisie saisie = sucre();
        refu.saisie(saisie);

        // refus() turns the exception into a pair of code and message, so one comparison covers
        // both.
        EXPECT_EQ(refus([&] { gestionProduits.creerProduit(saisie); }),
                  std::pair(QString::fromUtf8(refu.code), QString::fromUtf8(refu.message)));
        EXPECT_EQ(produits(), avant);
        EXPECT_TRUE(operations().empty());
    }
}

TEST_F(CreerProduit, envoieLesPrixEnDecimalesDuServeurDansLOrdreDesCles)
{
    struct Cas
    {
        const char *nom;
        const DeviseLocale &devise;
        std::string attendu;
    };
    // The uuids end in 1 and 3 because each creation draws two, one for the product and one for
    // its operation. In euros 1180 is sent as 11.8 and 1000 as 10.0; in francs 1180 is sent as
    // 1180.0, so a price keeps its decimal form even when it is whole.
    const Cas cas[] = {
        {"euro, deux decimales", eur,
         R"({"uuid":"00000000-0000-4000-8000-000000000001","libelle":"Sucre en morceaux","codebarre":"6130000000028",)"
         R"("famille_uuid":null,"unite":"boite","tva_code":"TVA18","prixachatttc":11.8,"prixachatht":10.0,)"
         R"("prixdeventettc":19.99,"type_produit":"Simple","gestion_stock":true})"},
        {"franc CFA, sans decimales", xof,
         R"({"uuid":"00000000-0000-4000-8000-000000000003","libelle":"Sucre en morceaux","codebarre":"6130000000028",)"
         R"("famille_uuid":null,"unite":"boite","tva_code":"TVA18","prixachatttc":1180.0,"prixachatht":1000.0,)"
         R"("prixdeventettc":1999.0,"type_produit":"Simple","gestion_stock":true})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        compterEn(c.devise);
        // Leaves the coming operation alone in the queue, as the assertions expect exactly one.
        base.supprimerTout(base.outboxOps());
        const QString uuid = gestionProduits.creerProduit(sucre());
        // Frees the barcode: the second pass creates the same product and would otherwise be
        // refused for a barcode already used.
        base.supprimer(base.produitsLocaux(), base.produitsLocaux().uuid().egal(uuid));

        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops.front().type(), QStringLiteral("produit.creer"));
        EXPECT_EQ(ops.front().payload().toStdString(), c.attendu);
    }
}

TEST_F(CreerProduit, lesClesFacultativesNArriventQueDonnees)
{
    struct Cas
    {
        const char *nom;
        std::function<void(Saisie &)> saisie;
        // The payload's keys after "gestion_stock".
        Json suite;
        // What the local row must hold, still in thousandths; 0 when no initial stock is given.
        qint64 stockMilli;
    };
    // 1500 thousandths are sent as 1.5 and 12000 as 12.0. The case that sets everything fills in
    // the stock first, yet the payload must put the category first, then the threshold, then the
    // quantity.
    const Cas cas[] = {
        {"ni categorie, ni seuil, ni stock", [](Saisie &) {}, Json::object(), 0},
        {"stock de 1 500 milliemes", [](Saisie &s) { s.stockInitialMilli = 1500; }, {{"quantite_initiale", 1.5}}, 1500},
        {"tout, dans l'ordre des cles",
         [](Saisie &s) {
             s.stockInitialMilli = 12000;
             s.quantiteAlerteMilli = 2500;
             s.categorieUuid = BancProduits::categorie;
         },
         {{"categorie_uuid", categorie.toStdString()}, {"quantitealerte", 2.5}, {"quantite_initiale", 12.0}},
         12000},
        // A threshold of 0 is given: it is sent.
        {"seuil de zero", [](Saisie &s) { s.quantiteAlerteMilli = 0; }, {{"quantitealerte", 0.0}}, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.outboxOps());
        Saisie saisie = sucre();
        // The products of earlier passes stay in the table, so a shared barcode would make the
        // second creation fail.
        saisie.codebarre.reset();
        c.saisie(saisie);
        const QString uuid = gestionProduits.creerProduit(saisie);

        const Json envoye = payload(operations().front());
        Json suite = Json::object();
        bool apres = false;
        for (const auto &[cle, valeur] : envoye.items()) {
            if (apres)
                suite[cle] = valeur;
            // Set after the copy above, so gestion_stock itself is left out and only the keys
            // behind it are kept, in their order.
            apres = apres || cle == "gestion_stock";
        }
        // Comparing the dumps checks the order of the keys and also tells 12.0 from 12.
        EXPECT_EQ(suite.dump(), c.suite.dump());
        EXPECT_EQ(produit(uuid)->stockMilli(), c.stockMilli);
    }
}

TEST_F(CreerProduit, enregistreLaLigneNettoyeeSansFamilleEtUnInstantaneSansLigne)
{
    Saisie saisie = sucre();
    // Only the outer blanks go: the two spaces inside the label must survive. The tab after the
    // barcode is cut as well.
    saisie.libelle = QStringLiteral("  Sucre  en morceaux ");
    saisie.codebarre = QStringLiteral(" 6130000000028\t");
    // Given on purpose: the row and the payload must both come out with a null family.
    saisie.familleUuid = famille;
    saisie.tvaCode = QStringLiteral("TVA9");
    saisie.quantiteAlerteMilli = 3000;
    saisie.stockInitialMilli = 7500;
    saisie.typeProduit = QStringLiteral("composant");
    saisie.gestionStock = false;
    // An inactive category does not prevent the creation and is stored as given.
    saisie.categorieUuid = categorieInactive;

    const QString uuid = gestionProduits.creerProduit(saisie);

    EXPECT_EQ(uuid, QStringLiteral("00000000-0000-4000-8000-000000000001"));
    const auto stocke = produit(uuid);
    ASSERT_TRUE(stocke);
    // Compares the whole row, including what the record does not set: average cost and prepared
    // stock at 0, active status and no update date.
    EXPECT_EQ(stocke->toJson().dump(),
              Json({{"uuid", uuid.toStdString()},
                    {"codebarre", "6130000000028"},
                    {"libelle", "Sucre  en morceaux"},
                    {"familleUuid", nullptr},
                    {"unite", "boite"},
                    {"tvaCode", "TVA9"},
                    {"prixAchatMineur", 1180},
                    {"prixVenteMineur", 1999},
                    {"prixAchatHtMineur", 1000},
                    {"cmupDix", 0},
                    {"quantiteAlerteMilli", 3000},
                    {"stockMilli", 7500},
                    {"statut", "ac"},
                    {"majLe", nullptr},
                    {"categorieUuid", categorieInactive.toStdString()},
                    {"typeProduit", "composant"},
                    {"stockPrepareMilli", 0},
                    {"gestionStock", false}})
                  .dump());

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    // The number after the product's, so the product draws its uuid first.
    EXPECT_EQ(ops.front().opUuid(), QStringLiteral("00000000-0000-4000-8000-000000000002"));
    EXPECT_EQ(ops.front().creeLe(), app.maintenant);
    const Json envoye = payload(ops.front());
    EXPECT_EQ(envoye["libelle"], "Sucre  en morceaux");
    EXPECT_EQ(envoye["codebarre"], "6130000000028");
    EXPECT_EQ(envoye["famille_uuid"], nullptr);
    EXPECT_EQ(envoye["gestion_stock"], false);
    // Guards the dereference on the next check.
    ASSERT_TRUE(ops.front().annulation());
    // As the product did not exist before, the snapshot has its uuid but a null ligne.
    EXPECT_EQ(ops.front().annulation()->toStdString(),
              Json({{"table", "produits_locaux"}, {"uuid", uuid.toStdString()}, {"ligne", nullptr}}).dump());
}

TEST_F(CreerProduit, unCodeBarreDeBlancsEstNulEtNeHeurteAucunAutre)
{
    // A product already without a barcode, which would clash if two missing codes counted as
    // equal.
    ajouterProduit(QStringLiteral("p-sans-code"), QStringLiteral("Sans code"));
    // An absent code and one made of blanks must give the same result. The product of the first
    // pass stays, so the second meets one more row without a code.
    for (const std::optional<QString> &code : {std::optional<QString>(), std::optional(QStringLiteral("   "))}) {
        SCOPED_TRACE(code.value_or(QStringLiteral("<rien>")).toStdString());
        base.supprimerTout(base.outboxOps());
        Saisie saisie = sucre();
        saisie.codebarre = code;
        const QString uuid = gestionProduits.creerProduit(saisie);
        EXPECT_EQ(produit(uuid)->codebarre(), std::nullopt);
        // The key is still sent, with null, rather than left out.
        EXPECT_EQ(payload(operations().front())["codebarre"], nullptr);
    }
}
