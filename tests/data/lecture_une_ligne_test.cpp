/*
 * Checks the two ways of reading a single row: trouver, which looks a row up by its primary key,
 * and premier, which returns the first row of a selection. Both give an optional that is empty
 * when nothing matches. The fixture creates three tables with different kinds of key in a
 * temporary database, and each test inserts the rows it needs before reading. The last test looks
 * at the recorded SQL, to make sure that the engine does the limiting and not the C++ side.
 */
#include "tests/support/base_temporaire.h"
#include "tests/data/tables/essai.h"

#include <gtest/gtest.h>

namespace {

// A fixed moment, so that the inserted rows do not depend on the clock.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);

class LectureUneLigne : public testing::Test
{
protected:
    // Runs again for each test, since the framework builds a new fixture each time: every test
    // starts with empty tables.
    LectureUneLigne() : articles(essai.base()), journaux(essai.base()), droits(essai.base())
    {
        for (const auto *d : {&ArticlesEssaiTable::declaration(), &JournauxEssaiTable::declaration(),
                              &DroitsEssaiTable::declaration()})
            essai.base().executerSql(d->creationSql());
    }

    // Gives only the values the insertion requires; the remaining columns are left to their
    // defaults or to NULL.
    void insererArticle(const char *uuid, const char *libelle, qint64 prix)
    {
        essai.base().inserer(articles, ArticlesEssaiCompanion::insert(QString::fromUtf8(uuid),
                                                                      QString::fromUtf8(libelle), prix, instant));
    }

    // Returns the key the engine assigned, which the caller needs because the id is not chosen
    // here.
    qint64 insererJournal(const char *opUuid, const char *message)
    {
        return essai.base().inserer(
            journaux, JournauxEssaiCompanion::insert(QString::fromUtf8(opUuid), QString::fromUtf8(message)));
    }

    // Must stay declared before the tables: members are built in declaration order, and each table
    // receives this database in the constructor.
    BaseTemporaire essai;
    ArticlesEssaiTable articles;
    JournauxEssaiTable journaux;
    DroitsEssaiTable droits;
};

} // namespace

TEST_F(LectureUneLigne, laRechercheParCleRendLaLigneEntiereOuAucune)
{
    insererArticle("a1", "Sucre", 500);
    insererArticle("a2", "Sel", 200);
    const qint64 premierJournal = insererJournal("op-1", "ouvert");
    const qint64 secondJournal = insererJournal("op-2", "fermé");
    essai.base().inserer(droits, DroitsEssaiData({.code = QStringLiteral("ventes.remise")}));

    const auto article = articles.trouver(QStringLiteral("a2"));
    ASSERT_TRUE(article);
    // The same row read through an ordinary selection serves as the reference, so every field is
    // compared and not just the label.
    const auto lues = essai.base().selectionner(articles, {.condition = articles.uuid().egal(QStringLiteral("a2"))});
    EXPECT_EQ(article->champs(), lues.at(0).champs());
    EXPECT_EQ(article->libelle(), QStringLiteral("Sel"));

    // The text a found row gives, or none.
    const auto texte = [](const auto &ligne, auto champ) -> std::optional<QString> {
        if (!ligne)
            return std::nullopt;
        // The field is passed as a pointer to a member function, which lets one helper read rows
        // of three different types.
        return ((*ligne).*champ)();
    };
    struct Cas
    {
        const char *nom;
        std::optional<QString> trouve;
        std::optional<QString> attendu;
    };
    // The searches run while this list is being built, so all the insertions must come before it.
    // The last journal key plus one is certain to be absent, as no later row was added.
    const Cas cas[] = {
        {"clé texte présente", texte(articles.trouver(QStringLiteral("a1")), &ArticleEssai::libelle),
         QStringLiteral("Sucre")},
        {"clé texte absente", texte(articles.trouver(QStringLiteral("a3")), &ArticleEssai::libelle), std::nullopt},
        // Keys are compared as exact texts.
        {"clé texte d'une autre casse", texte(articles.trouver(QStringLiteral("A1")), &ArticleEssai::libelle),
         std::nullopt},
        {"clé vide", texte(articles.trouver(QString()), &ArticleEssai::libelle), std::nullopt},
        {"clé auto-incrémentée, la première", texte(journaux.trouver(premierJournal), &JournalEssai::message),
         QStringLiteral("ouvert")},
        {"clé auto-incrémentée, la seconde", texte(journaux.trouver(secondJournal), &JournalEssai::message),
         QStringLiteral("fermé")},
        {"clé auto-incrémentée absente", texte(journaux.trouver(secondJournal + 1), &JournalEssai::message),
         std::nullopt},
        {"clé de configuration présente",
         texte(droits.trouver(QStringLiteral("ventes.remise")), &DroitsEssaiData::code), QStringLiteral("ventes.remise")},
        {"clé de configuration absente",
         texte(droits.trouver(QStringLiteral("ventes.retour")), &DroitsEssaiData::code), std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.trouve, c.attendu);
    }
}

