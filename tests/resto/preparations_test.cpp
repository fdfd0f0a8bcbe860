/*
 * Drives preparation batches through the service, from creation to validation, closing,
 * cancellation and deletion. The fixture seeds one dish with two components, and its helpers call
 * the service and read the local tables back, so the tests can compare stocks, batch rows, the
 * latest queued operation and the previous rows kept to undo it. Quantities are in thousandths of
 * a unit and average costs in ten-thousandths of a minor unit, hence the factors in the expected
 * figures. Refusals pass through one helper that also checks that nothing was written. The last
 * two tests run two services against the same stock.
 */
#include "tests/resto/banc_suite.h"

#include "gestion/droits.h"
#include "tests/support/contenu_tables.h"
#include "tests/support/matchers.h"

#include <tuple>

namespace {

// These texts are the uuids of the seeded products themselves, so expected payloads and undo
// entries can spell them out.
const QString tiep = QStringLiteral("tiep");
const QString riz = QStringLiteral("riz");
const QString poisson = QStringLiteral("poisson");

// The dish "Tiep" (its composition: 250 of rice and 200 of fish per
// portion), the rice (10 kg at 1 234,5 a kilo) and the fish (5 kg at 2 000),
// every preparation right granted.
class Preparations : public BancSuite
{
public:
    // googletest builds a new fixture object for each test, so this seeding runs again before each
    // one. Inside a test that loops over cases, a case starts from what the previous one left
    // unless the loop resets it.
    Preparations()
    {
        // Cancelling a closed batch takes two rights, annuler and annuler_cloturee together, so
        // both are needed here.
        accorder({droits::resto_preparation_create, droits::resto_preparation_valider,
                  droits::resto_preparation_cloturer, droits::resto_preparation_annuler,
                  droits::resto_preparation_annuler_cloturee});
        produit(tiep, "Tiep", {.typeProduit = QStringLiteral("Plat")});
        // cmupDix is the unit price times 10 000 (1 234,5 gives 12 345 000) and stockMilli the
        // quantity times 1 000 (10 kg gives 10 000).
        produit(riz, "Riz", {.unite = QStringLiteral("kg"), .cmupDix = 12'345'000, .stockMilli = 10'000});
        produit(poisson, "Poisson", {.cmupDix = 20'000'000, .stockMilli = 5'000});
        // Thousandths of the component's unit for one portion: 250 is 0,25 kg, so 10 portions need
        // 2 500, or 2,5 kg.
        composition(tiep, riz, 250);
        composition(tiep, poisson, 200);
        // The creation test expects this name back as the batch's createurNom.
        base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa Diop"));
    }

    void produit(const QString &uuid, const char *libelle, ProduitsLocauxCompanion autres = {})
    {
        base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(uuid, QString::fromUtf8(libelle), autres));
    }
    void composition(const QString &parent, const QString &enfant, qint64 milli)
    {
        // The row's uuid joins both products, for example "tiep-riz", so it differs for each
        // parent and component pair.
        base.inserer(base.compositionsLocales(),
                     CompositionsLocalesCompanion::insert(parent + QLatin1Char('-') + enfant, parent, enfant, milli));
    }
    // The constructor adds no shop, so a test that depends on stock management has to add its own.
    // The one text given serves for both required columns.
    void magasin(const char *uuid, bool gestionStock, const char *statut = "actif")
    {
        base.inserer(base.magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(uuid),
                                                     {.statut = QString::fromUtf8(statut), .gestionStock = gestionStock}));
    }
    // A sale of portions of the dish taken from its prepared stock.
    void vendu(qint64 portions, bool confirme = false)
    {
        // Numbering gives "sortie-1", then "sortie-2", so several sales can stand in one test
        // without sharing a uuid.
        const QString uuid = QStringLiteral("sortie-%1").arg(++_sorties);
        base.inserer(base.mouvementsStockLocaux(),
                     MouvementsStockLocauxCompanion::insert(uuid, tiep, portions * 1000, QStringLiteral("v"),
                                                            QStringLiteral("op"), {.confirme = confirme, .prepare = true}));
    }

    // The components are passed explicitly rather than read from the seeded composition, which
    // lets a test repeat a product, change a quantity or name an unknown product. The defaults
    // equal the composition.
    QString creer(qint64 portions, std::vector<ComposantPreparation> composants = {{riz, 250}, {poisson, 200}})
    {
        return service.creerPreparation(tiep, portions, std::nullopt, QString(), composants);
    }
    // Validation is the last operation queued on return, so payload() and annulation() then
    // describe it and not the creation. A refusal in either call reaches the test as an exception.
    QString validee(qint64 portions, std::vector<ComposantPreparation> composants = {{riz, 250}, {poisson, 200}})
    {
        const QString uuid = creer(portions, std::move(composants));
        service.validerPreparation(uuid);
        return uuid;
    }

    // The product must still exist, since the lookup's result is dereferenced directly. The test
    // that deletes products reads only the surviving rice this way.
    qint64 stock(const QString &uuid) { return base.produitsLocaux().trouver(uuid)->stockMilli(); }
    // This is the stored figure. A sale added by vendu() is a separate movement row and leaves it
    // as it was.
    qint64 prepare() { return base.produitsLocaux().trouver(tiep)->stockPrepareMilli(); }
    PreparationLocale preparation(const QString &uuid) { return *base.preparationsLocales().trouver(uuid); }

    // The outbox is part of the text, so an operation queued by a refused call would show as a
    // difference, just like a changed stock or batch.
    std::string contenu()
    {
        return contenuTables(base, base.produitsLocaux(), base.preparationsLocales(), base.preparationDetailsLocaux(),
                             base.outboxOps());
    }
    // Returns the refusal's code and message for the caller to compare. The content check is an
    // EXPECT, so a difference is reported and the refusal is still returned. Set-up such as
    // creating a batch must happen before this call, or it would count as a write.
    std::pair<QString, QString> refusSansEcriture(const std::function<void()> &action)
    {
        const std::string avant = contenu();
        auto refus = refusDe(action);
        EXPECT_EQ(contenu(), avant);
        return refus;
    }

private:
    // Belongs to the fixture object, so the numbering starts again in each test.
    int _sorties = 0;
};

using Refus = std::pair<QString, QString>;

// Converts from UTF-8 because the messages carry accents.
Refus refus(const char *code, const char *message)
{
    return {QString::fromUtf8(code), QString::fromUtf8(message)};
}

TEST_F(Preparations, laCreationEnregistreLeLotEtSesLignesEtEnvoieLesQuantitesEnUnites)
{
    produit(QStringLiteral("huile"), "Huile", {.unite = QStringLiteral("l")});
    // Handed out in order: the batch takes the first and its lines the next ones, in the order of
    // the components.
    uuidsPrevus = {QStringLiteral("p-1"), QStringLiteral("l-1"), QStringLiteral("l-2")};
    // The spaces around the comment are there to be trimmed: both the row and the payload must
    // hold "Pour midi".
    const QString uuid = service.creerPreparation(tiep, 10, 45, QStringLiteral("  Pour midi "),
                                                  {{riz, 250}, {QStringLiteral("huile"), 1000}});
    EXPECT_EQ(uuid, QStringLiteral("p-1"));

    const PreparationLocale lot = preparation(uuid);
    // The name is built from the dish's label and the creation time, the same instant that creeLe
    // gives in ISO form.
    EXPECT_EQ(lot.designation(), QStringLiteral("Tiep - 29/03/2026 10:00"));
    EXPECT_EQ(lot.statut(), QStringLiteral("encours"));
    EXPECT_EQ(lot.quantiteAPreparer(), 10);
    EXPECT_EQ(lot.tempsMinutes(), 45);
    EXPECT_EQ(lot.commentaire(), QStringLiteral("Pour midi"));
    EXPECT_EQ(lot.createurNom(), QStringLiteral("Awa Diop"));
    EXPECT_EQ(lot.creeLe(), QStringLiteral("2026-03-29T10:00:00.000"));
    // Cost and line totals stay empty until validation computes them, which keeps "not known yet"
    // apart from a cost of 0.
    EXPECT_EQ(lot.coutTotalMineur(), std::nullopt);
    const auto lignes = service.detailPreparation(uuid)->details;
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[1].produitUuid(), QStringLiteral("huile"));
    EXPECT_EQ(lignes[1].quantiteUnitaireMilli(), 1000);
    EXPECT_EQ(lignes[1].quantiteTotaleMilli(), std::nullopt);

    EXPECT_EQ(operations().back().type(), QStringLiteral("preparation.creer"));
    // Rows hold thousandths but the payload carries units: 250 becomes 0.25 and 1000 becomes 1.0.
    // Comparing the dumped text also tells 1.0 from 1.
    EXPECT_EQ(payload().dump(), Json::parse(R"({"uuid": "p-1", "produit_uuid": "tiep", "quantite_a_preparer": 10,
        "temps_preparation_minutes": 45, "commentaire": "Pour midi", "composants": [
        {"uuid": "l-1", "produit_uuid": "riz", "quantite_unitaire": 0.25},
        {"uuid": "l-2", "produit_uuid": "huile", "quantite_unitaire": 1.0}]})")
                                    .dump());
    // A null "ligne" records that the row did not exist before, so undoing the creation means
    // removing the batch and both lines.
    EXPECT_EQ(annulation().dump(), Json::parse(R"({"multi": [
        {"table": "preparations_locales", "uuid": "p-1", "ligne": null},
        {"table": "preparation_details_locaux", "uuid": "l-1", "ligne": null},
        {"table": "preparation_details_locaux", "uuid": "l-2", "ligne": null}]})")
                                       .dump());
    // Nothing is taken from stock before validation.
    EXPECT_EQ(stock(riz), 10'000);
}

