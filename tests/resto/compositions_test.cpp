/*
 * Tests how the recipe of a dish or a menu is saved and emptied: the rows stored, the cost carried
 * to the product, the rights asked and the operation queued. Each composition test acts through
 * the bench's service, then reads back the product, its rows, and the last operation's payload and
 * undo snapshot. Quantities are whole thousandths, so 250 stands for 0.25. New uuids come out as
 * u-1, u-2 and so on, shared by rows and operations, so an expected uuid depends on the saves
 * before it. The session test at the end follows how long the service lives.
 */
#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "tests/resto/banc_plats.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Lignes = std::vector<LigneComposition>;
using Rangee = std::tuple<QString, QString, qint64>;

QString s(const char *texte)
{
    // The literals hold accents, so they are decoded as UTF-8 before being compared with the
    // service's messages.
    return QString::fromUtf8(texte);
}

// Enough to save a dish, save a menu and empty a menu, so a refusal met with these rights comes
// from another rule. The create rights are not in it: for a save, create or edit is enough.
const QStringList tousLesDroits = {droits::plats_edit, droits::menus_edit, droits::menus_delete};

} // namespace

// Adds nothing to the bench and gives the tests their suite name. GoogleTest builds a new fixture
// object for each test.
class Compositions : public BancPlats
{
};

// The cost follows the recipe, on both purchase prices; the sale price, the
// average cost and the stock stay as they were.
TEST_F(Compositions, leCoutDeRevientSuitLaRecetteArrondiALaPlusProcheUnite)
{
    struct Cas
    {
        const char *nom;
        Lignes lignes;
        qint64 achat;
        qint64 achatHt;
    };
    // In the first case 0.25 × 1000 = 250 and 1.5 × 333 = 499.5 make 749.5, which rounds up to
    // 750. For the salt, 0.001 × 500 = 0.5 gives 1 and 0.001 × 499 = 0.499 gives 0. In the last
    // case 0.499 + 0.999 = 1.498 gives 1.
    const std::vector<Cas> cas = {
        {"0,25 à 1 000 et 1,5 à 333", {{"riz", 250}, {"huile", 1500}}, 750, 675},
        {"0,001 à 500 fait une unité, à 499 aucune", {{"sel", 1}}, 1, 0},
        {"0,001 à 499", {{"poivre", 1}}, 0, 0},
        {"la demi-unité monte", {{"poivre", 1}, {"huile", 3}}, 1, 1},
    };
    accorder({droits::plats_edit});
    // Written by hand before the saves, so that a save which reset or recomputed either value
    // would show below.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.cmupDix = 77, .stockMilli = 5000},
                     base.produitsLocaux().uuid().egal(QStringLiteral("plat")));
    // The dish is not cleared between cases: each save replaces the recipe before it, and the 0 of
    // the third case shows that no earlier cost stays.
    for (const auto &[nom, lignes, achat, achatHt] : cas) {
        SCOPED_TRACE(nom);
        service.enregistrer(QStringLiteral("plat"), lignes);
        const ProduitLocal plat = lu(QStringLiteral("plat"));
        EXPECT_EQ(plat.prixAchatMineur(), achat);
        EXPECT_EQ(plat.prixAchatHtMineur(), achatHt);
        EXPECT_EQ(plat.prixVenteMineur(), 3000);
        EXPECT_EQ(plat.cmupDix(), 77);
        EXPECT_EQ(plat.stockMilli(), 5000);
        // The new cost is stored on the product but has no "cout" key in the payload; a failure
        // prints the payload.
        EXPECT_FALSE(payload().contains("cout")) << payload().dump();
    }
}

