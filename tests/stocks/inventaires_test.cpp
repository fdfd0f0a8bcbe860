/*
 * Checks stock inventories from creation to validation or deletion, and the shortcut that counts a
 * single product in one go. Creating an inventory freezes the shown stock of each product of a
 * family into lines, counting fills the lines with quantities and gaps, and validating copies the
 * counts to the products and sums the lines. The operations queue an undo, which the tests run
 * through RestaurationAnnulation to play a refusal by the server. The rounding of gaps and values
 * is tested apart, on the static ecartsLigne.
 */
#include "tests/stocks/banc_stocks.h"

#include "data/restauration_annulation.h"
#include "domain/monnaie_exception.h"
#include "gestion/droits.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// A family "Épicerie" of three products, the second inactive, and a product
// of another family; every inventory right granted.
class Inventaires : public BancStocks
{
public:
    Inventaires()
    {
        accorder({droits::inventaire_create, droits::inventaire_ajuster, droits::inventaire_valider,
                  droits::inventaire_supprimer});
        base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(QStringLiteral("fam-1"),
                                                                              QStringLiteral("Épicerie")));
        base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(QStringLiteral("fam-vide"),
                                                                              QStringLiteral("Vide")));
        // Inserted as p-3, p-1, p-2, so that table order and alphabetical order differ and a test
        // can tell which one the lines follow. Costs are in ten-thousandths: 12'500'000 is 1250 a
        // unit, and 5000 is one half.
        produitDe("p-3", "fam-1", 10000, 12'500'000);
        produitDe("p-1", "fam-1", 4000, 5000, QStringLiteral("in"));
        produitDe("p-2", "fam-1", 0, 0);
        // Belongs to a family outside the inventories, so its stock must stay at 7000 throughout.
        produitDe("p-autre", "fam-2", 7000, 10000);
    }
    // Uses the key as the name too, so a product needs no other label.
    void produitDe(const char *uuid, const char *famille, qint64 stockMilli, qint64 cmupDix,
                   const QString &statut = QStringLiteral("ac"))
    {
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(uuid),
                                                     {.familleUuid = QString::fromUtf8(famille),
                                                      .cmupDix = cmupDix,
                                                      .stockMilli = stockMilli,
                                                      .statut = statut}));
    }
    // Without a designation the service makes one from the name of the family.
    QString creer(const std::optional<QString> &designation = std::nullopt)
    {
        return service.creerInventaire(QStringLiteral("2026-03-29"), designation, QStringLiteral("fam-1"));
    }
    std::optional<InventaireLocal> inventaire(const QString &uuid) { return base.inventairesLocaux().trouver(uuid); }
    // The lines by product: [book, counted or null, gain, loss, value].
    Json lignes(const QString &inventaireUuid)
    {
        // An ordered object keeps the rows as they were read, so comparing it with a literal also
        // checks the order of the lines.
        Json resultat = Json::object();
        const auto &details = base.inventaireDetailsLocaux();
        for (const InventaireDetailLocal &l :
             base.selectionner(details, {.condition = details.inventaireUuid().egal(inventaireUuid)})) {
            // Null means not yet counted, which must stay distinct from a count of 0.
            const Json compte = l.quantiteInventaireMilli() ? Json(*l.quantiteInventaireMilli()) : Json();
            resultat[l.produitUuid().toStdString()] = {l.quantiteStockMilli(), compte, l.ecartPositifMineur(),
                                                       l.ecartNegatifMineur(), l.montantMineur()};
        }
        return resultat;
    }
    // Takes the first match without a check: the product must have a line in that inventory.
    QString ligneDe(const QString &inventaireUuid, const char *produitUuid)
    {
        const auto &details = base.inventaireDetailsLocaux();
        return base
            .selectionner(details, {.condition = details.inventaireUuid().egal(inventaireUuid)
                                                 && details.produitUuid().egal(QString::fromUtf8(produitUuid))})
            .front()
            .uuid();
    }
    qint64 stock(const char *uuid) { return base.produitsLocaux().trouver(QString::fromUtf8(uuid))->stockMilli(); }
    // Writes the status straight to the table, past the service, to reach states such as "annule"
    // that the calls in these tests do not produce.
    void statut(const QString &uuid, const char *valeur)
    {
        base.mettreAJour(base.inventairesLocaux(), InventairesLocauxCompanion{.statut = QString::fromUtf8(valeur)},
                         base.inventairesLocaux().uuid().egal(uuid));
    }
    // Every row an inventory operation may write.
    Json etat()
    {
        Json tout = Json::array();
        for (const InventaireLocal &i : base.selectionner(base.inventairesLocaux()))
            tout.push_back(i.toJson());
        for (const InventaireDetailLocal &l : base.selectionner(base.inventaireDetailsLocaux()))
            tout.push_back(l.toJson());
        for (const ProduitLocal &p : produits())
            tout.push_back(p.toJson());
        // The number of operations is enough here, since a refused call must add none.
        tout.push_back(operations().size());
        return tout;
    }
    static Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
};

} // namespace