TEST_F(Preparations, laCreationRefuseChaqueSaisieInvalideEtAccepteSesBornes)
{
    // Inserted without a product type, so it exists and still cannot be prepared. It gets the same
    // refusal as a product that is absent.
    produit(QStringLiteral("simple"), "Eau");
    struct Cas
    {
        const char *nom;
        QString plat;
        qint64 portions;
        std::optional<qint64> temps;
        std::vector<ComposantPreparation> composants;
        // Empty when the input must be accepted. This is how the cases on the edge of a range are
        // told from the refused ones.
        std::optional<Refus> attendu;
    };
    const std::vector<ComposantPreparation> deux = {{riz, 250}, {poisson, 200}};
    // Portions run from 1 to 99 999, and both ends outside share one refusal although its text
    // mentions only the minimum. In the last case an unknown component precedes one with quantity
    // 0 and "composant_inconnu" wins, so the components are checked one after the other, not rule
    // by rule across the whole list.
    const std::vector<Cas> cas = {
        {"produit simple", QStringLiteral("simple"), 10, {}, deux, refus("produit_non_compose", "Ce produit n'est ni un plat ni un menu.")},
        {"produit absent", QStringLiteral("absent"), 10, {}, deux, refus("produit_non_compose", "Ce produit n'est ni un plat ni un menu.")},
        {"0 portion", tiep, 0, {}, deux, refus("portions_invalides", "La quantité à préparer doit être d'au moins 1.")},
        {"100 000 portions", tiep, 100'000, {}, deux, refus("portions_invalides", "La quantité à préparer doit être d'au moins 1.")},
        {"99 999 portions", tiep, 99'999, {}, deux, std::nullopt},
        {"sans composant", tiep, 10, {}, {}, refus("composants_requis", "Ajoutez au moins un composant.")},
        {"0 minute", tiep, 10, 0, deux, refus("temps_invalide", "Le temps de préparation doit être d'au moins 1 minute.")},
        {"1 minute", tiep, 10, 1, deux, std::nullopt},
        {"quantité nulle", tiep, 10, {}, {{riz, 0}}, refus("quantite_unitaire_invalide", "La quantité unitaire doit être d'au moins 0,001.")},
        {"un millième", tiep, 10, {}, {{riz, 1}}, std::nullopt},
        {"composant inconnu", tiep, 10, {}, {{QStringLiteral("absent"), 100}}, refus("composant_inconnu", "Composant inconnu.")},
        // The first failing component decides.
        {"quantité avant l'inconnu", tiep, 10, {}, {{QStringLiteral("absent"), 100}, {riz, 0}},
         refus("composant_inconnu", "Composant inconnu.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto creation = [&] { service.creerPreparation(c.plat, c.portions, c.temps, QString(), c.composants); };
        if (c.attendu) {
            EXPECT_EQ(refusSansEcriture(creation), *c.attendu);
        } else {
            // Accepted batches stay in the tables from one case to the next, so the count is taken
            // again each time and must grow by exactly one operation.
            const std::size_t avant = operations().size();
            EXPECT_NO_THROW(creation());
            EXPECT_EQ(operations().size(), avant + 1);
        }
    }
}

// Worked through for two components and 10 portions: rice 10 × 250 = 2 500, costing 3 086,25, and
// fish 10 × 200 = 2 000, costing 4 000. The sum 7 086,25 is rounded to 7 086, and the stocks fall
// to 7 500 and 3 000.
TEST_F(Preparations, laValidationPrendLesComposantsEtCompteLeurCout)
{
    struct Cas
    {
        const char *nom;
        qint64 portions;
        std::vector<ComposantPreparation> composants;
        qint64 stockRiz;
        qint64 stockPoisson;
        qint64 cout;
    };
    // Rice: 1 234,5 a kilo; fish: 2 000 a kilo.
    const std::vector<Cas> cas = {
        {"un composant", 10, {{riz, 250}}, 7'500, 5'000, 3'086},
        {"deux composants", 10, {{riz, 250}, {poisson, 200}}, 7'500, 3'000, 3'086 + 4'000},
        // The rice's stock exactly: nothing left, and that is enough.
        {"stock juste suffisant", 40, {{riz, 250}}, 0, 5'000, 12'345},
        // 1 gram of rice: 12 345 ten-thousandths, 1,2345 rounded to 1.
        {"un millième", 1, {{riz, 1}}, 9'999, 5'000, 1},
        // Two lines of rice take 300 + 200 per portion from one stock; the
        // cost is 3 703,5 + 2 469 + 2 000, rounded once.
        {"lignes en double", 10, {{riz, 300}, {poisson, 100}, {riz, 200}}, 5'000, 4'000, 8'173},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database, so the stocks a previous case consumed are put back before
        // the next validation.
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 10'000, .stockPrepareMilli = 0},
                         base.produitsLocaux().uuid().egal(riz));
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 5'000},
                         base.produitsLocaux().uuid().egal(poisson));
        // Earlier batches stay validated and their portions would add up here. From zero, the
        // figure after validation is this case's portions alone.
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockPrepareMilli = 0},
                         base.produitsLocaux().uuid().egal(tiep));
        const QString uuid = validee(c.portions, c.composants);
        EXPECT_EQ(stock(riz), c.stockRiz);
        EXPECT_EQ(stock(poisson), c.stockPoisson);
        EXPECT_EQ(prepare(), c.portions * 1000);
        const PreparationLocale lot = preparation(uuid);
        EXPECT_EQ(lot.statut(), QStringLiteral("validee"));
        EXPECT_EQ(lot.coutTotalMineur(), c.cout);
        // Lines come back in the order the components were given, which lets index i match both
        // lists, even when rice appears twice.
        const auto lignes = service.detailPreparation(uuid)->details;
        for (std::size_t i = 0; i < lignes.size(); ++i)
            EXPECT_EQ(lignes[i].quantiteTotaleMilli(), c.portions * c.composants[i].quantiteUnitaireMilli) << i;
    }
}

// A half rounds up: 15 000 is 1,5 and gives 2, 5 000 is 0,5 and gives 1, while 14 999 and 4 999
// round down. Each case takes 1 000 of fish, so the five use up the 5 000 in stock exactly; a
// sixth would be refused unless the stock is reset.
TEST_F(Preparations, leCoutArrondiLaSommeDesLignesAuPlusProche)
{
    // Cost in ten-thousandths of a minor unit: 1 000 × cmup ÷ 1 000 = cmup.
    const std::vector<std::tuple<qint64, qint64>> cas = {{15'000, 2}, {14'999, 1}, {5'000, 1}, {4'999, 0}, {0, 0}};
    for (const auto &[cmup, cout] : cas) {
        SCOPED_TRACE(cmup);
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.cmupDix = cmup},
                         base.produitsLocaux().uuid().egal(poisson));
        EXPECT_EQ(preparation(validee(1, {{poisson, 1000}})).coutTotalMineur(), cout);
    }
}

