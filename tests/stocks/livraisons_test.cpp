/*
 * Takes delivery notes through their whole life on a local database: saved as drafts, validated
 * into stock, cancelled, deleted, with the effect on the purchase order and on the stock the till
 * shows. A test prepares rows through the fixture, calls the stock service, then reads back the
 * tables and the operation queued in the outbox. That operation carries a payload and an undo, and
 * several tests replay the undo and expect the earlier state, compared as dumped text. Quantities
 * are in thousandths of a unit, average costs in ten-thousandths of the price unit. Table tests
 * reset the fixture before each case, so no case leans on the one before.
 */
#include "tests/stocks/banc_achats.h"

#include "caisse/caisse_service.h"
#include "data/achats/achats_livraisons.h"
#include "data/restauration_annulation.h"
#include "gestion/droits.h"

namespace {

using Json = nlohmann::ordered_json;
using Lignes = std::vector<LigneBlSaisie>;

// Expiry a line gets when a test gives none. It is a fixed day, three months after the default
// note date 2026-03-29, so the lines do not move with the machine's date.
const QString demain = QStringLiteral("2026-06-30");

// Builds one entered line. The arguments are not in the order of the struct: the price comes
// before the expiry here, and after it in the braces below. Leaving the expiry out gives a valid
// date, so a line without one needs an explicit std::nullopt.
LigneBlSaisie livree(const char *produit, qint64 quantiteMilli, qint64 prix,
                     std::optional<QString> peremption = demain)
{
    return {QString::fromUtf8(produit), quantiteMilli, std::move(peremption), prix};
}

// The helpers are public because the case tables call them from lambdas that receive a Livraisons
// &. A test body is a class derived from this one, and C++ would not let it reach protected
// members through a reference to the base.
class Livraisons : public BancAchats
{
public:
    // Each test starts from the same rows; the table tests call remettre() again themselves, since
    // one fixture object then serves many cases.
    Livraisons() { remettre(); }

