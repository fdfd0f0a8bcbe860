/*
 * Tests the creation, modification and deletion of categories through gestionCategories, each time
 * looking at both the local row and the queued operation. One table covers the refusals and the
 * order in which they are decided; the other tests cover the payload sent, the snapshot kept for
 * undoing, and the case where nothing changes. Most start from depart(), which inserts fixed
 * uuids, so a test that loops must first empty the categories and families. Payloads are compared
 * as text, which makes the order of their keys part of what is checked.
 */
#include "tests/gestion/catalogue_essai.h"

#include "gestion/droits.h"

namespace {

// Spelt so everywhere; the correctly spelt code grants nothing.
const QString edition = droits::prodducts_categorie_edit;
// A right apart from edition: the refusals below show that neither one stands in for the other.
const QString suppression = droits::products_categorie_delete;

// Each "é" is one QChar but two bytes in UTF-8, so a limit counted in bytes would see 380 and
// refuse a label that must pass.
const QString libelle190 = QString(190, QChar(u'é'));

class Categories : public CatalogueEssai
{
protected:
    // Two families, the second inactive, and a category of the first.
    void depart()
    {
        accorder({edition, suppression});
        famille("f-1", "Boissons");
        famille("f-2", "Archives", "in");
        categorie("c-1", "Sodas",
                  {.code = QStringLiteral("CAT-1"), .description = QStringLiteral("Froids"),
                   .familleUuid = QStringLiteral("f-1")});
    }
    // Reads the row again at each call, so a copy taken before an action can be compared with a
    // later one.
    CategorieLocale c1() { return gestionCategories.categorie(QStringLiteral("c-1")); }
};

} // namespace

TEST_F(Categories, chaqueRefusDonneSonCodeEtSonMessageDansLOrdreSansRienEcrire)
{
    using Famille = std::optional<QString>;
    // Captures by copy, because the returned call runs after these parameters are gone. The
    // description is always valid, which leaves the right, the label or the family as the cause of
    // a refusal.
    const auto creer = [](QString libelle, Famille famille = std::nullopt) {
        return [=](CatalogueEssai &e) { e.gestionCategories.creerCategorie(QStringLiteral("Note"), famille, libelle); };
    };
    // Apart from the uuid and the label, the defaults repeat what c-1 already holds, so a case
    // spells out only what should be refused.
    const auto modifier = [](const char *uuid, QString libelle, Famille famille = QStringLiteral("f-1")) {
        return [=](CatalogueEssai &e) {
            e.gestionCategories.modifierCategorie(QString::fromUtf8(uuid), true, QStringLiteral("Froids"), famille, libelle);
        };
    };
    const auto supprimer = [](const char *uuid) {
        return [uuid](CatalogueEssai &e) { e.gestionCategories.supprimerCategorie(QString::fromUtf8(uuid)); };
    };
    // Runs after depart() has granted both rights, hence the removal first; an empty list leaves
    // no right at all.
    const auto seul = [](QStringList codes) {
        return [codes](CatalogueEssai &e) {
            e.retirerDroits();
            e.accorder(codes);
        };
    };
    const char *droit = "droit_insuffisant";
    const char *refusDroit = "Vous n'avez pas le droit d'effectuer cette action.";
    const char *libelleRequis = "Le libelle est obligatoire.";

    // Cases with two faults pin the order of the checks. Creating "" without any right gives
    // "droit_insuffisant", so the right comes before the label; "" with family "f-9" gives
    // "libelle_requis", so the label comes before the family. When modifying, the category must
    // exist before its label is looked at: "c-9" with "" gives "introuvable".
    verifierRefus(
        {
            {"creer avec le code bien orthographie", droit, refusDroit, creer("Jus"),
             seul({QStringLiteral("products.categorie_edit"), suppression, droits::products_categories})},
            {"creer sans droit un libelle vide", droit, refusDroit, creer(""), seul({})},
            {"creer un libelle de blancs", "libelle_requis", libelleRequis, creer(" \t ")},
            {"creer un libelle de 191 caracteres", "libelle_trop_long", "Le libellé est trop long (190 caractères).",
             creer(libelle190 + QLatin1Char('x'))},
            {"creer dans une famille absente", "famille_inconnue", "Famille inconnue.", creer("Jus", "f-9")},
            // An empty uuid names no family either.
            {"creer dans une famille au uuid vide", "famille_inconnue", "Famille inconnue.", creer("Jus", QString())},
            {"creer un libelle vide dans une famille absente", "libelle_requis", libelleRequis, creer("", "f-9")},
            {"creer un libelle trop long dans une famille absente", "libelle_trop_long",
             "Le libellé est trop long (190 caractères).", creer(libelle190 + QLatin1Char('x'), "f-9")},
            {"modifier avec le seul droit de suppression", droit, refusDroit, modifier("c-1", "Jus"),
             seul({suppression})},
            {"modifier une categorie absente", "introuvable", "Catégorie introuvable.", modifier("c-9", "")},
            {"modifier d'un libelle vide", "libelle_requis", libelleRequis, modifier("c-1", "  ", "f-9")},
            {"modifier vers une famille absente", "famille_inconnue", "Famille inconnue.",
             modifier("c-1", "Sodas", "f-9")},
            {"supprimer avec le seul droit d'edition", droit, refusDroit, supprimer("c-1"), seul({edition})},
            {"supprimer une categorie absente", "introuvable", "Catégorie introuvable.", supprimer("c-9")},
            {"supprimer une categorie d'un produit inactif", "categorie_non_vide",
             "Impossible de supprimer cette catégorie car elle contient des produits.", supprimer("c-1"),
             [](CatalogueEssai &e) {
                 // An inactive product still counts: its categorieUuid is enough to block the
                 // deletion.
                 e.produit("p-1", {.statut = QStringLiteral("in"), .categorieUuid = QStringLiteral("c-1")});
             }},
        },
        [this] { depart(); });
}