// Products may vanish between creation and validation. The batch is still validated: the rice is
// taken and costed, the missing fish adds neither cost nor line total, and no prepared portions
// are recorded for the missing dish.
TEST_F(Preparations, unComposantDisparuNeComptePasEtUnPlatDisparuNeRecoitRien)
{
    const QString uuid = creer(10, {{riz, 250}, {poisson, 200}});
    base.supprimer(base.produitsLocaux(), base.produitsLocaux().uuid().egal(poisson));
    base.supprimer(base.produitsLocaux(), base.produitsLocaux().uuid().egal(tiep));
    service.validerPreparation(uuid);
    EXPECT_EQ(stock(riz), 7'500);
    EXPECT_EQ(preparation(uuid).statut(), QStringLiteral("validee"));
    EXPECT_EQ(preparation(uuid).coutTotalMineur(), 3'086);
    const auto lignes = service.detailPreparation(uuid)->details;
    EXPECT_EQ(lignes[0].quantiteTotaleMilli(), 2'500);
    EXPECT_EQ(lignes[1].quantiteTotaleMilli(), std::nullopt);
    // With both products present there would be six entries: batch, line, rice, line, fish, dish.
    // The missing fish and dish leave four, and the fish's line keeps its own entry in last place.
    const Json entrees = annulation()["multi"];
    ASSERT_EQ(entrees.size(), 4u);
    EXPECT_EQ(entrees[2]["uuid"], "riz");
    EXPECT_EQ(entrees[3]["table"], "preparation_details_locaux");
}

// The shortage message lists products in the order of the lines, once each, with the summed need.
// Rice at 200 + 200 for 30 portions asks for 12 000 against 10 000, though each line asks for just
// 6 000. Quantities print with a decimal comma and without trailing zeros: 30 × 175 = 5 250 reads
// 5,25.
TEST_F(Preparations, laValidationRefuseLesComposantsCourtsEnAdditionnantLesLignesDUnProduit)
{
    struct Cas
    {
        const char *nom;
        std::vector<ComposantPreparation> composants;
        const char *message;
    };
    // 30 portions; 10 kg of rice, 5 kg of fish.
    const std::vector<Cas> cas = {
        {"tous listés dans l'ordre", {{poisson, 200}, {riz, 400}},
         "Stock insuffisant : Poisson (disponible : 5, requis : 6) ; Riz (disponible : 10, requis : 12)"},
        // Each line alone fits; together they need 12 kg.
        {"lignes en double", {{riz, 200}, {poisson, 100}, {riz, 200}},
         "Stock insuffisant : Riz (disponible : 10, requis : 12)"},
        {"quantités décimales", {{poisson, 175}}, "Stock insuffisant : Poisson (disponible : 5, requis : 5,25)"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Creation accepts a batch the stock cannot cover, because stock is compared only on
        // validation.
        const QString uuid = creer(30, c.composants);
        EXPECT_EQ(refusSansEcriture([&] { service.validerPreparation(uuid); }), refus("stock_insuffisant", c.message));
    }
}

// 50 portions need 12 500 of rice and 10 000 are there. Without stock management the validation
// goes through, and the stock ends at 0 rather than at -2 500.
TEST_F(Preparations, sansGestionDuStockLaValidationPasseEtLeStockSArreteAZero)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> magasins;
        std::optional<Refus> attendu;
    };
    // The inactive shop is passed over in both cases. In the first, m-1 decides and m-2, which
    // manages stock, changes nothing. In the second no active shop is left, and stock is then
    // managed even though the inactive one says otherwise.
    const std::vector<Cas> cas = {
        {"premier magasin actif sans gestion", [&] {
             magasin("ferme", true, "inactif");
             magasin("m-1", false);
             magasin("m-2", true);
         },
         std::nullopt},
        {"aucun magasin actif : stock géré", [&] { magasin("ferme", false, "inactif"); },
         refus("stock_insuffisant", "Stock insuffisant : Riz (disponible : 10, requis : 12,5)")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.magasinsLocaux());
        c.magasins();
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 10'000},
                         base.produitsLocaux().uuid().egal(riz));
        const QString uuid = creer(50, {{riz, 250}});
        if (c.attendu) {
            EXPECT_EQ(refusSansEcriture([&] { service.validerPreparation(uuid); }), *c.attendu);
        } else {
            service.validerPreparation(uuid);
            EXPECT_EQ(stock(riz), 0);
            // The dish receives the full 50 portions although the rice covered only 40. This
            // figure is not reset between cases, so another accepted case would find these
            // portions added to its own.
            EXPECT_EQ(prepare(), 50'000);
        }
    }
}

// Rice stands on two lines but appears once in the undo entries, at its first use. A second entry
// would hold the row after the first line had already lowered it, and could not bring back the
// true starting stock.
TEST_F(Preparations, laValidationGardeChaqueProduitAvantSonChangementPourLAnnuler)
{
    uuidsPrevus = {QStringLiteral("p-1"), QStringLiteral("l-1"), QStringLiteral("l-2"), QStringLiteral("l-3")};
    const QString uuid = creer(2, {{riz, 250}, {poisson, 200}, {riz, 100}});
    const ProduitLocal rizAvant = *base.produitsLocaux().trouver(riz);
    service.validerPreparation(uuid);
    EXPECT_EQ(payload().dump(), R"({"uuid":"p-1"})");
    std::vector<std::pair<std::string, std::string>> entrees;
    // The Json(...) copy gives the loop an object of its own to walk. Iterating directly over a
    // reference into a returned temporary would not keep that temporary alive before C++23.
    for (const Json &entree : Json(annulation()["multi"]))
        entrees.emplace_back(entree["table"], entree["uuid"]);
    const std::vector<std::pair<std::string, std::string>> attendues = {
        {"preparations_locales", "p-1"},     {"preparation_details_locaux", "l-1"}, {"produits_locaux", "riz"},
        {"preparation_details_locaux", "l-2"}, {"produits_locaux", "poisson"},     {"preparation_details_locaux", "l-3"},
        {"produits_locaux", "tiep"}};
    EXPECT_EQ(entrees, attendues);
    // Entry 2 is the rice, and its saved row must equal the one read before validation, ahead of
    // both deductions.
    EXPECT_EQ(annulation()["multi"][2]["ligne"].dump(), rizAvant.toJson().dump());
    EXPECT_EQ(annulation()["multi"][0]["ligne"]["statut"], "encours");
}

// Closing takes off the portions left unsold, not the whole batch. With 15 000 prepared and 4 sold
// out of A's 10, 6 000 go and 9 000 remain; if the 4 were already counted, the figure starts at 11
// 000 and ends at 5 000, which is batch B. Component stocks are raised first because four rounds
// of 15 portions need 15 000 of rice and 12 000 of fish.
TEST_F(Preparations, laClotureNeRetireQueLesPortionsRestantesDeSonLot)
{
    struct Cas
    {
        const char *nom;
        qint64 vendues;
        // Portions of the dish the server already counted out of its figure.
        qint64 comptees;
        qint64 prepareApres;
    };
    // Batch A: 10 portions, batch B: 5 portions, as the figure held them.
    for (const QString &composant : {riz, poisson})
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 1'000'000},
                         base.produitsLocaux().uuid().egal(composant));
    const std::vector<Cas> cas = {
        {"rien vendu", 0, 0, 5'000},
        // The 4 sales still wait for the server: the figure holds them, the
        // till takes them off what it shows.
        {"ventes en attente", 4, 0, 9'000},
        {"ventes comptées par le serveur", 4, 4, 5'000},
        {"tout vendu", 10, 10, 5'000},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString a = validee(10);
        validee(5);
        // Lowers the figure by hand to stand for sales the server has already deducted.
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockPrepareMilli = prepare() - c.comptees * 1000},
                         base.produitsLocaux().uuid().egal(tiep));
        service.cloturerPreparation(a, c.vendues);
        EXPECT_EQ(prepare(), c.prepareApres);
        const PreparationLocale lot = preparation(a);
        EXPECT_EQ(lot.statut(), QStringLiteral("cloturee"));
        EXPECT_EQ(lot.quantiteVendue(), c.vendues);
        EXPECT_EQ(lot.quantiteNonVendue(), 10 - c.vendues);
        EXPECT_EQ(payload().dump(), Json({{"uuid", a.toStdString()}, {"quantite_vendue", c.vendues}}).dump());
        // Batch B is never closed, so its 5 portions would otherwise carry over into the next
        // case.
        base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockPrepareMilli = 0},
                         base.produitsLocaux().uuid().egal(tiep));
    }
}