    // Two suppliers, three products (one at 18 % VAT), every right of the
    // notes.
    void remettre()
    {
        // Also brings back the right that the previous case of a table may have withdrawn with
        // retirerDroit.
        repartir({droits::livraisons_create, droits::livraisons_valider, droits::livraisons_annuler,
                  droits::livraisons_delete});
        // These tables are filled by the tests themselves: lines left by a case, sales on either
        // side, and the VAT code inserted again just below.
        base.supprimerTout(base.achatsLocaux());
        base.supprimerTout(base.tvasLocales());
        base.supprimerTout(base.mouvementsServeurLocaux());
        base.supprimerTout(base.mouvementsStockLocaux());
        fournisseur("f-1", "Sodeci");
        fournisseur("f-2", "Bolloré");
        base.inserer(base.tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("N"), 18.0));
        produit("p-1", "Riz 25 kg", 1000, 1180);
        produit("p-2", "Huile 5 l", 200, 236);
        produit("p-3", "Sucre", 50, 59);
        // Only p-1 carries the code. The tax-included price of a delivery line follows from the
        // code and the entered price, not from the product's own price: p-2 is sold at 236 with
        // tax, yet a line entered at 200 stays at 200.
        modifierProduit("p-1", {.tvaCode = QStringLiteral("N")});
    }
    // Changes only the fields set in the companion. The tests count on it: p-1 keeps its VAT code
    // after stock() has rewritten its quantity and cost.
    void modifierProduit(const char *uuid, const ProduitsLocauxCompanion &valeurs)
    {
        base.mettreAJour(base.produitsLocaux(), valeurs, base.produitsLocaux().uuid().egal(QString::fromUtf8(uuid)));
    }
    // Sets the stock and the average cost directly, with no movement behind them. A cost of 100 is
    // written 1000000, and a negative stock is allowed.
    void stock(const char *uuid, qint64 stockMilli, qint64 cmupDix)
    {
        modifierProduit(uuid, {.cmupDix = cmupDix, .stockMilli = stockMilli});
    }
    // Saves a note with defaults good enough to be accepted, so a test spells out only what it is
    // about. Without a uuid a new note is created; with one, that draft is saved again.
    QString enregistrer(const Lignes &lignes, std::optional<QString> uuid = std::nullopt,
                        const QString &numero = QStringLiteral("BL-1"), const QString &date = QStringLiteral("2026-03-29"),
                        std::optional<QString> commande = std::nullopt, const QString &fournisseurUuid = QStringLiteral("f-1"))
    {
        // When the service throws, the assignment does not happen and dernier still names the note
        // saved before.
        dernier = stocks.enregistrerBl(uuid, fournisseurUuid, commande, numero, date, std::nullopt, lignes);
        return dernier;
    }
    // The note the last save gave.
    QString dernier;
    // A validated order of two products: 5 of p-1 and 2 of p-2.
    void commandeValidee(const char *uuid = "c-1")
    {
        // Written straight into the tables, so it queues no operation and operations().at(0) stays
        // the note's own. The detail keys d-1 and d-2 are fixed, which allows one such order
        // between two resets.
        base.inserer(base.commandesLocales(),
                     CommandesLocalesCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("2026-03-01"),
                                                       QStringLiteral("f-1"), {.statut = QStringLiteral("valide")}));
        // 5 units at 900 make 4500; with 18 % VAT the unit is 1062 and the total 5310.
        base.inserer(base.commandeDetailsLocaux(),
                     CommandeDetailsLocauxCompanion::insert(QStringLiteral("d-1"), QString::fromUtf8(uuid),
                                                            QStringLiteral("p-1"), 5000,
                                                            {.puAchatHtMineur = 900, .puAchatTtcMineur = 1062,
                                                             .totalHtMineur = 4500, .totalTtcMineur = 5310}));
        base.inserer(base.commandeDetailsLocaux(),
                     CommandeDetailsLocauxCompanion::insert(QStringLiteral("d-2"), QString::fromUtf8(uuid),
                                                            QStringLiteral("p-2"), 2000,
                                                            {.puAchatHtMineur = 200, .puAchatTtcMineur = 236,
                                                             .totalHtMineur = 400, .totalTtcMineur = 472}));
    }
    // Dereferences the row without a check: the order must exist. The same holds for produitLu,
    // while bon() returns the optional so that a test can see a note gone.
    QString statutCommande(const char *uuid = "c-1") { return base.commandesLocales().trouver(QString::fromUtf8(uuid))->statut(); }
    std::optional<BonLivraisonLocal> bon(const QString &uuid) { return base.bonsLivraisonLocaux().trouver(uuid); }
    ProduitLocal produitLu(const char *uuid) { return *base.produitsLocaux().trouver(QString::fromUtf8(uuid)); }
    // The note's lines as {produit: [uuid, commandee, livree, reste, pu ht, pu ttc, total ht, total ttc, statut]}.
    Json lignes(const QString &blUuid)
    {
        // The result is keyed by product, so it relies on a note holding one line per product; a
        // second one would overwrite the first. The ordered JSON keeps the order in which the rows
        // are read, and comparing dumps therefore checks that order too.
        const auto &achats = base.achatsLocaux();
        Json resultat = Json::object();
        for (const AchatLocal &l : base.selectionner(achats, {.condition = achats.bonlivraisonUuid().egal(blUuid)})) {
            // Tests read this array by position: 3 is the remaining quantity, null as long as the
            // note is a draft, and 8 is the status.
            resultat[l.produitUuid().toStdString()] = {
                l.uuid().toStdString(), l.quantiteCommandeeMilli(), l.quantiteLivreeMilli(),
                l.quantiteResteMilli() ? Json(*l.quantiteResteMilli()) : Json(), l.puAchatHtMineur(),
                l.puAchatTtcMineur(), l.totalHtMineur(), l.totalTtcMineur(), l.statut().toStdString()};
        }
        return resultat;
    }
    // Everything the note operations may write.
    Json etat()
    {
        // By key: a row the undo writes back comes last in the table.
        Json tout = Json::array();
        // The outbox is not part of the state, so an undo can be compared with the state before
        // the operation even though the operation itself is still queued.
        for (const BonLivraisonLocal &b : base.selectionner(base.bonsLivraisonLocaux()))
            tout.push_back(b.toJson());
        for (const AchatLocal &l : base.selectionner(base.achatsLocaux(), {.ordre = {base.achatsLocaux().uuid().croissant()}}))
            tout.push_back(l.toJson());
        for (const ProduitLocal &p : base.selectionner(base.produitsLocaux(), {.ordre = {base.produitsLocaux().uuid().croissant()}}))
            tout.push_back(p.toJson());
        for (const CommandeLocale &c : base.selectionner(base.commandesLocales()))
            tout.push_back(c.toJson());
        return tout;
    }
    // Each operation restored from its undo, the last first.
    void toutRestaurer()
    {
        auto ops = operations();
        for (auto op = ops.rbegin(); op != ops.rend(); ++op)
            RestaurationAnnulation(base).restaurer(*op->annulation());
    }
    void venteServeur(const char *produitUuid, const char *type, const char *quand)
    {
        // The key comes from the number of rows, which stays unique because rows are only added
        // between two resets.
        const QString uuid = QStringLiteral("ms-%1").arg(base.selectionner(base.mouvementsServeurLocaux()).size() + 1);
        // A server movement is signed: one unit sold is -1000. The local movement below records
        // the same sale as +1000.
        base.inserer(base.mouvementsServeurLocaux(),
                     MouvementsServeurLocauxCompanion::insert(uuid, QString::fromUtf8(produitUuid), QString::fromUtf8(type),
                                                              -1000, {.effectueLe = QString::fromUtf8(quand)}));
    }
    void venteLocale(const char *produitUuid, bool confirme)
    {
        // An unconfirmed local sale is one the server has not answered yet. It lowers the
        // displayed stock and blocks the cancellation of a note that delivered the product.
        const QString uuid = QStringLiteral("ml-%1").arg(base.selectionner(base.mouvementsStockLocaux()).size() + 1);
        base.inserer(base.mouvementsStockLocaux(),
                     MouvementsStockLocauxCompanion::insert(uuid, QString::fromUtf8(produitUuid), 1000,
                                                            QStringLiteral("v-1"), QStringLiteral("op-1"),
                                                            {.confirme = confirme}));
    }
};

