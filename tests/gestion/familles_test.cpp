/*
 * Drives family creation, renaming, deletion and name lookup on a local catalogue, checking both
 * the stored rows and the operations queued for sending. The fixture is the shared catalogue one,
 * which supplies the service, the seed helpers and the clock. Refusals sit in one table of delayed
 * actions, while the other tests make calls that succeed and then compare the queue entry, its
 * payload and its undo snapshot. Rows and operations draw their identifiers from one counter, so
 * the order of calls decides the numbers expected.
 */
#include "tests/gestion/catalogue_essai.h"

#include "gestion/droits.h"

namespace {

const QString edition = droits::products_famille_edit;
const QString consultation = droits::products_familles;
const QString suppression = droits::products_famille_delete;

using Familles = CatalogueEssai;

} // namespace

TEST_F(Familles, chaqueRefusDonneSonCodeEtSonMessageDansLOrdreSansRienEcrire)
{
    // These builders return the call instead of making it, since the table is built before its
    // rows are seeded. The captured char pointers stay valid because they point to string
    // literals.
    const auto creer = [](const char *nom) {
        return [nom](CatalogueEssai &e) { e.gestionFamilles.creerFamille(QString::fromUtf8(nom)); };
    };
    const auto renommer = [](const char *uuid, const char *nom) {
        return [uuid, nom](CatalogueEssai &e) {
            e.gestionFamilles.renommerFamille(QString::fromUtf8(uuid), QString::fromUtf8(nom));
        };
    };
    const auto supprimer = [](const char *uuid) {
        return [uuid](CatalogueEssai &e) { e.gestionFamilles.supprimerFamille(QString::fromUtf8(uuid)); };
    };
    const auto sansDroit = [](CatalogueEssai &e) { e.retirerDroits(); };
    // Clears the rights first, because the seed at the end of the table grants all three codes. A
    // case's own step therefore has to run after that seed.
    const auto seul = [](QString code) { return [code](CatalogueEssai &e) {
            e.retirerDroits();
            e.accorder({code});
        }; };
    const char *droit = "droit_insuffisant";
    const char *refusDroit = "Vous n'avez pas le droit d'effectuer cette action.";

    // A row gives a label, the expected code and message, the action, and a step of its own that
    // may be empty. The last argument is the seed common to the rows.
    verifierRefus(
        {
            {"creer sans aucun droit", droit, refusDroit, creer("Plats"), sansDroit},
            // The rights come first, before the name is looked at.
            {"creer sans droit avec un nom vide", droit, refusDroit, creer(""), sansDroit},
            {"creer avec le seul droit de suppression", droit, refusDroit, creer("Plats"), seul(suppression)},
            {"creer un nom de blancs", "nom_requis", "Le nom est obligatoire.", creer("  \t "), {}},
            {"creer un nom qui ne differe que par la casse", "famille_existante", "Une famille porte déjà ce nom.",
             creer("bOISSONS"), {}},
            {"creer le nom d'une famille inactive", "famille_existante", "Une famille porte déjà ce nom.",
             creer("Archives"), {}},
            {"creer avec des blancs autour d'un nom pris", "famille_existante", "Une famille porte déjà ce nom.",
             creer("  boissons  "), {}},
            {"creer une majuscule accentuee", "famille_existante", "Une famille porte déjà ce nom.",
             creer("ÉPICERIE"), {}},
            {"renommer avec le seul droit de consultation", droit, refusDroit, renommer("f-1", "Jus"),
             seul(consultation)},
            {"renommer une famille absente", "introuvable", "Famille introuvable.", renommer("f-9", "Jus"), {}},
            // The lookup comes before the name.
            {"renommer une famille absente d'un nom vide", "introuvable", "Famille introuvable.", renommer("f-9", ""),
             {}},
            {"renommer d'un nom vide", "nom_requis", "Le nom est obligatoire.", renommer("f-1", " "), {}},
            {"renommer du nom d'une autre famille", "famille_existante", "Une famille porte déjà ce nom.",
             renommer("f-1", "épicerie"), {}},
            {"supprimer avec les droits d'edition seulement", droit, refusDroit, supprimer("f-3"),
             [](CatalogueEssai &e) {
                 // Both other rights are held, so the refusal shows that deletion needs a right of
                 // its own.
                 e.retirerDroits();
                 e.accorder({edition, consultation});
             }},
            {"supprimer une famille absente", "introuvable", "Famille introuvable.", supprimer("f-9"), {}},
            {"supprimer une famille d'un produit inactif", "famille_non_vide",
             "Cette famille contient encore des produits.", supprimer("f-3"),
             [](CatalogueEssai &e) {
                 // A product blocks the deletion by merely pointing to the family; being inactive
                 // does not free it.
                 e.produit("p-1", {.familleUuid = QStringLiteral("f-3"), .statut = QStringLiteral("in")});
             }},
            // With both, the products are named.
            {"supprimer une famille de produits et de categories", "famille_non_vide",
             "Cette famille contient encore des produits.", supprimer("f-3"),
             [](CatalogueEssai &e) {
                 e.categorie("c-1", "Sodas", {.familleUuid = QStringLiteral("f-3")});
                 e.produit("p-1", {.familleUuid = QStringLiteral("f-3")});
             }},
            {"supprimer une famille d'une categorie inactive", "famille_non_vide",
             "Cette famille contient encore des catégories.", supprimer("f-3"),
             [](CatalogueEssai &e) {
                 // With no product in the family, the check goes on to the categories and the
                 // message changes. An inactive category counts as well.
                 e.categorie("c-1", "Sodas", {.familleUuid = QStringLiteral("f-3"), .statut = QStringLiteral("in")});
             }},
        },
        [this] {
            // The names of f-1 and f-2 are there to collide with, "épicerie" against "Épicerie"
            // included. f-3 is inactive, to show that such a name stays taken, and f-9 is left out
            // for the lookups that must fail.
            accorder({edition, consultation, suppression});
            famille("f-1", "Boissons");
            famille("f-2", "Épicerie");
            famille("f-3", "Archives", "in");
        });
}