// Saving again keeps every row's uuid; replacing an ingredient gives only
// the new one a new uuid and deletes the old row. The payload and the undo
// snapshot name the same uuids.
TEST_F(Compositions, leRemplacementGardeLesUuidsDesComposantsRestes)
{
    struct Cas
    {
        const char *nom;
        Lignes lignes;
        // In the order of the lines given to the save, which the rows must follow: the salt placed
        // first is read first, although its row is the newest.
        std::vector<Rangee> attendu;
        // After the product and the rows as they were: the rows created.
        std::vector<QString> crees;
    };
    // The first save draws u-1 and u-2 for its rows, then u-3 for its operation. The second
    // creates no row and draws only u-4, so the salt of the third gets u-5. The rice keeps u-1
    // although its quantity and its place both change.
    const std::vector<Cas> cas = {
        // The operations take uuids too: u-3, then u-4.
        {"la première fois", {{"riz", 250}, {"huile", 1500}},
         {{"u-1", "riz", 250}, {"u-2", "huile", 1500}}, {"u-1", "u-2"}},
        {"la même composition", {{"riz", 250}, {"huile", 1500}},
         {{"u-1", "riz", 250}, {"u-2", "huile", 1500}}, {}},
        {"l'huile remplacée par le sel, placé devant", {{"sel", 10}, {"riz", 300}},
         {{"u-5", "sel", 10}, {"u-1", "riz", 300}}, {"u-5"}},
    };
    accorder({droits::plats_create});
    std::vector<Rangee> avant;
    // The cases form a chain, each starting from the rows the previous one left, so they cannot be
    // reordered or run alone.
    for (const auto &[nom, lignes, attendu, crees] : cas) {
        SCOPED_TRACE(nom);
        // Read before the save, because the undo snapshot must hold these states and not the new
        // ones.
        const ProduitLocal platAvant = lu(QStringLiteral("plat"));
        const auto lignesAvant = service.detail(QStringLiteral("plat"))->lignes;
        service.enregistrer(QStringLiteral("plat"), lignes);
        // The structured binding hides the fixture's method of the same name, hence this->.
        EXPECT_EQ(this->lignes(QStringLiteral("plat")), attendu);

        // The payload carries the whole list as it stands after the save, not the difference, with
        // quantities as decimals: 250 becomes 0.25.
        Json lignesPayload = Json::array();
        for (const auto &[uuid, composant, quantite] : attendu)
            lignesPayload.push_back({{"uuid", uuid.toStdString()},
                                     {"composant_uuid", composant.toStdString()},
                                     {"quantite", double(quantite) / 1000.0}});
        EXPECT_EQ(payload(), (Json{{"parent_uuid", "plat"}, {"lignes", lignesPayload}}));
        EXPECT_EQ(operations().back().type(), QStringLiteral("composition.enregistrer"));

        // The array is compared in order: the product, the rows before the save, then the rows
        // created. In the third case that is the dish, u-1 and u-2 as they were, then u-5.
        Json multi = Json::array({{{"table", "produits_locaux"}, {"uuid", "plat"}, {"ligne", platAvant.toJson()}}});
        for (const auto &ligne : lignesAvant)
            multi.push_back({{"table", "compositions_locales"}, {"uuid", ligne.uuid().toStdString()}, {"ligne", ligne.toJson()}});
        // A created row had no former state, so its entry holds null; restoring it means deleting
        // the row.
        for (const auto &uuid : crees)
            multi.push_back({{"table", "compositions_locales"}, {"uuid", uuid.toStdString()}, {"ligne", nullptr}});
        EXPECT_EQ(annulation(), (Json{{"multi", multi}}));
    }
    // The rice's row has lived through the three saves and has the unit "kg"; the salt's row has
    // none, so a reader must accept an empty unit.
    const auto stockee = base.compositionsLocales().trouver(QStringLiteral("u-1"));
    EXPECT_EQ(stockee->uniteMesure(), std::optional<QString>(QStringLiteral("kg")));
    EXPECT_EQ(base.compositionsLocales().trouver(QStringLiteral("u-5"))->uniteMesure(), std::nullopt);
    EXPECT_FALSE(base.compositionsLocales().trouver(QStringLiteral("u-2")));
}

// The server's refusal puts back the composition and the prices as they were
// before the save, the rows it created gone.
TEST_F(Compositions, lInstantaneRemetLaCompositionPrecedente)
{
    accorder({droits::plats_edit});
    service.enregistrer(QStringLiteral("plat"), {{"riz", 250}, {"huile", 1500}});
    // The state between the two saves is what the second snapshot must bring back, not the dish
    // without a recipe.
    const ProduitLocal platAvant = lu(QStringLiteral("plat"));
    const auto lignesAvant = lignes(QStringLiteral("plat"));
    service.enregistrer(QStringLiteral("plat"), {{"sel", 10}, {"riz", 300}});

    // The last operation is the second save. Undoing it takes three different repairs: the deleted
    // oil row returns, the rice goes from 300 back to 250, and the created salt row disappears.
    EXPECT_EQ(RestaurationAnnulation(base).restaurer(*operations().back().annulation()), 0);
    EXPECT_EQ(lu(QStringLiteral("plat")), platAvant);
    EXPECT_EQ(lignes(QStringLiteral("plat")), lignesAvant);
    // Counts the whole table, so a salt row left behind would be seen even if it no longer
    // belonged to the dish.
    EXPECT_EQ(base.selectionner(base.compositionsLocales()).size(), 2u);
}