// Checks one save from end to end: the merged lines, the amounts, the payload and the undo. The
// p-2 line also shows that a quantity of 0 is kept and needs no expiry.
TEST_F(Livraisons, unBrouillonFusionneSesLignesParProduitEtCalculeSesTotaux)
{
    // p-1 twice: the last one wins, at the first one's place.
    const QString uuid = enregistrer({livree("p-1", 2000, 700), livree("p-2", 0, 200, std::nullopt),
                                      livree("p-1", 1500, 1000, QStringLiteral("2026-07-01"))},
                                     std::nullopt, QStringLiteral("  BL-7  "));
    // Keys come from a counter, so they show the order of creation: the note first, then one per
    // merged line. The duplicate p-1 entry uses none, which leaves u-3 to p-2.
    EXPECT_EQ(uuid, QStringLiteral("u-1"));
    const auto cree = bon(uuid);
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->numbl(), QStringLiteral("BL-7"));
    EXPECT_EQ(cree->statut(), QStringLiteral("encours"));
    // A draft has amounts on its lines but none on the note itself; validation writes those.
    EXPECT_EQ(cree->montantTtcMineur(), 0);
    // 18 %: 1000 gives 1180 a unit; 1.5 unit gives 1500 and 1770. Without a
    // VAT code the price stays.
    EXPECT_EQ(lignes(uuid).dump(), Json({{"p-1", {"u-2", 0, 1500, nullptr, 1000, 1180, 1500, 1770, "encours"}},
                                         {"p-2", {"u-3", 0, 0, nullptr, 200, 200, 0, 0, "encours"}}})
                                       .dump());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("bl.enregistrer"));
    // Compared as text, so the order of the keys and the number format count. Thousandths leave as
    // units here: 1500 becomes 1.5.
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"u-1","numbl":"BL-7","fournisseur_uuid":"f-1","date_bl":"2026-03-29",)"
                             R"("commentaire":null,"lignes":[)"
                             R"({"uuid":"u-2","produit_uuid":"p-1","quantite_livree":1.5,"date_peremption":"2026-07-01","pu_achat_ht":1000.0},)"
                             R"({"uuid":"u-3","produit_uuid":"p-2","quantite_livree":0.0,"date_peremption":null,"pu_achat_ht":200.0}]})"));
    // A null row means that it did not exist before the save, so restoring the undo removes it.
    EXPECT_EQ(ops[0].annulation(),
              QStringLiteral(R"({"multi":[{"table":"bons_livraison_locaux","uuid":"u-1","ligne":null},)"
                             R"({"table":"achats_locaux","uuid":"u-2","ligne":null},)"
                             R"({"table":"achats_locaux","uuid":"u-3","ligne":null}]})"));
}