TEST_F(Categories, uneCreationEnvoieSesQuatreChampsDansLOrdre)
{
    // The expected values in envoye serve twice, for the stored row and for the queued payload.
    struct Cas
    {
        const char *nom;
        QString description;
        std::optional<QString> famille;
        QString libelle;
        // The payload after its "uuid".
        Json envoye;
    };
    // Blanks are cut before any check or write: a blank description becomes null, and the last
    // label, 194 characters with its blanks, passes as 190. An inactive family such as f-2 is
    // accepted.
    const Cas cas[] = {
        {"sans famille ni description", QStringLiteral("   "), std::nullopt, QStringLiteral(" Jus "),
         {{"libelle", "Jus"}, {"description", nullptr}, {"famille_uuid", nullptr}}},
        {"famille inactive et description entouree de blancs", QStringLiteral("  Presses  "), QStringLiteral("f-2"),
         QStringLiteral("Jus"), {{"libelle", "Jus"}, {"description", "Presses"}, {"famille_uuid", "f-2"}}},
        {"libelle de 190 caracteres, blancs autour", QString(), QStringLiteral("f-1"),
         QStringLiteral("  ") + libelle190 + QStringLiteral("  "),
         {{"libelle", libelle190.toStdString()}, {"description", nullptr}, {"famille_uuid", "f-1"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Emptied so that the single operation found later is this case's own.
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.categoriesLocales());
        base.supprimerTout(base.famillesLocales());
        // Restarts the sequence, since each case expects its category to be "u-1".
        uuids = 0;
        depart();

        // The category must take the first uuid drawn; drawing another one before it would make
        // this "u-2".
        EXPECT_EQ(gestionCategories.creerCategorie(c.description, c.famille, c.libelle), QStringLiteral("u-1"));

        const CategorieLocale cree = gestionCategories.categorie(QStringLiteral("u-1"));
        // Json keeps insertion order and update() appends the new keys, so the first case becomes
        // {"uuid":"u-1","libelle":"Jus","description":null,"famille_uuid":null}.
        Json attendue = {{"uuid", "u-1"}};
        attendue.update(c.envoye);
        // The local row has a code and a statut that the payload doesn't send, and names the
        // family "familleUuid" where the payload says "famille_uuid".
        EXPECT_EQ(cree.toJson().dump(), Json({{"uuid", "u-1"},
                                              {"code", nullptr},
                                              {"libelle", attendue["libelle"]},
                                              {"description", attendue["description"]},
                                              {"familleUuid", attendue["famille_uuid"]},
                                              {"statut", "ac"}})
                                            .dump());
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QStringLiteral("categorie.creer"));
        EXPECT_EQ(ops[0].payload().toStdString(), attendue.dump());
        // The "ligne" is null because no row existed before; a modification or a deletion keeps
        // the whole former row there.
        EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"categories_locales","uuid":"u-1","ligne":null})"));
    }
}