// Each refusal comes before any write: the composition already there, the
// prices and the outbox stay as they were.
TEST_F(Compositions, unRefusNeChangeRien)
{
    struct Cas
    {
        const char *nom;
        const char *parent;
        Lignes lignes;
        QStringList droits;
        const char *code;
        const char *message;
    };
    const char *const refusDroit = "Vous n'avez pas le droit d'effectuer cette action.";
    const char *const composantInvalide = "Composant invalide ou non disponible.";
    const char *const menuDansMenu = "Un menu ne peut pas contenir un autre menu, ni se contenir lui-même.";
    // The code depends on the parent: the inactive "vieux" gives "composant_invalide" in a dish
    // but "article_invalide" in a menu, and a menu inside a menu has a code of its own. Several
    // bad lines follow a valid one, and the two "riz" of the duplicate are not neighbours, so
    // checking the first line or adjacent lines would not be enough.
    const std::vector<Cas> cas = {
        {"un produit inconnu", "absent", {{"riz", 1}}, tousLesDroits, "introuvable", "Produit introuvable."},
        {"un ingrédient comme parent", "riz", {{"sel", 1}}, tousLesDroits, "produit_non_compose",
         "Ce produit n'est ni un plat ni un menu."},
        {"un plat sans droit", "plat", {{"riz", 1}}, {}, "droit_insuffisant", refusDroit},
        {"un plat avec les droits des menus", "plat", {{"riz", 1}},
         {droits::menus_create, droits::menus_edit, droits::menus_delete}, "droit_insuffisant", refusDroit},
        {"un menu avec les droits des plats", "menu", {{"riz", 1}}, {droits::plats_create, droits::plats_edit},
         "droit_insuffisant", refusDroit},
        {"un menu avec le seul droit de le vider", "menu", {{"riz", 1}}, {droits::menus_delete}, "droit_insuffisant",
         refusDroit},
        {"aucune ligne", "plat", {}, tousLesDroits, "composition_vide",
         "Ajoutez au moins un composant (ou videz la composition)."},
        {"un composant deux fois", "plat", {{"riz", 1}, {"sel", 2}, {"riz", 3}}, tousLesDroits, "composant_en_double",
         "Ce composant a déjà été ajouté."},
        {"une quantité nulle", "plat", {{"riz", 1}, {"sel", 0}}, tousLesDroits, "quantite_composant_invalide",
         "La quantité doit être au moins 0,001."},
        {"une quantité négative", "menu", {{"riz", -5}}, tousLesDroits, "quantite_composant_invalide",
         "La quantité doit être au moins 0,001."},
        {"un composant inconnu", "plat", {{"riz", 1}, {"absent", 1}}, tousLesDroits, "composant_invalide",
         composantInvalide},
        {"un composant inactif", "plat", {{"vieux", 1}}, tousLesDroits, "composant_invalide", composantInvalide},
        {"un article inactif dans un menu", "menu", {{"vieux", 1}}, tousLesDroits, "article_invalide",
         "Article invalide ou non disponible."},
        {"un produit simple dans un plat", "plat", {{"coca", 1}}, tousLesDroits, "composant_invalide",
         composantInvalide},
        {"un menu dans un plat", "plat", {{"menu", 1}}, tousLesDroits, "composant_invalide", composantInvalide},
        {"un plat dans un plat", "plat", {{"plat", 1}}, tousLesDroits, "composant_invalide", composantInvalide},
        {"un menu dans un menu", "menu", {{"plat", 1}, {"menu-2", 1}}, tousLesDroits, "menu_dans_menu",
         menuDansMenu},
        {"le menu dans lui-même", "menu", {{"menu", 1}}, tousLesDroits, "menu_dans_menu", menuDansMenu},
    };
    // Written directly to the table, so that both parents have a composition a refused save could
    // damage.
    ligne(QStringLiteral("c-1"), QStringLiteral("plat"), QStringLiteral("riz"), 200);
    ligne(QStringLiteral("c-2"), QStringLiteral("menu"), QStringLiteral("plat"), 1000);
    for (const auto &[nom, parent, lignes, droits, code, message] : cas) {
        SCOPED_TRACE(nom);
        // Each case must run with its own rights and nothing left from the previous one; "un plat
        // sans droit" needs none at all.
        base.supprimerTout(base.droitsLocaux());
        accorder(droits);
        // Taken after the rights are set, so that only the refused call lies between the two
        // readings.
        const std::string avant = contenu();
        EXPECT_EQ(refusDe([&] { service.enregistrer(QString::fromUtf8(parent), lignes); }),
                  std::make_pair(QString::fromUtf8(code), s(message)));
        EXPECT_EQ(contenu(), avant);
    }
}