TEST_F(LectureUneLigne, laRechercheParCleLitLaBaseDeSaTableEtSonAlias)
{
    insererArticle("a1", "Sucre", 500);
    const ArticlesEssaiTable alias = articles.createAlias(QStringLiteral("a"));
    // Guards the next line, which dereferences the result of the same search.
    ASSERT_TRUE(alias.trouver(QStringLiteral("a1")));
    EXPECT_EQ(alias.trouver(QStringLiteral("a1"))->libelle(), QStringLiteral("Sucre"));

    // Another database with the same table does not see this one's rows.
    BaseTemporaire autre;
    // The table is created but left empty, so the search fails for lack of a row and not for lack
    // of a table.
    autre.base().executerSql(ArticlesEssaiTable::declaration().creationSql());
    EXPECT_FALSE(ArticlesEssaiTable(autre.base()).trouver(QStringLiteral("a1")));
}

TEST_F(LectureUneLigne, premierRendLaPremiereLigneDansLOrdreDemande)
{
    // Turns a missing row into a visible text, so that both outcomes compare as plain strings.
    const auto libelle = [](const std::optional<ArticleEssai> &ligne) {
        return ligne ? ligne->libelle() : QStringLiteral("(aucune)");
    };
    EXPECT_EQ(libelle(essai.base().premier(articles)), QStringLiteral("(aucune)"));
    EXPECT_EQ(libelle(essai.base().premier(articles, {.ordre = {articles.prixMineur().croissant()}})),
              QStringLiteral("(aucune)"));

    // Two articles share the price 200, Sel and Riz, so that the cases below can test how ties are
    // settled.
    insererArticle("a1", "Sucre", 500);
    insererArticle("a2", "Sel", 200);
    insererArticle("a3", "Thé", 900);
    insererArticle("a4", "Riz", 200);

    struct Cas
    {
        const char *nom;
        Selection selection;
        QString attendu;
    };
    // Ascending price ties a2 and a4 at 200, and the uuid then picks a2, Sel; ordering the same
    // pair by label gives Riz. The comparison superieur is strict: above 200 leaves Sucre at 500
    // as the cheapest, and above 900 leaves nothing. An offset of 1 skips a1, and an offset of 4
    // skips all four rows.
    const Cas cas[] = {
        {"sans ordre ni condition, la seule ligne qui réponde",
         {.condition = articles.uuid().egal(QStringLiteral("a3"))}, QStringLiteral("Thé")},
        {"par prix croissant", {.ordre = {articles.prixMineur().croissant(), articles.uuid().croissant()}},
         QStringLiteral("Sel")},
        {"par prix décroissant", {.ordre = {articles.prixMineur().decroissant()}}, QStringLiteral("Thé")},
        {"l'ordre départage à égalité",
         {.condition = articles.prixMineur().egal(200), .ordre = {articles.libelle().croissant()}},
         QStringLiteral("Riz")},
        {"condition et ordre",
         {.condition = articles.prixMineur().superieur(200), .ordre = {articles.prixMineur().croissant()}},
         QStringLiteral("Sucre")},
        {"après un décalage", {.ordre = {articles.uuid().croissant()}, .decalage = 1}, QStringLiteral("Sel")},
        {"une limite plus large ne change rien", {.ordre = {articles.uuid().decroissant()}, .limite = 3},
         QStringLiteral("Riz")},
        {"aucune ligne ne répond", {.condition = articles.prixMineur().superieur(900)}, QStringLiteral("(aucune)")},
        {"le décalage passe la dernière", {.ordre = {articles.uuid().croissant()}, .decalage = 4},
         QStringLiteral("(aucune)")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(libelle(essai.base().premier(articles, c.selection)), c.attendu);
    }
}

// However many rows match, the engine is asked for one.
TEST_F(LectureUneLigne, premierNeDemandeQuUneLigne)
{
    // Prices run from 0 to 49, so the descending order used below must return 49.
    for (int i = 0; i < 50; ++i)
        insererArticle(QString::number(i).toUtf8().constData(), "Article", i);

    struct Cas
    {
        const char *nom;
        Selection selection;
    };
    const Cas cas[] = {
        {"sans limite", {.ordre = {articles.prixMineur().decroissant()}}},
        {"avec une limite plus large", {.ordre = {articles.prixMineur().decroissant()}, .limite = 50}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Forgets the statements recorded so far, otherwise the table creations and insertions
        // would be counted with the read.
        essai.oublierInstructions();
        const auto ligne = essai.base().premier(articles, c.selection);
        ASSERT_TRUE(ligne);
        EXPECT_EQ(ligne->prixMineur(), 49);
        ASSERT_EQ(essai.instructions().size(), 1);
        const QString &instruction = essai.instructions()[0];
        // The limit is a bound parameter, so its value does not appear in the text. It comes last
        // because neither selection asks for an offset.
        EXPECT_TRUE(instruction.endsWith(QStringLiteral(" LIMIT ?"))) << instruction.toStdString();
    }
}