TEST_F(Preparations, laClotureRefuseUnLotNonValideOuUneQuantiteHorsDuLot)
{
    const QString enCours = creer(10);
    const QString lot = validee(10);
    // A quantity below 0 and one above the batch share a refusal. The bounds themselves, 0 and 10,
    // are accepted in the closing test above. One validated batch serves several cases because a
    // refused closing leaves it validated.
    const std::vector<std::tuple<const char *, QString, std::optional<qint64>, Refus>> cas = {
        {"introuvable", QStringLiteral("absent"), 1, refus("introuvable", "Préparation introuvable.")},
        {"en cours", enCours, 1, refus("cloture_impossible", "Seule une préparation validée peut être clôturée.")},
        {"sans quantité", lot, std::nullopt,
         refus("quantite_vendue_requise", "Saisissez la quantité vendue ou la quantité non vendue.")},
        {"négative", lot, -1, refus("quantite_vendue_depassee", "Une quantité dépasse celle qui a été préparée.")},
        {"au-delà du lot", lot, 11, refus("quantite_vendue_depassee", "Une quantité dépasse celle qui a été préparée.")},
    };
    for (const auto &[nom, uuid, vendues, attendu] : cas) {
        SCOPED_TRACE(nom);
        // The lambda captures structured bindings, which needs C++20.
        EXPECT_EQ(refusSansEcriture([&] { service.cloturerPreparation(uuid, vendues); }), attendu);
    }
}