// A menu holds dishes, ingredients and simple products, at their own prices.
TEST_F(Compositions, unMenuAccepteToutSaufUnMenu)
{
    accorder({droits::menus_create});
    // The dish's prices are set without saving a recipe for it, so the menu's cost has to come
    // from the prices stored on the dish.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.prixAchatMineur = 1200, .prixAchatHtMineur = 1000},
                     base.produitsLocaux().uuid().egal(QStringLiteral("plat")));
    service.enregistrer(QStringLiteral("menu"), {{"plat", 1000}, {"coca", 2000}, {"sel", 500}});
    EXPECT_EQ(lignes(QStringLiteral("menu")),
              (std::vector<Rangee>{{"u-1", "plat", 1000}, {"u-2", "coca", 2000}, {"u-3", "sel", 500}}));
    // One dish at 1200, two "coca" at 400 and half a unit of salt at 500 make 2250.
    EXPECT_EQ(lu(QStringLiteral("menu")).prixAchatMineur(), 1200 + 800 + 250);
    // On this price the "coca" adds nothing, and the salt's 0.5 × 499 = 249.5 rounds to 250.
    EXPECT_EQ(lu(QStringLiteral("menu")).prixAchatHtMineur(), 1000 + 0 + 250);
}

// Saving and emptying take different codes: emptying a menu needs
// "menus.delete", which saving does not accept.
TEST_F(Compositions, lesDroitsDeSauverEtDeViderParPlatEtParMenu)
{
    struct Cas
    {
        const char *parent;
        QStringList droits;
        bool sauver;
        bool vider;
    };
    // For a dish, the edit right covers both actions. For a menu no single right here does: create
    // and edit save, delete empties.
    const std::vector<Cas> cas = {
        {"plat", {droits::plats_edit}, true, true},
        {"plat", {droits::plats_create}, true, false},
        {"plat", {droits::menus_delete}, false, false},
        {"menu", {droits::plats_edit}, false, false},
        {"menu", {droits::menus_create}, true, false},
        {"menu", {droits::menus_edit}, true, false},
        {"menu", {droits::menus_delete}, false, true},
    };
    for (const auto &[parent, droits, sauver, vider] : cas) {
        SCOPED_TRACE(QStringLiteral("%1 avec %2").arg(QString::fromUtf8(parent), droits.join(u',')).toStdString());
        base.supprimerTout(base.droitsLocaux());
        // A refused emptying leaves "c-1" in the table, and the same uuid is inserted again in the
        // next turn.
        base.supprimerTout(base.compositionsLocales());
        accorder(droits);
        // Kept as a callable, because LeveCode has to run it itself to catch what it throws.
        const auto sauve = [&] { service.enregistrer(QString::fromUtf8(parent), {{"sel", 1}}); };
        if (sauver)
            EXPECT_NO_THROW(sauve());
        else
            EXPECT_THAT(sauve, LeveCode("droit_insuffisant"));

        // Gives the emptying a row to delete even when the save above was refused.
        ligne(QStringLiteral("c-1"), QString::fromUtf8(parent), QStringLiteral("riz"), 100);
        const auto vide = [&] { service.vider(QString::fromUtf8(parent)); };
        if (vider)
            EXPECT_NO_THROW(vide());
        else
            EXPECT_THAT(vide, LeveCode("droit_insuffisant"));
        EXPECT_EQ(lignes(QString::fromUtf8(parent)).empty(), vider);
    }
}

