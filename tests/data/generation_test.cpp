/*
 * Checks the code produced from table declarations in two ways: the SQL text it gives is compared
 * character by character, then run on a temporary database to confirm that the engine accepts it.
 * CREATE TABLE, ADD COLUMN and CREATE INDEX each follow that path, and the text kept in the schema
 * is read back for tables and indexes. Names and aliases are checked on table objects tied to a
 * database. The last test goes the other way: it runs the generator on faulty declarations and
 * expects an error and no header.
 */
#include "tests/support/lancer_generateur.h"
#include "tests/support/schema_enregistre.h"
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "tests/data/tables/essai.h"


#include <gtest/gtest.h>

namespace {

QString texte(const char *sql)
{
    return QString::fromUtf8(sql);
}

// Tables come first because SQLite refuses an index on a table that does not exist yet. Only the
// articles table has its indexes created here.
void creerTout(BaseDeDonnees &base)
{
    for (const auto *d : {&ArticlesEssaiTable::declaration(), &JournauxEssaiTable::declaration(),
                          &DroitsEssaiTable::declaration()})
        base.executerSql(d->creationSql());
    for (const auto &index : ArticlesEssaiTable::indexDeclares())
        base.executerSql(index.creationSql());
}

} // namespace

TEST(Generation, leTexteCreateSuitLaFormeCommuneCaractereParCaractere)
{
    struct Cas
    {
        const char *nom;
        const DescriptionTable &table;
        QString attendu;
    };
    // The expected texts are adjacent raw literals that the compiler joins, so a space at the end
    // of one piece is part of the SQL. The doubled apostrophe in 'l''actif' is SQL escaping: the
    // default value itself is l'actif.
    const Cas cas[] = {
        {"chaque sorte de colonne", ArticlesEssaiTable::declaration(),
         texte(R"(CREATE TABLE IF NOT EXISTS "articles_essai" ("uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, )"
               R"("statut" TEXT NOT NULL DEFAULT 'l''actif', "quantite_milli" INTEGER NOT NULL DEFAULT 0, )"
               R"("prix_mineur" INTEGER NOT NULL, "taux" REAL NOT NULL DEFAULT 1.0, )"
               R"("gestion_stock" INTEGER NOT NULL DEFAULT 1 CHECK ("gestion_stock" IN (0, 1)), )"
               R"("motif" TEXT NULL, "cree_le" INTEGER NOT NULL, "modifie_le" INTEGER NULL, "note" INTEGER NULL, )"
               R"(PRIMARY KEY ("uuid"));)")},
        // An auto-increment key carries its own PRIMARY KEY: no clause at the end.
        {"clé auto-incrémentée et UNIQUE", JournauxEssaiTable::declaration(),
         texte(R"(CREATE TABLE IF NOT EXISTS "journaux_essai" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
               R"("op_uuid" TEXT NOT NULL UNIQUE, "message" TEXT NOT NULL, "niveau" TEXT NOT NULL DEFAULT 'info');)")},
        {"clé de configuration", DroitsEssaiTable::declaration(),
         texte(R"(CREATE TABLE IF NOT EXISTS "droits_essai" ("code" TEXT NOT NULL, PRIMARY KEY ("code"));)")},
    };
    // One database serves all three cases, which works because each case creates a table of a
    // different name.
    BaseTemporaire essai;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.table.creationSql(), c.attendu);
        essai.base().executerSql(c.table.creationSql());
        // SQLite does not store IF NOT EXISTS in its schema, so the expected text goes through
        // texteConserve before it is compared with what the engine recorded.
        EXPECT_EQ(sqlEnregistre(essai.base(), "table", c.table.nomSql), texteConserve(c.attendu));
    }
    const auto verification = essai.base().requeteSql(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(texteDiagnostic(verification.at(0).valeurs().at(0)), QStringLiteral("ok"));
}

TEST(Generation, leTexteCreateSePrendSousUnAutreNom)
{
    // The raw literal ends at the last parenthesis and quote, so the prefix compared stops right
    // after TEXT. Only the table name differs from the usual statement.
    EXPECT_TRUE(ArticlesEssaiTable::declaration()
                    .creationSql(QStringLiteral("articles_essai_copie"))
                    .startsWith(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "articles_essai_copie" ("uuid" TEXT)")));
}

TEST(Generation, chaqueColonneALeFragmentAddColumnDeSaDefinition)
{
    const auto &d = ArticlesEssaiTable::declaration();
    // Positions count from zero in declaration order: uuid is 0, gestion_stock is 6 and modifie_le
    // is 9. Moving a column in the declaration shifts these numbers.
    EXPECT_EQ(d.ajoutColonneSql(6), texte(R"(ALTER TABLE "articles_essai" ADD COLUMN "gestion_stock" INTEGER NOT NULL )"
                                          R"(DEFAULT 1 CHECK ("gestion_stock" IN (0, 1));)"));
    EXPECT_EQ(d.ajoutColonneSql(9), texte(R"(ALTER TABLE "articles_essai" ADD COLUMN "modifie_le" INTEGER NULL;)"));

    BaseTemporaire essai;
    // The table starts with the key column alone and must stay empty: SQLite refuses to add a NOT
    // NULL column without a default, such as libelle, to a table that has rows.
    essai.base().executerSql(QStringLiteral(R"(CREATE TABLE "articles_essai" ("uuid" TEXT NOT NULL))"));
    // The loop starts at 1 because column 0, uuid, already exists and adding it again would fail
    // as a duplicate.
    for (int i = 1; i < int(d.colonnes.size()); ++i)
        essai.base().executerSql(d.ajoutColonneSql(i));
    const auto colonnes = essai.base().requeteSql(QStringLiteral("SELECT name FROM pragma_table_info('articles_essai')"));
    // Stops the test on a different count, since the loop below reads both lists with the same
    // index.
    ASSERT_EQ(colonnes.size(), d.colonnes.size());
    for (size_t i = 0; i < colonnes.size(); ++i)
        EXPECT_EQ(texteDiagnostic(colonnes[i].valeurs()[0]), d.colonnes[i].nomSql);
}

TEST(Generation, lesIndexSontCreesParLeurInstructionExacte)
{
    const auto &index = ArticlesEssaiTable::indexDeclares();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].creationSql(), texte("CREATE INDEX articles_libelle ON articles_essai (libelle)"));
    EXPECT_EQ(index[1].creationSql(), texte("CREATE INDEX articles_statut_prix ON articles_essai (statut, prix_mineur)"));
    EXPECT_EQ(index[1].getter(), QStringLiteral("articlesStatutPrix"));

    BaseTemporaire essai;
    creerTout(essai.base());
    // No conversion is needed here, unlike for tables: the index statement has neither IF NOT
    // EXISTS nor a final semicolon, so the engine keeps it as written.
    EXPECT_EQ(sqlEnregistre(essai.base(), "index", QStringLiteral("articles_statut_prix")),
              index[1].creationSql());
}