// The gap is rounded half away from zero, the counted value half up; both
// from 64-bit products that are refused rather than wrapped.
TEST(EcartsLigne, lesDeuxArrondisDeLaValeurDUneLigne)
{
    struct Cas
    {
        const char *nom;
        // Same order as the arguments of ecartsLigne: cost in ten-thousandths, then counted and
        // book quantities in thousandths.
        qint64 cmupDix, compte, stock;
        StocksService::EcartsLigne attendu;
    };
    // Cost times quantity is divided by ten million. First case: 12'500'000 x 8500 gives 10625,
    // and the gap of -1500 gives -1875. At a cost of one half, 3 units are worth 1.5, rounded to
    // 2, and a gap of one unit, 0.5, becomes 1 or -1 according to its sign. At 4999 the same gap
    // is 0.4999 and falls to 0. Against a negative stock, a count of 0 is a gain: 0 - (-3) is 3
    // units.
    const Cas cas[] = {
        {"perte d'une unité et demie à 1 250", 12'500'000, 8500, 10000, {.montant = 10625, .negatif = -1875}},
        {"demi-unité de perte, valeur 1,5 arrondie vers le haut", 5000, 3000, 4000, {.montant = 2, .negatif = -1}},
        {"demi-unité de gain arrondie loin de zéro", 5000, 5000, 4000, {.montant = 3, .positif = 1}},
        {"sous la demi-unité : rien", 4999, 5000, 4000, {.montant = 2}},
        {"compté égal au stock", 12'500'000, 10000, 10000, {.montant = 12500}},
        {"compté à zéro sur un stock négatif", 10000, 0, -3000, {.positif = 3}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto valeurs = StocksService::ecartsLigne(c.cmupDix, c.compte, c.stock);
        EXPECT_EQ(valeurs.montant, c.attendu.montant);
        EXPECT_EQ(valeurs.negatif, c.attendu.negatif);
        EXPECT_EQ(valeurs.positif, c.attendu.positif);
    }
    // The largest 64-bit value over 1000, times 2000, is about twice what 64 bits hold, so the
    // product must throw.
    EXPECT_THROW(StocksService::ecartsLigne(std::numeric_limits<qint64>::max() / 1000, 2000, 0), MonnaieException);
}

TEST_F(Inventaires, creerFigeLeStockAfficheDeChaqueProduitDeLaFamilleDansLOrdreDeLaTable)
{
    // Opens a gap between the stored stock, still 10000, and the stock shown, 8500. The line must
    // freeze the second.
    sortie(QStringLiteral("p-3"), 1500);
    // A designation of blanks counts as none and gives way to the family's name.
    const QString uuid = creer(QStringLiteral("   "));
    EXPECT_EQ(uuid, QStringLiteral("u-1"));

    const auto cree = inventaire(uuid);
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->designation(), QStringLiteral("Inventaire Épicerie"));
    EXPECT_EQ(cree->statut(), QStringLiteral("encours"));
    EXPECT_FALSE(cree->numero());
    // The inactive product has its line; the other family's has none.
    EXPECT_EQ(lignes(uuid), Json::parse(R"({"p-3": [8500, null, 0, 0, 0], "p-1": [4000, null, 0, 0, 0],
                                            "p-2": [0, null, 0, 0, 0]})"));

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("inventaire.creer"));
    // The lines travel with their uuid and product but without the frozen stock. The uuids are
    // drawn for the inventory first, then for the lines in table order.
    EXPECT_EQ(payload(ops[0]).dump(),
              Json({{"uuid", "u-1"},
                    {"designation", "Inventaire Épicerie"},
                    {"date_inventaire", "2026-03-29"},
                    {"famille_uuid", "fam-1"},
                    {"lignes", Json::array({{{"uuid", "u-2"}, {"produit_uuid", "p-3"}},
                                            {{"uuid", "u-3"}, {"produit_uuid", "p-1"}},
                                            {{"uuid", "u-4"}, {"produit_uuid", "p-2"}}})}})
                  .dump());

    // A refusal from the server takes the inventory and its lines away.
    RestaurationAnnulation(base).restaurer(*ops[0].annulation());
    // The undo must cover both tables, or lines would remain without their inventory.
    EXPECT_TRUE(base.selectionner(base.inventairesLocaux()).empty());
    EXPECT_TRUE(base.selectionner(base.inventaireDetailsLocaux()).empty());
}