// A second save replaces the content of the draft. A product still present keeps its line key, a
// missing one loses its line, a new one gets a fresh key, and the supplier passed in is ignored.
TEST_F(Livraisons, unBrouillonReenregistreGardeSesClesEtSonFournisseurEtRetireLesProduitsOtes)
{
    const QString uuid = enregistrer({livree("p-1", 1000, 700), livree("p-2", 1000, 200)});
    const Json avant = etat();
    // With the first save out of the outbox, operations().at(0) below is the second one and its
    // undo leads back to the state just captured.
    base.supprimerTout(base.outboxOps());

    enregistrer({livree("p-3", 2000, 50), livree("p-1", 3000, 800)}, uuid, QStringLiteral("BL-1 bis"),
                QStringLiteral("2026-03-30"), std::nullopt, QStringLiteral("f-2"));

    const auto apres = bon(uuid);
    EXPECT_EQ(apres->fournisseurUuid(), QStringLiteral("f-1"));
    EXPECT_EQ(apres->numbl(), QStringLiteral("BL-1 bis"));
    EXPECT_EQ(apres->dateBl(), QStringLiteral("2026-03-30"));
    // p-1 comes first although it was entered last, because its existing row was updated in place.
    // At 800 with 18 % VAT the unit is 944, and 3 units make 2400 and 2832.
    EXPECT_EQ(lignes(uuid).dump(), Json({{"p-1", {"u-2", 0, 3000, nullptr, 800, 944, 2400, 2832, "encours"}},
                                         {"p-3", {"u-5", 0, 2000, nullptr, 50, 50, 100, 100, "encours"}}})
                                       .dump());
    // Refused by the server: the draft as it was, its removed line back.
    RestaurationAnnulation(base).restaurer(*operations().at(0).annulation());
    EXPECT_EQ(etat().dump(), avant.dump());
}

// Each case breaks one rule and expects its code, with tables left as they were. Some cases also
// pin the order of the checks: an unknown product with an unreadable expiry is refused for the
// expiry, before the product is looked up, so the message cannot name it.
TEST_F(Livraisons, lesRefusDUnEnregistrementNEcriventRien)
{
    struct Cas
    {
        const char *nom;
        std::function<void(Livraisons &)> appel;
        const char *code;
        QString message;
        // Most cases need nothing beyond the reset and leave this empty, which is why the loop
        // tests it before calling: an empty std::function throws when called.
        std::function<void(Livraisons &)> preparer = {};
    };
    const Cas cas[] = {
        {"sans son droit", [](Livraisons &l) { l.enregistrer({}); }, "droit_insuffisant", {},
         [](Livraisons &l) { l.retirerDroit(droits::livraisons_create); }},
        {"numéro blanc", [](Livraisons &l) { l.enregistrer({}, std::nullopt, QStringLiteral("   ")); }, "numbl_requis",
         {}},
        {"numéro de 101", [](Livraisons &l) { l.enregistrer({}, std::nullopt, QString(101, QLatin1Char('n'))); },
         "numbl_trop_long", {}},
        {"date illisible",
         [](Livraisons &l) { l.enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("29/03/2026")); },
         "date_invalide", {}},
        {"quantité négative", [](Livraisons &l) { l.enregistrer({livree("p-1", -1, 10)}); }, "quantite_negative",
         {}},
        {"prix négatif", [](Livraisons &l) { l.enregistrer({livree("p-1", 1000, -1)}); }, "prix_negatif",
         {}},
        {"un millième sans péremption", [](Livraisons &l) { l.enregistrer({livree("p-1", 1, 10, std::nullopt)}); },
         "date_peremption_requise", QStringLiteral("Date de péremption obligatoire pour Riz 25 kg.")},
        {"péremption illisible d'un produit inconnu",
         [](Livraisons &l) { l.enregistrer({livree("p-9", 1000, 10, QStringLiteral("bientôt"))}); },
         "date_peremption_requise", QStringLiteral("Date de péremption obligatoire pour un article livré.")},
        {"produit inconnu", [](Livraisons &l) { l.enregistrer({livree("p-1", 0, 10), livree("p-9", 0, 10)}); },
         "produit_inconnu", {}},
        {"bon validé", [](Livraisons &l) { l.enregistrer({}, QStringLiteral("b-1")); }, "bl_non_modifiable",
         {},
         [](Livraisons &l) { l.bonLivraison("b-1", "f-1", std::nullopt, "valide"); }},
        {"fournisseur inconnu",
         [](Livraisons &l) {
             l.enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("2026-03-29"), std::nullopt,
                           QStringLiteral("f-9"));
         },
         "fournisseur_inconnu", {}},
        // The existing note's number, blanks around it, dated in the year of
        // the new note.
        {"numéro de l'année de la date du bon",
         [](Livraisons &l) { l.enregistrer({}, std::nullopt, QStringLiteral(" BL-1 "), QStringLiteral("2025-12-31")); },
         "numero_bl_existe", {},
         [](Livraisons &l) {
             // The number is compared after trimming, within the year written on the notes:
             // January and December 2025 clash although the bench clock stands in 2026.
             l.enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("2025-01-15"));
             l.base.supprimerTout(l.base.outboxOps());
         }},
        {"commande introuvable",
         [](Livraisons &l) {
             l.enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("2026-03-29"), QStringLiteral("c-9"));
         },
         "commande_introuvable", {}},
        {"commande déjà en livraison",
         [](Livraisons &l) {
             l.enregistrer({}, std::nullopt, QStringLiteral("BL-2"), QStringLiteral("2026-03-29"), QStringLiteral("c-1"));
         },
         "commande_non_livrable", {},
         [](Livraisons &l) {
             // An order must be validated to be delivered; once a draft has taken it, its status
             // is encoursbl and a second note cannot take it. The number BL-2 keeps this case away
             // from the duplicate number rule.
             l.commandeValidee();
             l.base.mettreAJour(l.base.commandesLocales(), CommandesLocalesCompanion{.statut = QStringLiteral("encoursbl")},
                                l.base.commandesLocales().uuid().egal(QStringLiteral("c-1")));
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        if (c.preparer)
            c.preparer(*this);
        // The state is passed as a function and not as a value, so that it can be read around the
        // refused call.
        refuseSansRienEcrire([&] { c.appel(*this); }, c.code, c.message, [this] { return etat(); });
    }
}