TEST_F(Preparations, lAnnulationDUnLotValideRendSesComposantsEtSesSeulesPortions)
{
    const QString a = validee(10);
    validee(5);
    // 15 portions at 250 each have taken 3 750 of rice.
    ASSERT_EQ(stock(riz), 10'000 - 3'750);
    // Two portions sold, not yet confirmed: 13 of the 15 left, enough for A.
    vendu(2);
    // Gives back A's 2 500 of rice and 2 000 of fish and takes its 10 portions off the prepared
    // figure. What stays consumed is batch B's share: 1 250 of rice and 1 000 of fish.
    service.annulerPreparation(a);
    EXPECT_EQ(preparation(a).statut(), QStringLiteral("annulee"));
    EXPECT_EQ(stock(riz), 10'000 - 1'250);
    EXPECT_EQ(stock(poisson), 5'000 - 1'000);
    EXPECT_EQ(prepare(), 5'000);
    std::vector<std::string> entrees;
    for (const Json &entree : Json(annulation()["multi"]))
        entrees.push_back(entree["uuid"]);
    // No detail line is listed, since cancelling changes the batch and the products but not the
    // lines.
    EXPECT_EQ(entrees, (std::vector<std::string>{a.toStdString(), "riz", "poisson", "tiep"}));
}

// Cancelling needs the whole batch to be still there. The figure says 10 portions and the pending
// sale takes 1, so 9 are left for a batch of 10 and the refusal follows.
TEST_F(Preparations, lAnnulationDUnLotDejaEntameEstRefusee)
{
    const QString a = validee(10);
    // The confirmed sale is the server's to count; the one waiting is enough.
    vendu(3, true);
    vendu(1);
    EXPECT_EQ(refusSansEcriture([&] { service.annulerPreparation(a); }),
              refus("stock_deja_consomme",
                    "Une partie du stock préparé a déjà été vendue : impossible d'annuler cette préparation."));
}

TEST_F(Preparations, lAnnulationDUnLotClotureNeRendQueLesComposantsDesPortionsNonVendues)
{
    const QString a = validee(10, {{riz, 250}, {poisson, 200}, {riz, 50}});
    const QString b = validee(5);
    service.cloturerPreparation(a, 4);
    // Read after the closing, so the differences below come from the cancellation alone.
    const qint64 prepareAvant = prepare();
    const qint64 rizAvant = stock(riz);
    const qint64 poissonAvant = stock(poisson);
    service.annulerPreparation(a);
    EXPECT_EQ(preparation(a).statut(), QStringLiteral("annulee"));
    // 6 portions not sold: 6 × (250 + 50) of rice, 6 × 200 of fish.
    EXPECT_EQ(stock(riz), rizAvant + 1'800);
    EXPECT_EQ(stock(poisson), poissonAvant + 1'200);
    // The closing already took the 6 unsold portions off this figure. Taking them again on
    // cancellation would eat into batch B.
    EXPECT_EQ(prepare(), prepareAvant);
    EXPECT_EQ(preparation(b).statut(), QStringLiteral("validee"));
}

// A cancelled batch cannot be cancelled again, which would give its components back twice.
TEST_F(Preparations, lAnnulationRefuseLesAutresStatutsEtUnLotClotureDemandeLesDeuxDroits)
{
    const QString enCours = creer(1);
    const QString annulee = validee(1);
    service.annulerPreparation(annulee);
    const QString cloturee = validee(1);
    service.cloturerPreparation(cloturee, 1);
    const auto impossible =
        refus("annulation_impossible", "Seule une préparation validée ou clôturée peut être annulée.");
    for (const auto &[nom, uuid] : std::vector<std::pair<const char *, QString>>{{"en cours", enCours}, {"annulée", annulee}}) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(refusSansEcriture([&] { service.annulerPreparation(uuid); }), impossible);
    }
    EXPECT_EQ(refusSansEcriture([&] { service.annulerPreparation(QStringLiteral("absent")); }),
              refus("introuvable", "Préparation introuvable."));

    for (const QString &seul : {QString(droits::resto_preparation_annuler), QString(droits::resto_preparation_annuler_cloturee)}) {
        SCOPED_TRACE(seul.toStdString());
        // Rights are cleared before one is granted, so the closed batch is tried with each of the
        // two on its own, and neither is enough.
        base.supprimerTout(base.droitsLocaux());
        accorder({seul});
        EXPECT_EQ(refusSansEcriture([&] { service.annulerPreparation(cloturee); }),
                  refus("droit_insuffisant", droitRefuse));
    }
}

TEST_F(Preparations, laSuppressionEnleveUnLotEnCoursAvecSesLignes)
{
    uuidsPrevus = {QStringLiteral("p-1"), QStringLiteral("l-1"), QStringLiteral("l-2")};
    const QString uuid = creer(3);
    const QString autre = creer(2);
    service.supprimerPreparation(uuid);
    EXPECT_FALSE(service.detailPreparation(uuid));
    // The two lines left belong to the other batch: deleting must filter on the batch and not
    // empty the table.
    EXPECT_EQ(base.selectionner(base.preparationDetailsLocaux()).size(), 2u);
    EXPECT_TRUE(service.detailPreparation(autre));
    std::vector<std::string> entrees;
    for (const Json &entree : Json(annulation()["multi"]))
        entrees.push_back(entree["uuid"]);
    EXPECT_EQ(entrees, (std::vector<std::string>{"p-1", "l-1", "l-2"}));

    // Once validated, a batch has taken stock, and deleting it would lose the lines needed to give
    // that stock back.
    service.validerPreparation(autre);
    EXPECT_EQ(refusSansEcriture([&] { service.supprimerPreparation(autre); }),
              refus("preparation_non_supprimable", "Seule une préparation en cours peut être supprimée."));
}

// The uuid "absent" would lead to "introuvable" if the batch were looked up first, so getting
// "droit_insuffisant" shows that the right is checked before it. The batch is created while the
// rights still stand. Reading a batch or a composition needs none of them.
TEST_F(Preparations, chaqueOperationExigeSonDroitAvantToutAutreControle)
{
    const QString lot = creer(1);
    base.supprimerTout(base.droitsLocaux());
    const std::vector<std::pair<const char *, std::function<void()>>> cas = {
        {"créer", [&] { creer(1); }},
        {"valider", [&] { service.validerPreparation(QStringLiteral("absent")); }},
        {"clôturer", [&] { service.cloturerPreparation(QStringLiteral("absent"), 1); }},
        {"annuler", [&] { service.annulerPreparation(QStringLiteral("absent")); }},
        {"supprimer", [&] { service.supprimerPreparation(QStringLiteral("absent")); }},
    };
    for (const auto &[nom, operation] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(refusSansEcriture(operation), refus("droit_insuffisant", droitRefuse));
    }
    EXPECT_TRUE(service.detailPreparation(lot));
    EXPECT_EQ(service.compositionDe(tiep), (std::vector<ComposantPreparation>{{riz, 250}, {poisson, 200}}));
    // A product without a composition gives an empty list, not a refusal.
    EXPECT_TRUE(service.compositionDe(riz).empty());
}

TEST_F(Preparations, deuxLotsValidesEnMemeTempsNeDepassentPasLeStock)
{
    // 10 kg of rice; each batch takes 6 kg.
    const QString a = creer(24, {{riz, 250}});
    const QString b = creer(24, {{riz, 250}});
    // The second validation runs on another service and must see the 4 000 the first one left.
    // Judged on the 10 000 from before, it would pass and the two would take 12 000. The value
    // returned is the second action's refusal code, empty when it succeeds.
    const auto refusSeconde = enConcurrence([&] { service.validerPreparation(a); },
                                            [&](RestoSuiteService &autre) { autre.validerPreparation(b); }, 1);
    EXPECT_EQ(refusSeconde, QStringLiteral("stock_insuffisant"));
    EXPECT_EQ(stock(riz), 4'000);
    EXPECT_EQ(prepare(), 24'000);
}

// Both operations change the same rice row. If the cancellation added its 6 000 to the 4 000 read
// before B's validation, the result would be 10 000 and B's 3 000 would be lost; 7 000 requires
// both changes to count.
TEST_F(Preparations, uneAnnulationPendantUneValidationRendSurLeStockDejaPris)
{
    const QString a = validee(24, {{riz, 250}});
    const QString b = creer(12, {{riz, 250}});
    ASSERT_EQ(stock(riz), 4'000);
    const auto refusSeconde = enConcurrence([&] { service.validerPreparation(b); },
                                            [&](RestoSuiteService &autre) { autre.annulerPreparation(a); }, 1);
    EXPECT_EQ(refusSeconde, std::nullopt);
    // 4 kg, less 3 for B, plus the 6 A gives back.
    EXPECT_EQ(stock(riz), 7'000);
}

} // namespace