// One case for each refusal, with the missing right tested last because it needs the rights
// replaced.
TEST_F(Inventaires, creerRefuseSansRienEcrire)
{
    const auto avant = etat();
    struct Cas
    {
        const char *date;
        std::optional<QString> famille;
        const char *code;
    };
    // The last case gives a date with a time and is refused for its empty family, not for its
    // date: such a text passes as a date. No family at all gives perimetre_requis, while an
    // unknown one gives famille_inconnue.
    const Cas cas[] = {
        {"29/03/2026", QStringLiteral("fam-1"), "date_invalide"},
        {"2026-03-29", std::nullopt, "perimetre_requis"},
        {"2026-03-29", QStringLiteral("fam-9"), "famille_inconnue"},
        {"2026-03-29T08:30:00", QStringLiteral("fam-vide"), "aucun_produit"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_THAT([&] { service.creerInventaire(QString::fromUtf8(c.date), std::nullopt, c.famille); },
                    LeveCode(c.code));
    }
    // The right to validate does not allow creating. Rights are not part of etat(), so replacing
    // them does not disturb the final comparison.
    base.supprimerTout(base.droitsLocaux());
    accorder({droits::inventaire_valider});
    EXPECT_THAT([&] { creer(); }, LeveCode("droit_insuffisant"));
    EXPECT_EQ(etat(), avant);
}

TEST_F(Inventaires, compterCalculeLesEcartsDeChaqueLigneEtRefuseLeLotEntierAuPremierDefaut)
{
    const QString uuid = creer(QStringLiteral("Comptage de mars"));
    const QString l3 = ligneDe(uuid, "p-3");
    const QString l1 = ligneDe(uuid, "p-1");
    service.compterInventaire(uuid, {{l3, 8500}, {l1, 3000}});
    // p-3 lost 1.5 units at 1250, hence -1875 and a value of 10625. p-1 lost one unit at one half:
    // -0.5 goes to -1, and the remaining 1.5 to 2. p-2 was not in the batch and stays null.
    EXPECT_EQ(lignes(uuid), Json::parse(R"({"p-3": [10000, 8500, 0, -1875, 10625], "p-1": [4000, 3000, 0, -1, 2],
                                            "p-2": [0, null, 0, 0, 0]})"));
    auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    // Quantities go out as decimal numbers, so 3000 thousandths is written 3.0 and not 3; the
    // comparison of texts depends on it.
    EXPECT_EQ(payload(ops[1]).dump(),
              Json({{"uuid", uuid.toStdString()},
                    {"lignes", Json::array({{{"uuid", l3.toStdString()}, {"quantite_inventaire", 8.5}},
                                            {{"uuid", l1.toStdString()}, {"quantite_inventaire", 3.0}}})}})
                  .dump());
    // A count counted again restores the former count when refused.
    service.compterInventaire(uuid, {{l3, 0}});
    RestaurationAnnulation(base).restaurer(*operations().back().annulation());
    // Back to the count of 8500 and not to null: the undo holds the line as it was just before
    // this count.
    EXPECT_EQ(lignes(uuid)["p-3"], Json::parse("[10000, 8500, 0, -1875, 10625]"));

    const auto avant = etat();
    // The valid line comes first on purpose. If lines were written one by one, l3 would hold 1000
    // when the second is refused, and the state compared below would differ.
    EXPECT_THAT([&] { service.compterInventaire(uuid, {{l3, 1000}, {l1, -1}}); },
                LeveCode("quantite_negative"));
    EXPECT_THAT([&] { service.compterInventaire(uuid, {{l3, 1000}, {QStringLiteral("ailleurs"), 1}}); },
                LeveCode("ligne_inconnue"));
    EXPECT_THAT([&] { service.compterInventaire(QStringLiteral("inv-9"), {{l3, 1}}); },
                LeveCode("introuvable"));
    // An empty batch is not an error: it returns without writing or queuing anything.
    service.compterInventaire(uuid, {});
    EXPECT_EQ(etat(), avant);

    // Counting is refused for a cancelled inventory with the same code as for a validated one,
    // whereas validation accepts "annule" in a later test.
    for (const char *autre : {"valide", "annule"}) {
        SCOPED_TRACE(autre);
        statut(uuid, autre);
        EXPECT_THAT([&] { service.compterInventaire(uuid, {{l3, 1}}); },
                    LeveCode("inventaire_deja_valide"));
    }
}

// Keys travel to the bulk statements inside a JSON text: whatever they hold,
// each line keeps its own and is counted by it.
TEST_F(Inventaires, lesClesQueLeJsonEchappeArriventTellesQuellesDansLesLignes)
{
    // Quotes, backslashes, control characters, a character beyond 16 bits and JSON punctuation:
    // each breaks a text that is badly escaped or badly split.
    const QStringList cles = {QStringLiteral("l-\"guillemet\""), QStringLiteral("l-\\oblique\\n"),
                              QStringLiteral("l-\n\t\x01\x1f"), QStringLiteral("l-é€😀«»"),
                              QStringLiteral("l-[1,2]{}:,")};
    base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(QStringLiteral("fam-cles"),
                                                                          QStringLiteral("Clés")));
    // The UTF-8 temporary lives until the call ends, which is long enough for produitDe to copy
    // it. No key holds a zero character, which would cut it short.
    for (const QString &cle : cles)
        produitDe(("p" + cle).toUtf8().constData(), "fam-cles", 1000, 10000);
    // Fixes the uuids in the order the service draws them: the inventory, then one for each line.
    // The line of product "p" + key thus gets that same key, and a swap would show.
    uuidsPrevus = {QStringLiteral("inv-cles")};
    for (const QString &cle : cles)
        uuidsPrevus.push_back(cle);
    const QString uuid = service.creerInventaire(QStringLiteral("2026-03-29"), std::nullopt, QStringLiteral("fam-cles"));

    StocksService::Comptage comptage;
    // Each line gets its own quantity, 2000, 2001 and so on, so a count that lands on the wrong
    // line is seen.
    for (qsizetype i = 0; i < cles.size(); ++i)
        comptage.push_back({cles[i], 2000 + i});
    service.compterInventaire(uuid, comptage);
    const auto &details = base.inventaireDetailsLocaux();
    const auto lues = base.selectionner(details, {.condition = details.inventaireUuid().egal(uuid)});
    ASSERT_EQ(lues.size(), size_t(cles.size()));
    for (qsizetype i = 0; i < cles.size(); ++i) {
        SCOPED_TRACE(cles[i].toStdString());
        EXPECT_EQ(lues[i].uuid(), cles[i]);
        EXPECT_EQ(lues[i].produitUuid(), QLatin1Char('p') + cles[i]);
        EXPECT_EQ(lues[i].quantiteStockMilli(), 1000);
        EXPECT_EQ(lues[i].quantiteInventaireMilli(), 2000 + i);
        // The cost is 1 a unit and the gap runs from 1.000 to 1.004 units, which rounds to 1 for
        // each line.
        EXPECT_EQ(lues[i].ecartPositifMineur(), 1);
    }
}