// The accepted side of the number rules refused above. A number may come back in another year or
// for another supplier, and 100 characters is the last accepted length, 101 being refused.
TEST_F(Livraisons, lesNumerosQuiNeSeGenentPas)
{
    enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("2025-06-01"));
    bonLivraison("b-annule", "f-1", std::nullopt, "annuler");
    // Another year, a cancelled note, another supplier, 100 characters.
    EXPECT_NO_THROW(enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("2026-03-29")));
    // The date carries a time here, and the save takes it as well as a plain day. The year and the
    // number are those of the first note, so only the supplier differs.
    EXPECT_NO_THROW(enregistrer({}, std::nullopt, QStringLiteral("BL-1"), QStringLiteral("2025-02-01T08:00:00"),
                                std::nullopt, QStringLiteral("f-2")));
    EXPECT_NO_THROW(enregistrer({}, std::nullopt, QString(100, QLatin1Char('n'))));
}

// Follows an order through its note: encoursbl when a draft takes it, livree on validation, valide
// again on cancellation. The note gets all the order's lines, plus the products delivered without
// being ordered.
TEST_F(Livraisons, unBonRepriseDUneCommandeNeDoitQueCeQuiEstLivre)
{
    commandeValidee();
    const QString uuid = enregistrer({livree("p-2", 1000, 250), livree("p-3", 2000, 50)}, std::nullopt,
                                     QStringLiteral("BL-1"), QStringLiteral("2026-03-29"), QStringLiteral("c-1"));
    EXPECT_EQ(statutCommande(), QStringLiteral("encoursbl"));
    EXPECT_EQ(bon(uuid)->commandeUuid(), QStringLiteral("c-1"));
    // The order's lines first; p-1 was not delivered and owes nothing.
    EXPECT_EQ(lignes(uuid).dump(), Json({{"p-1", {"u-2", 5000, 0, nullptr, 900, 1062, 0, 0, "encours"}},
                                         {"p-2", {"u-3", 2000, 1000, nullptr, 250, 250, 250, 250, "encours"}},
                                         {"p-3", {"u-4", 0, 2000, nullptr, 50, 50, 100, 100, "encours"}}})
                                       .dump());
    const Json payload = Json::parse(operations().at(0).payload().toStdString());
    EXPECT_EQ(payload["commande_uuid"], "c-1");
    // Only the two entered lines are sent; p-1, added from the order, exists only in the local
    // note. Being at zero is not what leaves it out, as an entered line at zero is sent.
    EXPECT_EQ(payload["lignes"].size(), 2u);

    stocks.validerBl(uuid);
    // 250 for one unit of p-2 and 100 for two of p-3.
    EXPECT_EQ(bon(uuid)->montantHtMineur(), 350);
    EXPECT_EQ(bon(uuid)->montantTtcMineur(), 350);
    // One validated note is enough to make the order delivered, even with p-1 missing and p-2 at
    // half its quantity.
    EXPECT_EQ(statutCommande(), QStringLiteral("livree"));
    EXPECT_EQ(stocks.commandesLivrables().size(), 0u);
    stocks.annulerBl(uuid);
    EXPECT_EQ(statutCommande(), QStringLiteral("valide"));
    ASSERT_EQ(stocks.commandesLivrables().size(), 1u);
    // A cancelled note can be deleted, unlike a validated one. Its lines go with it, including the
    // one that came from the order.
    stocks.supprimerBl(uuid);
    EXPECT_EQ(statutCommande(), QStringLiteral("valide"));
    EXPECT_FALSE(bon(uuid));
    EXPECT_EQ(lignes(uuid).size(), 0u);
}