TEST_F(Categories, uneModificationNEnvoieQueLesChampsChanges)
{
    // The apres member is a plain function pointer, so its lambdas can't capture; they can use
    // libelle190 only because it lives at namespace scope.
    struct Cas
    {
        const char *nom;
        bool actif;
        QString description;
        std::optional<QString> famille;
        QString libelle;
        // "champs" of the payload, in its order.
        Json champs;
        // What the stored row's columns differ by.
        CategorieLocale::Champs (*apres)(CategorieLocale::Champs);
        // Done before the call.
        const char *statut = "ac";
    };
    // The first cases repeat c-1's values except for one, so champs must hold that field alone.
    // The last changes all four and fixes their order: libelle, description, famille_uuid, statut,
    // whatever the order of the arguments.
    const Cas cas[] = {
        {"desactivation seule", false, QStringLiteral("Froids"), QStringLiteral("f-1"), QStringLiteral("Sodas"),
         {{"statut", "in"}},
         [](CategorieLocale::Champs c) {
             c.statut = QStringLiteral("in");
             return c;
         }},
        {"reactivation", true, QStringLiteral("Froids"), QStringLiteral("f-1"), QStringLiteral("Sodas"),
         {{"statut", "ac"}},
         [](CategorieLocale::Champs c) {
             c.statut = QStringLiteral("ac");
             return c;
         },
         "in"},
        {"description effacee", true, QStringLiteral("  "), QStringLiteral("f-1"), QStringLiteral("Sodas"),
         {{"description", nullptr}},
         [](CategorieLocale::Champs c) {
             // A description of blanks is stored as no description, not as an empty text.
             c.description.reset();
             return c;
         }},
        {"famille retiree", true, QStringLiteral("Froids"), std::nullopt, QStringLiteral("Sodas"),
         {{"famille_uuid", nullptr}},
         [](CategorieLocale::Champs c) {
             c.familleUuid.reset();
             return c;
         }},
        // No length limit once the category exists.
        {"libelle de 191 caracteres", true, QStringLiteral("Froids"), QStringLiteral("f-1"),
         libelle190 + QLatin1Char('x'), {{"libelle", (libelle190 + QLatin1Char('x')).toStdString()}},
         [](CategorieLocale::Champs c) {
             c.libelle = libelle190 + QLatin1Char('x');
             return c;
         }},
        {"tout change, vers une famille inactive", false, QStringLiteral(" Glaces "), QStringLiteral("f-2"),
         QStringLiteral(" Desserts "),
         {{"libelle", "Desserts"}, {"description", "Glaces"}, {"famille_uuid", "f-2"}, {"statut", "in"}},
         [](CategorieLocale::Champs c) {
             // The stored label is the cleaned one, without the blanks around " Desserts ".
             c.libelle = QStringLiteral("Desserts");
             c.description = QStringLiteral("Glaces");
             c.familleUuid = QStringLiteral("f-2");
             c.statut = QStringLiteral("in");
             return c;
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.categoriesLocales());
        base.supprimerTout(base.famillesLocales());
        depart();
        // Written straight to the database, so it queues nothing, and before the row is read, so
        // the snapshot has the right statut: "in" for the reactivation, an unchanged "ac"
        // elsewhere.
        base.mettreAJour(base.categoriesLocales(), CategoriesLocalesCompanion{.statut = QString::fromUtf8(c.statut)},
                         base.categoriesLocales().uuid().egal(QStringLiteral("c-1")));
        const CategorieLocale avant = c1();

        gestionCategories.modifierCategorie(QStringLiteral("c-1"), c.actif, c.description, c.famille, c.libelle);

        // Comparing whole rows also proves that the other columns, such as the code "CAT-1",
        // didn't move.
        EXPECT_EQ(c1(), CategorieLocale(c.apres(avant.champs())));
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QStringLiteral("categorie.modifier"));
        EXPECT_EQ(ops[0].payload().toStdString(), Json({{"uuid", "c-1"}, {"champs", c.champs}}).dump());
        // The snapshot holds the full row from before the call, even when a single field changed.
        EXPECT_EQ(ops[0].annulation()->toStdString(),
                  Json({{"table", "categories_locales"}, {"uuid", "c-1"}, {"ligne", avant.toJson()}}).dump());
    }
}

TEST_F(Categories, desValeursEgalesUneFoisNettoyeesNeMettentRienEnFile)
{
    depart();
    const CategorieLocale avant = c1();
    // Once trimmed, " Froids " and "Sodas  " equal the stored values. Comparing them before
    // trimming would queue a change of both fields.
    gestionCategories.modifierCategorie(QStringLiteral("c-1"), true, QStringLiteral(" Froids "), QStringLiteral("f-1"),
                              QStringLiteral("Sodas  "));
    EXPECT_EQ(c1(), avant);
    EXPECT_TRUE(operations().empty());
}

TEST_F(Categories, uneCategorieSansProduitSeSupprimeAvecSonInstantane)
{
    depart();
    categorie("c-2", "Jus");
    // A product in another category must not block the deletion of c-1.
    produit("p-1", {.categorieUuid = QStringLiteral("c-2")});
    // Read now, because the row is gone once the call returns and the snapshot must match it.
    const CategorieLocale avant = c1();

    gestionCategories.supprimerCategorie(QStringLiteral("c-1"));

    ASSERT_EQ(categories().size(), 1u);
    EXPECT_EQ(categories().front().uuid(), QStringLiteral("c-2"));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("categorie.supprimer"));
    // Only the uuid is sent; the full row stays in the undo snapshot.
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"c-1"})"));
    EXPECT_EQ(ops[0].annulation()->toStdString(),
              Json({{"table", "categories_locales"}, {"uuid", "c-1"}, {"ligne", avant.toJson()}}).dump());
}