// Validation needs at least one counted line, and leaves the stock of uncounted products alone.
TEST_F(Inventaires, validerNEcritQueLeStockDesProduitsComptesEtSommeLeursLignes)
{
    const QString uuid = creer();
    EXPECT_THAT([&] { service.validerInventaire(uuid); },
                LeveCode("aucune_quantite"));
    // p-3 is counted below its stock and p-1 above, so the totals have both a loss and a gain to
    // sum.
    service.compterInventaire(uuid, {{ligneDe(uuid, "p-3"), 8500}, {ligneDe(uuid, "p-1"), 5000}});
    // A status the client does not know may still be validated.
    statut(uuid, "annule");
    service.validerInventaire(uuid);

    EXPECT_EQ(stock("p-3"), 8500);
    EXPECT_EQ(stock("p-1"), 5000);
    EXPECT_EQ(stock("p-2"), 0);
    EXPECT_EQ(stock("p-autre"), 7000);
    const auto valide = inventaire(uuid);
    EXPECT_EQ(valide->statut(), QStringLiteral("valide"));
    // Sums of the rounded lines: p-3 is worth 10625, and p-1 is 5 units at one half, 2.5 rounded
    // to 3. Gains and losses are kept apart, 1 and -1875, and are not offset against each other.
    EXPECT_EQ(valide->valeurStockMineur(), 10625 + 3);
    EXPECT_EQ(valide->valeurEcartPositifMineur(), 1);
    EXPECT_EQ(valide->valeurEcartNegatifMineur(), -1875);
    EXPECT_EQ(payload(operations().back()).dump(), Json({{"uuid", uuid.toStdString()}}).dump());

    // Once validated, an inventory can be neither validated again nor deleted, and each attempt
    // has its own code.
    EXPECT_THAT([&] { service.validerInventaire(uuid); },
                LeveCode("inventaire_deja_valide"));
    EXPECT_THAT([&] { service.supprimerInventaire(uuid); },
                LeveCode("inventaire_valide"));

    // Refused by the server: the products' stock and the inventory come back.
    RestaurationAnnulation(base).restaurer(*operations().back().annulation());
    // The undo gives back the status found before the validation, "annule" here, and not
    // "encours".
    EXPECT_EQ(stock("p-3"), 10000);
    EXPECT_EQ(stock("p-1"), 4000);
    EXPECT_EQ(inventaire(uuid)->statut(), QStringLiteral("annule"));
}