// Emptying deletes the rows with their snapshot and keeps the prices; an
// empty composition queues nothing.
TEST_F(Compositions, viderRetireLesLignesEtGardeLesPrix)
{
    accorder({droits::plats_edit});
    service.enregistrer(QStringLiteral("plat"), {{"riz", 250}, {"huile", 1500}});
    const auto lignesAvant = service.detail(QStringLiteral("plat"))->lignes;

    service.vider(QStringLiteral("plat"));
    EXPECT_TRUE(lignes(QStringLiteral("plat")).empty());
    // The cost of the recipe just removed stays on the dish; it does not fall back to 0.
    EXPECT_EQ(lu(QStringLiteral("plat")).prixAchatMineur(), 750);
    EXPECT_EQ(lu(QStringLiteral("plat")).prixAchatHtMineur(), 675);
    EXPECT_EQ(operations().back().type(), QStringLiteral("composition.vider"));
    EXPECT_EQ(payload(), (Json{{"parent_uuid", "plat"}}));
    // Unlike a save's snapshot, this one does not name the product, which emptying leaves
    // unchanged.
    Json multi = Json::array();
    for (const auto &ligne : lignesAvant)
        multi.push_back({{"table", "compositions_locales"}, {"uuid", ligne.uuid().toStdString()}, {"ligne", ligne.toJson()}});
    EXPECT_EQ(annulation(), (Json{{"multi", multi}}));

    const std::string avant = contenu();
    service.vider(QStringLiteral("plat"));
    EXPECT_EQ(contenu(), avant);

    // The parent is still checked when there is nothing to empty: an unknown product is not taken
    // for an empty composition.
    for (const auto &[parent, code] : {std::pair{"absent", "introuvable"}, std::pair{"coca", "produit_non_compose"}})
        EXPECT_THAT([&] { service.vider(QString::fromUtf8(parent)); }, LeveCode(code));
}

// The list counts each active dish's rows, by label, and follows the
// compositions as well as the products.
TEST_F(Compositions, laListeCompteLesLignesEtSuitLesCompositions)
{
    produit(QStringLiteral("plat-b"), QStringLiteral("Attiéké poisson"), QStringLiteral("Plat"));
    // Inactive, with a label that would sort first, so its absence from the view is plain to see.
    produit(QStringLiteral("plat-c"), QStringLiteral("Ancien plat"), QStringLiteral("Plat"), {.statut = QStringLiteral("in")});
    ligne(QStringLiteral("c-1"), QStringLiteral("plat"), QStringLiteral("riz"), 100);
    ligne(QStringLiteral("c-2"), QStringLiteral("plat"), QStringLiteral("sel"), 100);
    // Declared before suivi, so it is destroyed after it; the callback holds a reference to this
    // vector.
    std::vector<std::pair<QString, qint64>> vue;
    const auto suivi = service.observer(QStringLiteral("Plat"), [&](const std::vector<ProduitCompose> &produits) {
        vue.clear();
        for (const auto &p : produits)
            vue.emplace_back(p.produit.uuid(), p.composants);
    });
    using Vue = std::vector<std::pair<QString, qint64>>;
    // Nothing has been written since the call to observer, so it delivers the current list by
    // itself. A dish without rows is listed with 0.
    EXPECT_EQ(vue, (Vue{{"plat-b", 0}, {"plat", 2}}));

    accorder({droits::plats_edit});
    service.vider(QStringLiteral("plat"));
    // Emptying does not change the product, so this new count can only come from following the
    // composition rows.
    EXPECT_EQ(vue, (Vue{{"plat-b", 0}, {"plat", 0}}));
    service.enregistrer(QStringLiteral("plat-b"), {{"riz", 1}});
    EXPECT_EQ(vue, (Vue{{"plat-b", 1}, {"plat", 0}}));
}

// A dish takes active ingredients only; a menu anything active but a menu.
TEST_F(Compositions, lesComposantsPossiblesSelonLeType)
{
    const auto uuids = [&](const char *parent) {
        std::vector<QString> resultat;
        for (const auto &p : service.composantsPossibles(lu(QString::fromUtf8(parent))))
            resultat.push_back(p.uuid());
        return resultat;
    };
    using Uuids = std::vector<QString>;
    // The order counts too. The inactive "vieux" is in neither list, and the menu is offered
    // neither itself nor "menu-2".
    EXPECT_EQ(uuids("plat"), (Uuids{"huile", "poivre", "riz", "sel"}));
    EXPECT_EQ(uuids("menu"), (Uuids{"coca", "huile", "poivre", "riz", "sel", "plat"}));
    // An unknown uuid gives an empty result here, whereas saving or emptying it throws
    // "introuvable".
    EXPECT_FALSE(service.detail(QStringLiteral("absent")));
}

// The session holds the service for its company's session only.
TEST(PlatsSession, leServiceVitDuDemarrageDesServicesALaDeconnexion)
{
    BancSession banc;
    EXPECT_EQ(banc.controleur().services(), nullptr);
    banc.pret();
    ASSERT_NE(banc.controleur().services(), nullptr);
    // Points inside the services object, so it must not be used once the logout below has removed
    // that object.
    PlatsService *service = &banc.controleur().services()->plats;
    EXPECT_FALSE(service->detail(QStringLiteral("absent")));
    attendre(banc.controleur().deconnecter());
    EXPECT_EQ(banc.controleur().services(), nullptr);
}