// Validation adds each delivered quantity to the stock and weighs the cost by quantity. The case
// table holds the three situations of the average: stock above zero, stock below zero that the
// delivery fills, and stock that stays below zero.
TEST_F(Livraisons, laValidationEntreEnStockAuCoutMoyenEtSAnnuleAvecLeServeur)
{
    struct Cas
    {
        const char *produit;
        qint64 stock;
        qint64 cmup;
        qint64 quantite;
        qint64 prix;
        qint64 stockApres;
        qint64 cmupApres;
    };
    const Cas cas[] = {
        {"p-1", 10000, 1000000, 10000, 200, 20000, 1500000},
        // The missing units weigh nothing in the average.
        {"p-2", -2000, 1000000, 5000, 10, 3000, 100000},
        {"p-3", -2000, 4321, 1000, 10, -1000, 4321},
    };
    Lignes saisies;
    for (const Cas &c : cas) {
        stock(c.produit, c.stock, c.cmup);
        saisies.push_back(livree(c.produit, c.quantite, c.prix));
    }
    produit("p-4", "Farine", 10, 10);
    saisies.push_back(livree("p-4", 0, 10, std::nullopt));
    saisies.push_back(livree("p-9-plus-tard", 0, 10, std::nullopt));
    // The product must exist for the save to accept its line, and is removed before the
    // validation. This is how a note comes to hold a line whose product is gone: validation must
    // mark the line and go on, with no stock to update.
    produit("p-9-plus-tard", "Supprimé", 10, 10);
    const QString uuid = enregistrer(saisies);
    base.supprimer(base.produitsLocaux(), base.produitsLocaux().uuid().egal(QStringLiteral("p-9-plus-tard")));
    const Json avant = etat();

    stocks.validerBl(uuid);

    for (const Cas &c : cas) {
        SCOPED_TRACE(c.produit);
        EXPECT_EQ(produitLu(c.produit).stockMilli(), c.stockApres);
        EXPECT_EQ(produitLu(c.produit).cmupDix(), c.cmupApres);
    }
    EXPECT_EQ(produitLu("p-4").stockMilli(), 0);
    const Json lues = lignes(uuid);
    // After validation the remaining quantity starts at what was delivered, and 0 replaces the
    // null of the draft for lines that brought nothing.
    EXPECT_EQ(lues["p-1"][3], 10000);
    EXPECT_EQ(lues["p-4"][3], 0);
    EXPECT_EQ(lues["p-9-plus-tard"][3], 0);
    EXPECT_EQ(lues["p-9-plus-tard"][8], "valide");
    const auto valide = bon(uuid);
    EXPECT_EQ(valide->statut(), QStringLiteral("valide"));
    EXPECT_EQ(valide->dateValidation(), QStringLiteral("2026-03-29T10:00:00.000"));
    EXPECT_EQ(valide->montantHtMineur(), 2000 + 50 + 10);
    // Only p-1 bears VAT: 2000 becomes 2360, while the 50 of p-2 and the 10 of p-3 stay as they
    // are.
    EXPECT_EQ(valide->montantTtcMineur(), 2360 + 50 + 10);
    const auto ops = operations();
    EXPECT_EQ(ops.back().type(), QStringLiteral("bl.valider"));
    // The payload names the note only; the quantities and amounts computed here are not sent.
    EXPECT_EQ(ops.back().payload(), QStringLiteral(R"({"uuid":"u-1"})"));

    // The server refuses the validation: stock, costs and lines come back.
    RestaurationAnnulation(base).restaurer(*ops.back().annulation());
    EXPECT_EQ(etat().dump(), avant.dump());
}