TEST_F(Inventaires, supprimerEmporteLesLignesEtChaqueOperationExigeSonDroit)
{
    const QString uuid = creer();
    service.supprimerInventaire(uuid);
    EXPECT_FALSE(inventaire(uuid));
    EXPECT_TRUE(base.selectionner(base.inventaireDetailsLocaux()).empty());
    // The undo of a deletion writes the inventory and its three lines back under the same keys,
    // which the rest of the test uses.
    RestaurationAnnulation(base).restaurer(*operations().back().annulation());
    EXPECT_EQ(lignes(uuid).size(), 3u);

    struct Cas
    {
        const char *nom;
        // The right held during the call, not the one required: each case holds a neighbouring
        // right that must not be enough.
        QString droit;
        std::function<void()> appel;
    };
    const QString ligne = ligneDe(uuid, "p-3");
    const Cas cas[] = {
        {"compter", droits::inventaire_valider, [&] { service.compterInventaire(uuid, {{ligne, 1}}); }},
        {"valider", droits::inventaire_create, [&] { service.validerInventaire(uuid); }},
        {"supprimer", droits::inventaire_create, [&] { service.supprimerInventaire(uuid); }},
        {"un produit", droits::inventaire_create, [&] { service.inventorierProduit(QStringLiteral("p-3"), 1); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.droitsLocaux());
        accorder({c.droit});
        // Read anew for each case, after the rights are replaced and just before the refused call.
        const auto avant = etat();
        EXPECT_THAT(c.appel, LeveCode("droit_insuffisant"));
        EXPECT_EQ(etat(), avant);
    }
}

TEST_F(Inventaires, unSeulProduitPrendLeStockAfficheCommeTheoriqueEtEcritLeStockAussitot)
{
    base.supprimerTout(base.droitsLocaux());
    // This right alone is enough for the one-product shortcut, without any of the inventory
    // rights.
    accorder({droits::stocks_ajuster});
    // The shown stock falls to 8000 while the stored one stays at 10000.
    sortie(QStringLiteral("p-3"), 2000);
    const QString uuid = service.inventorierProduit(QStringLiteral("p-3"), 9500);

    EXPECT_EQ(stock("p-3"), 9500);
    const auto cree = inventaire(uuid);
    // Born already validated, with a product in place of a family. Counting 9500 against 8000
    // gains 1.5 units at 1250, which is 1875, and 9.5 units are worth 11875.
    EXPECT_EQ(cree->toJson().dump(), Json({{"uuid", "u-1"},
                                           {"numero", nullptr},
                                           {"dateInventaire", "2026-03-29"},
                                           {"designation", "Inventaire par produit"},
                                           {"familleUuid", nullptr},
                                           {"produitUuid", "p-3"},
                                           {"statut", "valide"},
                                           {"valeurStockMineur", 11875},
                                           {"valeurEcartPositifMineur", 1875},
                                           {"valeurEcartNegatifMineur", 0}})
                                         .dump());
    EXPECT_EQ(lignes(uuid), Json::parse(R"({"p-3": [8000, 9500, 1875, 0, 11875]})"));
    EXPECT_EQ(base.inventaireDetailsLocaux().trouver(QStringLiteral("u-2"))->commentaire(),
              QStringLiteral("Inventaire par produit"));
    EXPECT_EQ(payload(operations().back()).dump(),
              Json({{"uuid", "u-1"}, {"ligne_uuid", "u-2"}, {"produit_uuid", "p-3"}, {"quantite_comptee", 9.5}}).dump());

    RestaurationAnnulation(base).restaurer(*operations().back().annulation());
    // Returns to the stored 10000, not to the 8000 shown: the undo restores the row itself.
    EXPECT_EQ(stock("p-3"), 10000);
    EXPECT_FALSE(inventaire(uuid));

    const auto avant = etat();
    EXPECT_THAT([&] { service.inventorierProduit(QStringLiteral("p-9"), 1); },
                LeveCode("produit_inconnu"));
    EXPECT_THAT([&] { service.inventorierProduit(QStringLiteral("p-3"), -1); },
                LeveCode("quantite_negative"));
    EXPECT_EQ(etat(), avant);
    // Zero is a valid count, unlike -1 above, and empties the stock.
    service.inventorierProduit(QStringLiteral("p-3"), 0);
    EXPECT_EQ(stock("p-3"), 0);
}