TEST_F(Familles, uneCreationEnregistreEtEnvoieLeNomSansSesBlancs)
{
    // The name-only right is enough to create.
    accorder({consultation});
    // Seeded directly, so its blanks stay in the row. The name asked for is cut down to "plats"
    // and compared with the stored " Plats ", so they differ by more than case and the creation
    // goes through.
    famille("f-1", " Plats ");

    // Stored names are compared as stored, and accents are not folded.
    EXPECT_EQ(gestionFamilles.creerFamille(QStringLiteral("  plats  ")), QStringLiteral("u-1"));
    // u-2 went to the operation of the first creation, so the second family gets u-3.
    EXPECT_EQ(gestionFamilles.creerFamille(QStringLiteral("Epicerie fine")), QStringLiteral("u-3"));

    const auto lignes = base.selectionner(base.famillesLocales(), {.condition = base.famillesLocales().uuid().egal("u-1")});
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes.front().nom(), QStringLiteral("plats"));
    EXPECT_EQ(lignes.front().statut(), QStringLiteral("ac"));
    EXPECT_EQ(lignes.front().majLe(), std::nullopt);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("famille.creer"));
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("u-2"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"u-1","nom":"plats"})"));
    // A null "ligne" records that no row existed before, so undoing the creation has nothing to
    // put back.
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"familles_locales","uuid":"u-1","ligne":null})"));
    EXPECT_EQ(ops[0].creeLe(), app.maintenant);
    EXPECT_EQ(ops[1].payload(), QStringLiteral(R"({"uuid":"u-3","nom":"Epicerie fine"})"));
}

TEST_F(Familles, renommerNEnvoieQueLeNomEtSeulementQuandIlChange)
{
    accorder({edition});
    famille("f-1", "Boissons");
    const FamilleLocale avant = familles().front();

    // Once trimmed, the name equals the stored one, so the call ends without queuing an operation.
    gestionFamilles.renommerFamille(QStringLiteral("f-1"), QStringLiteral(" Boissons "));
    EXPECT_TRUE(operations().empty());

    // Its own name in capitals is no duplicate.
    gestionFamilles.renommerFamille(QStringLiteral("f-1"), QStringLiteral("BOISSONS "));

    EXPECT_EQ(familles().front().nom(), QStringLiteral("BOISSONS"));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("famille.modifier"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"f-1","champs":{"nom":"BOISSONS"}})"));
    // The snapshot holds the whole former row, while the payload above carries just the changed
    // field.
    EXPECT_EQ(ops[0].annulation()->toStdString(),
              Json({{"table", "familles_locales"}, {"uuid", "f-1"}, {"ligne", avant.toJson()}}).dump());
}

TEST_F(Familles, uneFamilleVideSeSupprimeAvecSonInstantane)
{
    accorder({suppression});
    famille("f-1", "Boissons", "in");
    famille("f-2", "Plats");
    // f-2 has a category and a product, so deleting f-1 succeeds only if the check is limited to
    // the family asked for.
    categorie("c-1", "Sodas", {.familleUuid = QStringLiteral("f-2")});
    produit("p-1", {.familleUuid = QStringLiteral("f-2")});
    const FamilleLocale avant = familles().front();

    gestionFamilles.supprimerFamille(QStringLiteral("f-1"));

    ASSERT_EQ(familles().size(), 1u);
    EXPECT_EQ(familles().front().uuid(), QStringLiteral("f-2"));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("famille.supprimer"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"f-1"})"));
    EXPECT_EQ(ops[0].annulation()->toStdString(),
              Json({{"table", "familles_locales"}, {"uuid", "f-1"}, {"ligne", avant.toJson()}}).dump());
}

TEST_F(Familles, leNomExisteSansRegarderLaCasseSaufPourLaFamilleNommee)
{
    famille("f-1", "Boissons", "in");
    EXPECT_TRUE(gestionFamilles.nomExiste(QStringLiteral("BOISSONS")));
    // The second argument leaves one family out of the search, which is how a rename can keep its
    // own name. Leaving out f-2 instead still finds f-1, as the next check shows.
    EXPECT_FALSE(gestionFamilles.nomExiste(QStringLiteral("BOISSONS"), QStringLiteral("f-1")));
    EXPECT_TRUE(gestionFamilles.nomExiste(QStringLiteral("boissons"), QStringLiteral("f-2")));
    EXPECT_FALSE(gestionFamilles.nomExiste(QStringLiteral("Boisson")));
    EXPECT_EQ(gestionFamilles.famille(QStringLiteral("f-1"))->nom(), QStringLiteral("Boissons"));
    // Unlike names, identifiers are matched with their case.
    EXPECT_EQ(gestionFamilles.famille(QStringLiteral("F-1")), std::nullopt);
}