// Cancellation runs the average backwards. For p-1, 20 units at 150 less 10 at 200 leave 1000 for
// 10 units, so the cost is 100 again.
TEST_F(Livraisons, lAnnulationRendLeStockEtLeCoutEtNeLaissePlusDeLot)
{
    stock("p-1", 10000, 1000000);
    stock("p-2", 0, 0);
    const QString uuid = enregistrer({livree("p-1", 10000, 200), livree("p-2", 4000, 200)});
    stocks.validerBl(uuid);
    ASSERT_EQ(stocks.lotsAPeremption().size(), 2u);
    // A payment recorded since does not stop it, and stays.
    base.mettreAJour(base.bonsLivraisonLocaux(), AchatsLivraisons::paiement(*bon(uuid), 100),
                     base.bonsLivraisonLocaux().uuid().egal(uuid));
    const Json avant = etat();

    stocks.annulerBl(uuid);

    EXPECT_EQ(produitLu("p-1").stockMilli(), 10000);
    // Here the stock falls to zero, so there is no quantity left to divide the value by.
    EXPECT_EQ(produitLu("p-1").cmupDix(), 1000000);
    // Everything delivered is taken back: stock and cost 0.
    EXPECT_EQ(produitLu("p-2").stockMilli(), 0);
    EXPECT_EQ(produitLu("p-2").cmupDix(), 0);
    EXPECT_EQ(bon(uuid)->statut(), QStringLiteral("annuler"));
    EXPECT_EQ(bon(uuid)->montantPayeMineur(), 100);
    const Json lues = lignes(uuid);
    // Setting the remaining quantity to 0 is what goes with the lots leaving the expiry list,
    // which held two before.
    EXPECT_EQ(lues["p-1"][3], 0);
    EXPECT_EQ(lues["p-1"][8], "annuler");
    EXPECT_TRUE(stocks.lotsAPeremption().empty());

    // The undo gives back the validated note, stock, costs and remaining quantities, and keeps the
    // payment made before the cancellation.
    RestaurationAnnulation(base).restaurer(*operations().back().annulation());
    EXPECT_EQ(etat().dump(), avant.dump());
}

