#include "tests/support/base_temporaire.h"
#include "tests/data/tables/essai.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);
const QString tableArticles = QStringLiteral("articles_essai");

// What one notification said of the articles: their rowids, or none when
// they were not known.
using Annonce = std::optional<QSet<qint64>>;

class LignesAnnoncees : public testing::Test
{
protected:
    LignesAnnoncees() : articles(essai.base())
    {
        essai.base().executerSql(ArticlesEssaiTable::declaration().creationSql());
        abonnement = essai.base().ecouterLignesModifiees([this](const QSet<QString> &, const LignesModifiees &lignes) {
            const QSet<qint64> *rowids = lignes.de(tableArticles);
            annonces.push_back(rowids ? Annonce(*rowids) : std::nullopt);
        });
    }

    qint64 article(const QString &uuid)
    {
        return essai.base().inserer(articles, ArticlesEssaiCompanion::insert(uuid, QStringLiteral("Article"), 100, instant));
    }

    BaseTemporaire essai;
    ArticlesEssaiTable articles;
    std::vector<Annonce> annonces;
    Abonnement abonnement;
};

struct Echec : std::runtime_error
{
    Echec() : std::runtime_error("échec voulu") {}
};

} // namespace

TEST_F(LignesAnnoncees, chaqueValidationAnnonceLesLignesQuElleAEcrites)
{
    const qint64 a1 = article(QStringLiteral("a1"));
    qint64 a3 = 0;
    essai.base().transaction([&] {
        EXPECT_THROW(essai.base().transaction([&] {
            article(QStringLiteral("a2"));
            throw Echec();
        }),
                     Echec);
        a3 = article(QStringLiteral("a3"));
        essai.base().mettreAJour(articles, ArticlesEssaiCompanion{.prixMineur = 5}, articles.uuid().egal(QStringLiteral("a1")));
    });
    essai.base().supprimer(articles, articles.uuid().egal(QStringLiteral("a3")));
    essai.base().mettreAJour(articles, ArticlesEssaiCompanion{.prixMineur = 6}, articles.uuid().egal(QStringLiteral("aucun")));
    essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET note = 1"), {}, {tableArticles});

    // The rolled-back savepoint's row is not announced; an update that
    // matched nothing announces no row.
    EXPECT_EQ(annonces, (std::vector<Annonce>{QSet<qint64>{a1}, QSet<qint64>{a3, a1}, QSet<qint64>{a3}, QSet<qint64>{},
                                              QSet<qint64>{a1}}));
}

TEST_F(LignesAnnoncees, desLignesQueLeMoteurNeNommePasSontInconnues)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> ecrire;
    };
    const Cas cas[] = {
        // SQLite empties a table at once, without a word for each row.
        {"table vidée", [&] { essai.base().supprimerTout(articles); }},
        // Past the limit, reading the table again costs less than the rows.
        {"trop de lignes", [&] {
             essai.base().transaction([&] {
                 for (qsizetype i = 0; i <= LignesModifiees::maximumParTable; ++i)
                     article(QStringLiteral("n%1").arg(i));
             });
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        article(QStringLiteral("a%1").arg(annonces.size()));
        annonces.clear();
        c.ecrire();
        EXPECT_EQ(annonces, std::vector<Annonce>{std::nullopt});
    }
}

// A pull holds its pages' notices back: the rows they wrote still reach the
// listeners, once, when it signals them, and a plain commit between is told
// at once.
TEST_F(LignesAnnoncees, desTransactionsRetenuesAnnoncentLeursLignesQuandOnLesSignale)
{
    EcrituresRetenues retenues;
    const qint64 r1 = essai.base().transactionRetenue(retenues, [&] { return article(QStringLiteral("r1")); });
    const qint64 r2 = article(QStringLiteral("r2"));
    const qint64 r3 = essai.base().transactionRetenue(retenues, [&] { return article(QStringLiteral("r3")); });
    EXPECT_EQ(annonces, (std::vector<Annonce>{QSet<qint64>{r2}}));

    essai.base().signalerEcritures(retenues);
    EXPECT_EQ(annonces, (std::vector<Annonce>{QSet<qint64>{r2}, QSet<qint64>{r1, r3}}));
}