TEST(Generation, lesNomsSuiventLaTable)
{
    BaseTemporaire essai;
    const ArticlesEssaiTable table(essai.base());
    EXPECT_EQ(table.nomSql(), QStringLiteral("articles_essai"));
    EXPECT_EQ(table.aliasedName(), QStringLiteral("articles_essai"));
    ASSERT_EQ(table.primaryKey().size(), 1u);
    EXPECT_EQ(table.primaryKey()[0].nomSql(), QStringLiteral("uuid"));
    EXPECT_EQ(table.prixMineur().sqlQualifie(), texte(R"("articles_essai"."prix_mineur")"));

    // An alias changes the qualifier of the columns but not the name of the real table. In SQLite,
    // excluded is the name an upsert uses for the row that could not be inserted.
    const ArticlesEssaiTable alias = table.createAlias(QStringLiteral("excluded"));
    EXPECT_EQ(alias.aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(alias.nomSql(), QStringLiteral("articles_essai"));
    EXPECT_EQ(alias.prixMineur().sqlQualifie(), texte(R"("excluded"."prix_mineur")"));
    // Compares addresses: the alias must refer to the very same database object, not to an equal
    // one.
    EXPECT_EQ(&alias.baseDeDonnees(), &essai.base());

    // A table declared without a singular name: its rows are the plural followed by Data.
    const DroitsEssaiData droit({.code = QStringLiteral("caisse.vendre")});
    EXPECT_EQ(droit.toString(), QStringLiteral("DroitsEssaiData(code: caisse.vendre)"));
    EXPECT_EQ(JournauxEssaiTable(essai.base()).primaryKey()[0].nomSql(), QStringLiteral("id"));
}

TEST(Generation, uneDeclarationFautiveEstRefuseeAvecSaLigne)
{
    struct Cas
    {
        const char *nom;
        const char *declaration;
        // A fragment looked for inside the error output, so a case may give the file and line or
        // just the telling words.
        const char *message;
    };
    const Cas cas[] = {
        {"type inconnu", "table t\n  colonne uuid chaine\n  cle uuid\n", "essai.tables:2: type inconnu"},
        {"défaut sur une colonne nullable", "table t\n  colonne uuid texte\n  colonne m texte nul defaut 'x'\n  cle uuid\n",
         "essai.tables:3: une colonne nullable n'a pas de défaut"},
        {"réel sans point", "table t\n  colonne uuid texte\n  colonne taux reel defaut 1\n  cle uuid\n",
         "essai.tables:3: défaut réel invalide"},
        {"texte sans apostrophes", "table t\n  colonne uuid texte\n  colonne s texte defaut actif\n  cle uuid\n",
         "essai.tables:3: le défaut d'un texte"},
        {"apostrophe non fermée", "table t\n  colonne uuid texte\n  colonne s texte defaut 'l''été\n  cle uuid\n",
         "essai.tables:3: texte entre apostrophes non fermé"},
        {"sans clé", "table t\n  colonne uuid texte\n", "essai.tables:1: « t » n'a pas de clé"},
        {"clé inconnue", "table t\n  colonne uuid texte\n  cle code\n", "n'est pas une colonne"},
        {"champ en double", "table t\n  colonne uuid texte\n  colonne uuid texte\n  cle uuid\n", "déclaré deux fois"},
        {"nom réservé", "table t\n  colonne uuid texte\n  colonne toJson texte\n  cle uuid\n", "nom réservé"},
        {"nom de la recherche par clé", "table t\n  colonne uuid texte\n  colonne trouver texte\n  cle uuid\n",
         "nom réservé"},
        {"index sur une colonne absente", "table t\n  colonne uuid texte\n  cle uuid\n  index t_x x\n", "absente de « t »"},
    };
    // The directory is shared by all cases, so a header written by one of them would also make the
    // following ones fail.
    QTemporaryDir dossier;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const FinGenerateur fin =
            lancerGenerateur(QStringLiteral(GENERATEUR_TABLES), dossier.filePath(QStringLiteral("essai.tables")),
                             c.declaration, {dossier.filePath(QStringLiteral("sortie")), QStringLiteral("essai.tables")});
        // A refusal is three things together: exit code 1, the message on the error output, and no
        // header left behind that a build could pick up.
        EXPECT_EQ(fin.code, 1);
        EXPECT_THAT(fin.erreurs, testing::HasSubstr(c.message));
        EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("sortie/essai.h"))));
    }
}