// Same scheme as the refusals of a save, for the three operations on an existing note. The
// preparation may queue operations of its own, so the loop empties the outbox before the refused
// call.
TEST_F(Livraisons, lesRefusDeValidationDAnnulationEtDeSuppression)
{
    struct Cas
    {
        const char *nom;
        std::function<void(Livraisons &)> preparer;
        std::function<void(Livraisons &)> appel;
        const char *code;
        QString message;
    };
    // Acts on dernier, so a case that writes its note without enregistrer must set dernier itself.
    const auto annuler = [](Livraisons &l) { l.stocks.annulerBl(l.dernier); };
    // A note of one unit of rice and one of oil, validated at 10:00.
    const auto livre = [](Livraisons &l) {
        l.enregistrer({livree("p-1", 1000, 10), livree("p-2", 1000, 10)});
        l.stocks.validerBl(l.dernier);
    };
    const Cas cas[] = {
        {"validation sans droit", [](Livraisons &l) { l.enregistrer({}); l.retirerDroit(droits::livraisons_valider); },
         [](Livraisons &l) { l.stocks.validerBl(l.dernier); }, "droit_insuffisant", {}},
        {"validation d'un bon inconnu", [](Livraisons &) {}, [](Livraisons &l) { l.stocks.validerBl(QStringLiteral("b-9")); },
         "introuvable", {}},
        {"validation d'un bon vide", [](Livraisons &l) { l.enregistrer({}); },
         [](Livraisons &l) { l.stocks.validerBl(l.dernier); }, "bl_vide",
         {}},
        {"validation d'un bon validé", livre, [](Livraisons &l) { l.stocks.validerBl(l.dernier); },
         "bl_deja_valide", {}},
        {"validation d'un bon annulé", [](Livraisons &l) { l.bonLivraison("b-1", "f-1", std::nullopt, "annuler"); },
         [](Livraisons &l) { l.stocks.validerBl(QStringLiteral("b-1")); }, "bl_annule",
         {}},
        {"annulation sans droit", [&](Livraisons &l) { livre(l); l.retirerDroit(droits::livraisons_annuler); }, annuler,
         "droit_insuffisant", {}},
        {"annulation d'un brouillon", [](Livraisons &l) { l.enregistrer({}); }, annuler, "bl_non_valide",
         {}},
        {"annulation d'un bon annulé", [](Livraisons &l) {
             l.bonLivraison("b-1", "f-1", std::nullopt, "annuler");
             l.dernier = QStringLiteral("b-1");
         },
         annuler, "bl_deja_annule", {}},
        // A sale the server made after the validation, and one of this
        // workstation it has not answered; one made before does not count.
        {"annulation après des ventes",
         [&](Livraisons &l) {
             livre(l);
             // The validation is stamped 10:00:00.000, so this sale is one millisecond later. It
             // is the only movement of p-1, and enough to put the product in the message. p-2 has
             // several rows and is still named once.
             l.venteServeur("p-1", "vente_menu", "2026-03-29T10:00:00.001");
             l.venteServeur("p-2", "vente", "2026-03-29T09:59:59.999");
             l.venteServeur("p-2", "ajustement", "2026-03-29T11:00:00");
             l.venteLocale("p-2", false);
         },
         annuler, "produits_vendus",
         QStringLiteral("Annulation impossible du BL BL-1 : des produits ont déjà été vendus depuis sa validation "
                        "(Riz 25 kg, Huile 5 l).")},
        {"annulation d'un stock entamé",
         [&](Livraisons &l) {
             livre(l);
             // Each product must still hold the whole delivered unit. p-2 is one thousandth short,
             // the smallest lack possible, and is refused like p-1. The message lists both, in
             // units with a decimal comma.
             l.stock("p-1", 500, 0);
             l.stock("p-2", 999, 0);
         },
         annuler, "stock_insuffisant_annulation",
         QStringLiteral("Annulation impossible : stock insuffisant pour retirer la livraison : Riz 25 kg (stock 0,5, "
                        "à retirer 1); Huile 5 l (stock 0,999, à retirer 1);")},
        {"suppression sans droit", [](Livraisons &l) { l.enregistrer({}); l.retirerDroit(droits::livraisons_delete); },
         [](Livraisons &l) { l.stocks.supprimerBl(l.dernier); }, "droit_insuffisant", {}},
        {"suppression d'un bon validé", livre, [](Livraisons &l) { l.stocks.supprimerBl(l.dernier); },
         "suppression_bl_valide", {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        remettre();
        c.preparer(*this);
        base.supprimerTout(base.outboxOps());
        refuseSansRienEcrire([&] { c.appel(*this); }, c.code, c.message, [this] { return etat(); });
    }
}

// Deleting a draft does not simply reopen its order: the status is worked out from the notes that
// remain. The first note is still validated, so the order stays livree, where the deletion of an
// order's only note leaves it valide.
TEST_F(Livraisons, laSuppressionRecalculeLaCommande)
{
    commandeValidee();
    const QString premier = enregistrer({livree("p-1", 1000, 10)}, std::nullopt, QStringLiteral("BL-1"),
                                        QStringLiteral("2026-03-29"), QStringLiteral("c-1"));
    stocks.validerBl(premier);
    // A second draft of the same order, written as the pull brings it.
    bonLivraison("b-2", "f-1", QStringLiteral("c-1"), "encours");
    stocks.supprimerBl(QStringLiteral("b-2"));
    EXPECT_EQ(statutCommande(), QStringLiteral("livree"));
    EXPECT_EQ(operations().back().payload(), QStringLiteral(R"({"uuid":"b-2"})"));
}

// The till reads the stock a validated note brought in.
TEST_F(Livraisons, uneLivraisonValideeRemonteLeStockDeLaCaisse)
{
    // The till shows the stock less the sales the server has not confirmed: 1 unit less 1 gives 0.
    // The delivery of 2.5 raises the stock to 3.5, and the pending sale still counts, hence 2.5 in
    // both services.
    stock("p-1", 1000, 0);
    venteLocale("p-1", false);
    // The till works on the same database as the stock service and shares the bench clock, so it
    // sees the validated note without any exchange between the two.
    CaisseService caisse(base, QStringLiteral("AB12"), [this] { return app.maintenant; },
                         [] { return QStringLiteral("c-uuid"); });
    ASSERT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 0);
    stocks.validerBl(enregistrer({livree("p-1", 2500, 10)}));
    EXPECT_EQ(caisse.stockAffiche(QStringLiteral("p-1")), 2500);
    EXPECT_EQ(stocks.stockAffiche(QStringLiteral("p-1")), 2500);
}

} // namespace
