/*
 * Exercises the query layer against a temporary SQLite database: inserts, upserts, updates,
 * deletes, selections and raw SQL. The fixture creates three trial tables anew for each test,
 * which then adds its own rows. Companions carry the values to write and may leave columns unset,
 * while Selection objects carry the condition, order, limit and offset to read with. Results are
 * read back through the same layer, and some tests also compare the recorded SQL text or the
 * SQLite error code.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/tables/essai.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// A fixed time, so that the rows don't depend on the clock.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);

class Requetes : public testing::Test
{
protected:
    // Members are built in the order they are declared, so essai has to stay declared ahead of the
    // tables, which take its database here.
    Requetes() : articles(essai.base()), journaux(essai.base()), reglages(essai.base())
    {
        // The tables are created from their own declarations, so the constraints and defaults
        // tested below come from there and not from SQL written here.
        for (const auto *d : {&ArticlesEssaiTable::declaration(), &JournauxEssaiTable::declaration(),
                              &ReglagesEssaiTable::declaration()})
            essai.base().executerSql(d->creationSql());
    }

    void insererArticle(const QString &uuid, const QString &libelle, qint64 prix)
    {
        essai.base().inserer(articles, ArticlesEssaiCompanion::insert(uuid, libelle, prix, instant));
    }

    // Returns the labels in the order the query gives them. Without an order in the selection that
    // order is up to SQLite, so the tests that expect several labels pass one.
    QStringList libelles(const Selection &selection = {})
    {
        QStringList resultat;
        for (const auto &a : essai.base().selectionner(articles, selection))
            resultat << a.libelle();
        return resultat;
    }

    // Goes through raw SQL to reach SQLite's implicit rowid. The row must exist, since the first
    // result is taken without a check.
    qint64 rowid(const QString &uuid)
    {
        const auto lignes = essai.base().requeteSql(QStringLiteral("SELECT rowid FROM articles_essai WHERE uuid = ?"), {uuid});
        return std::get<qint64>(lignes.at(0).valeurs().at(0));
    }

    BaseTemporaire essai;
    ArticlesEssaiTable articles;
    JournauxEssaiTable journaux;
    ReglagesEssaiTable reglages;
};

} // namespace

// The upsert must update the row in place. SQLite's INSERT OR REPLACE would delete and reinsert
// it, losing motif and giving it a new rowid.
TEST_F(Requetes, lInsertionOuMiseAJourGardeLeRowidEtLesColonnesAbsentes)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    ArticlesEssaiCompanion motif;
    motif.motif = QStringLiteral("promo");
    essai.base().mettreAJour(articles, motif, articles.uuid().egal(QStringLiteral("a1")));
    // With a2 inserted after a1, a deleted and reinserted a1 could not get its old rowid back:
    // SQLite would take one above the highest in use.
    insererArticle(QStringLiteral("a2"), QStringLiteral("Sel"), 200);
    const qint64 avant = rowid(QStringLiteral("a1"));

    essai.base().insererOuMettreAJour(
        articles, ArticlesEssaiCompanion::insert(QStringLiteral("a1"), QStringLiteral("Sucre roux"), 650, instant));

    const auto a1 = essai.base().selectionner(articles, {.condition = articles.uuid().egal(QStringLiteral("a1"))}).at(0);
    EXPECT_EQ(a1.libelle(), QStringLiteral("Sucre roux"));
    EXPECT_EQ(a1.prixMineur(), 650);
    // motif isn't among the values given to the upsert, so promo must survive while the label and
    // the price change.
    EXPECT_EQ(a1.motif(), QStringLiteral("promo"));
    EXPECT_EQ(rowid(QStringLiteral("a1")), avant);
    EXPECT_EQ(libelles().size(), 2);

    // A new key is inserted.
    essai.base().insererOuMettreAJour(
        articles, ArticlesEssaiCompanion::insert(QStringLiteral("a3"), QStringLiteral("Thé"), 900, instant));
    EXPECT_EQ(libelles({.ordre = {articles.libelle().croissant()}}),
              QStringList({QStringLiteral("Sel"), QStringLiteral("Sucre roux"), QStringLiteral("Thé")}));
}

// An upsert settles a conflict on the key but must still raise the other constraints. The key a1
// exists, so the bad values meet a row that is already there.
TEST_F(Requetes, lInsertionOuMiseAJourLeveToujoursLesViolationsDeContrainte)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    struct Cas
    {
        const char *nom;
        ArticlesEssaiCompanion valeurs;
        int codeAttendu;
    };
    auto nulParSql = ArticlesEssaiCompanion::insert(QStringLiteral("a1"), QStringLiteral("Sucre"), 500, instant);
    // A null written as an SQL expression reaches SQLite, which reports the NOT NULL violation.
    // The null set directly at the end of this test is expected to fail with the code
    // donnees_invalides instead.
    nulParSql.statut = Valeur<QString>::expression({QStringLiteral("NULL"), {}});
    auto horsCheck = ArticlesEssaiCompanion::insert(QStringLiteral("a1"), QStringLiteral("Sucre"), 500, instant);
    // A C++ bool can't hold 2, so the value goes in as a bound argument to reach the CHECK.
    horsCheck.gestionStock = Valeur<bool>::expression({QStringLiteral("?"), {qint64(2)}});
    const Cas cas[] = {
        {"NOT NULL sur la ligne existante", nulParSql, SQLITE_CONSTRAINT_NOTNULL},
        {"CHECK du booléen sur la ligne existante", horsCheck, SQLITE_CONSTRAINT_CHECK},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            essai.base().insererOuMettreAJour(articles, c.valeurs);
            FAIL() << "violation acceptée";
        } catch (const SqliteException &erreur) {
            EXPECT_EQ(erreur.codeSqlite(), c.codeAttendu);
        }
        // The failed statement must leave the row as it was, with statut and gestionStock still at
        // their defaults.
        const auto a1 = essai.base().selectionner(articles).at(0);
        EXPECT_EQ(a1.statut(), QStringLiteral("l'actif"));
        EXPECT_TRUE(a1.gestionStock());
    }

    auto nulPresent = ArticlesEssaiCompanion::insert(QStringLiteral("a1"), QStringLiteral("Sucre"), 500, instant);
    nulPresent.statut = std::nullopt;
    EXPECT_THAT([&] { essai.base().insererOuMettreAJour(articles, nulPresent); }, LeveCode("donnees_invalides"));
}

TEST_F(Requetes, uneInsertionSimpleDUneCleExistanteEchoue)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    try {
        insererArticle(QStringLiteral("a1"), QStringLiteral("Autre"), 1);
        FAIL();
    } catch (const SqliteException &erreur) {
        // The code is SQLite's extended one, which tells a primary key conflict from the other
        // constraint failures.
        EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_EQ(libelles(), QStringList({QStringLiteral("Sucre")}));
}

TEST_F(Requetes, laMiseAJourNEcritQueLesValeursPresentes)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    insererArticle(QStringLiteral("a2"), QStringLiteral("Sel"), 200);
    ArticlesEssaiCompanion valeurs;
    valeurs.prixMineur = 550;
    // SQLite computes the expression from the stored value, here 0 + 1500, so no read is needed
    // beforehand.
    valeurs.quantiteMilli = Valeur<qint64>::expression({QStringLiteral(R"("quantite_milli" + ?)"), {qint64(1500)}});
    // Drops the SQL recorded for the two inserts, so that the update is the one entry left to
    // compare.
    essai.oublierInstructions();
    EXPECT_EQ(essai.base().mettreAJour(articles, valeurs, articles.uuid().egal(QStringLiteral("a1"))), 1);
    ASSERT_EQ(essai.instructions().size(), 1);
    // Unset columns such as libelle are absent from SET and so can't be overwritten. The order
    // isn't that of the assignments above, since quantite_milli comes first. The arguments have to
    // follow the placeholders: 1500, 550, then a1.
    EXPECT_EQ(essai.instructions()[0],
              QStringLiteral(R"(UPDATE "articles_essai" SET "quantite_milli" = ("quantite_milli" + ?), )"
                             R"("prix_mineur" = ? WHERE "articles_essai"."uuid" = ?)"));

    const auto lignes = essai.base().selectionner(articles, {.ordre = {articles.uuid().croissant()}});
    EXPECT_EQ(lignes.at(0).prixMineur(), 550);
    EXPECT_EQ(lignes.at(0).quantiteMilli(), 1500);
    EXPECT_EQ(lignes.at(0).libelle(), QStringLiteral("Sucre"));
    EXPECT_EQ(lignes.at(1).prixMineur(), 200);
}

TEST_F(Requetes, lesSelectionsFiltrentTrientEtLimitent)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    insererArticle(QStringLiteral("a2"), QStringLiteral("Sel"), 200);
    insererArticle(QStringLiteral("a3"), QStringLiteral("Thé"), 900);
    insererArticle(QStringLiteral("a4"), QStringLiteral("Café"), 1200);
    struct Cas
    {
        const char *nom;
        Selection selection;
        QStringList attendu;
    };
    // Limit 2 with offset 1 skips a1 and returns a2 and a3. An offset alone must work too,
    // although SQLite's grammar has no OFFSET without LIMIT. An empty list matches no row. In the
    // mixed condition, the price below 600 keeps Sucre and Sel, the negation removes Sel, and the
    // or adds Café.
    const Cas cas[] = {
        {"tout, par prix décroissant", {.ordre = {articles.prixMineur().decroissant()}},
         {"Café", "Thé", "Sucre", "Sel"}},
        {"condition et ordre", {.condition = articles.prixMineur().superieur(300), .ordre = {articles.prixMineur().croissant()}},
         {"Sucre", "Thé", "Café"}},
        {"limite et décalage", {.ordre = {articles.uuid().croissant()}, .limite = 2, .decalage = 1}, {"Sel", "Thé"}},
        {"décalage seul", {.ordre = {articles.uuid().croissant()}, .decalage = 3}, {"Café"}},
        {"dans une liste", {.condition = articles.uuid().dans({QStringLiteral("a4"), QStringLiteral("a2")}),
                            .ordre = {articles.uuid().croissant()}},
         {"Sel", "Café"}},
        {"liste vide", {.condition = articles.uuid().dans({})}, {}},
        {"et, ou, non",
         {.condition = (articles.prixMineur().inferieur(600) && !articles.libelle().egal(QStringLiteral("Sel")))
                       || articles.uuid().egal(QStringLiteral("a4")),
          .ordre = {articles.uuid().croissant()}},
         {"Sucre", "Café"}},
        {"nullable nul", {.condition = articles.motif().estNul() && articles.prixMineur().inferieurOuEgal(200)}, {"Sel"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(libelles(c.selection), c.attendu);
    }
}

TEST_F(Requetes, lesSuppressionsRetirentCeQuIlsVisent)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    insererArticle(QStringLiteral("a2"), QStringLiteral("Sel"), 200);
    insererArticle(QStringLiteral("a3"), QStringLiteral("Thé"), 900);
    // Deletes return the number of rows removed: 500 and 200 are below 600, 900 isn't.
    EXPECT_EQ(essai.base().supprimer(articles, articles.prixMineur().inferieur(600)), 2);
    EXPECT_EQ(libelles(), QStringList({QStringLiteral("Thé")}));
    EXPECT_EQ(essai.base().supprimerTout(articles), 1);
    EXPECT_TRUE(libelles().isEmpty());
}

TEST_F(Requetes, leJournalAutoIncrementeEtRefuseUnDoublonUnique)
{
    // The insert returns the identifier given by SQLite, which the next row follows by one.
    const qint64 premier = essai.base().inserer(journaux, JournauxEssaiCompanion::insert(QStringLiteral("op-1"), QStringLiteral("vente")));
    const qint64 second = essai.base().inserer(journaux, JournauxEssaiCompanion::insert(QStringLiteral("op-2"), QStringLiteral("vente")));
    EXPECT_EQ(second, premier + 1);
    try {
        essai.base().inserer(journaux, JournauxEssaiCompanion::insert(QStringLiteral("op-1"), QStringLiteral("encore")));
        FAIL();
    } catch (const SqliteException &erreur) {
        EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_UNIQUE);
    }
    // AUTOINCREMENT never hands out an identifier again, even after a delete.
    essai.base().supprimerTout(journaux);
    // The refused op-1 used up no identifier either, so the next one is still second + 1.
    EXPECT_EQ(essai.base().inserer(journaux, JournauxEssaiCompanion::insert(QStringLiteral("op-3"), QStringLiteral("x"))),
              second + 1);
    const auto lignes = essai.base().selectionner(journaux);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].niveau(), QStringLiteral("info"));
}

TEST_F(Requetes, uneInsertionSansValeurPrendLesValeursParDefaut)
{
    essai.oublierInstructions();
    const qint64 id = essai.base().inserer(reglages, ReglagesEssaiCompanion{});
    // SQL has no INSERT with an empty column list, so an empty companion needs the DEFAULT VALUES
    // form.
    EXPECT_EQ(essai.instructions(), QStringList({QStringLiteral(R"(INSERT INTO "reglages_essai" DEFAULT VALUES)")}));
    const auto lignes = essai.base().selectionner(reglages);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].id(), id);
    EXPECT_EQ(lignes[0].valeur(), std::nullopt);
    EXPECT_FALSE(lignes[0].actif());

    // Only the key given: an existing row stays as it is.
    ReglagesEssaiCompanion cleSeule;
    cleSeule.id = id;
    // Besides the key there is no column to update, yet the conflict must neither raise an error
    // nor add a row.
    essai.base().insererOuMettreAJour(reglages, cleSeule);
    EXPECT_EQ(essai.base().selectionner(reglages).size(), 1u);
}

TEST_F(Requetes, leSqlPersonnaliseLieSesArgumentsDansLOrdre)
{
    insererArticle(QStringLiteral("a1"), QStringLiteral("Sucre"), 500);
    insererArticle(QStringLiteral("a2"), QStringLiteral("Sel"), 200);
    // Arguments fill the placeholders from left to right: 2 multiplies, 300 filters. The price 200
    // becomes 400 and one changed row is reported.
    EXPECT_EQ(essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET prix_mineur = prix_mineur * ? WHERE prix_mineur < ?"),
                                       {qint64(2), qint64(300)}, {QStringLiteral("articles_essai")}),
              1);
    // BETWEEN includes both ends, so the price 500 is kept beside 400. ORDER BY 1 sorts on
    // libelle.
    const auto lignes = essai.base().requeteSql(
        QStringLiteral("SELECT libelle, prix_mineur FROM articles_essai WHERE prix_mineur BETWEEN ? AND ? ORDER BY 1"),
        {qint64(300), qint64(500)});
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(*lignes[0].valeur(QStringLiteral("libelle")), ValeurSql(QStringLiteral("Sel")));
    EXPECT_EQ(*lignes[0].valeur(QStringLiteral("prix_mineur")), ValeurSql(qint64(400)));
    // An unknown column name gives a null pointer, so a name that may be absent has to be checked
    // before the result is dereferenced.
    EXPECT_EQ(lignes[1].valeur(QStringLiteral("absente")), nullptr);
    // SQLite alone would read an unbound placeholder as NULL; here a missing argument must raise
    // an error.
    EXPECT_THROW(essai.base().requeteSql(QStringLiteral("SELECT ?"), {}), SqliteException);
}
