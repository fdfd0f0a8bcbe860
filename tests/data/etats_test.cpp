/*
 * Checks the stored key-value states, the synchronisation journal and the stock management setting
 * of the local base. Each test opens an AppTemporaire with its own base and a clock, maintenant,
 * that the test can move. The journal tests set that clock before journaliser to date an entry,
 * and again before purgerJournal to decide which entries are too old. States written with
 * ecrireEtat are read back through lireEtat, curseur or a plain selection.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/matchers.h"

#include <gtest/gtest.h>

TEST(EtatsStockes, uneCleSeLitSEcraseEtResteUnique)
{
    AppTemporaire essai;
    auto &base = essai.base();
    EXPECT_EQ(base.lireEtat(QStringLiteral("premier_chargement_ok")), std::nullopt);
    base.ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("0"));
    base.ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
    // Two writes under the same key leave one row: the second replaces the first.
    EXPECT_EQ(base.selectionner(base.syncEtats()).size(), 1u);
    base.ecrireEtat(QStringLiteral("vide"), QString());
    // An empty value that was stored is not the same as an absent key, which gives nullopt as at
    // the start of this test.
    EXPECT_EQ(base.lireEtat(QStringLiteral("vide")), QString());
}

TEST(EtatsStockes, leCurseurSeLitEnEntierOuZero)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> stocke;
        qint64 attendu;
    };
    // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold, so a reading
    // through floating point would return ...992. "12.5" gives 0 and not 12: the whole text must
    // be an integer.
    const Cas cas[] = {
        {"absent", std::nullopt, 0},
        {"entier", QStringLiteral("123"), 123},
        {"grand entier", QStringLiteral("9007199254740993"), 9007199254740993},
        {"lettres", QStringLiteral("abc"), 0},
        {"vide", QString(), 0},
        {"décimal", QStringLiteral("12.5"), 0},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new base for each case keeps the cursor of the previous one from standing in for the
        // absent one.
        AppTemporaire essai;
        if (c.stocke)
            essai.base().ecrireEtat(QStringLiteral("curseur"), *c.stocke);
        EXPECT_EQ(essai.base().curseur(), c.attendu);
    }
}

TEST(EtatsStockes, effacerEtatsNeRetireQueLesClesQuiCommencentExactementParLePrefixe)
{
    AppTemporaire essai;
    auto &base = essai.base();
    const QStringList cles = {
        QStringLiteral("cache.avance.https://a/budgets"),
        QStringLiteral("cache.avance.https://a/audit"),
        QStringLiteral("curseur"),
        QStringLiteral("societe_code"),
        QStringLiteral("CACHE.AVANCE.majuscules"),   // case counts
        QStringLiteral("cacheXavance.point_joker"),  // "." is no wildcard either
        QStringLiteral("cache_avance_souligne"),
        QStringLiteral("cache%avance%pourcent"),
    };
    for (const auto &cle : cles)
        base.ecrireEtat(cle, QStringLiteral("x"));

    EXPECT_EQ(base.effacerEtats(QStringLiteral("cache.avance.")), 2);
    EXPECT_EQ(base.effacerEtats(QStringLiteral("cache.avance.")), 0);
    // "_" and "%" are plain characters, not LIKE wildcards.
    EXPECT_EQ(base.effacerEtats(QStringLiteral("cache_")), 1);
    // As a LIKE pattern, "cache%" would also take "cacheXavance.point_joker", and the count would
    // exceed 1.
    EXPECT_EQ(base.effacerEtats(QStringLiteral("cache%")), 1);
    QStringList restantes;
    // Sorted by key so that the list has one possible order; capitals come before lowercase
    // letters, which puts "CACHE.AVANCE.majuscules" first.
    for (const auto &etat : base.selectionner(base.syncEtats(), {.ordre = {base.syncEtats().cle().croissant()}}))
        restantes << etat.cle();
    EXPECT_EQ(restantes, QStringList({QStringLiteral("CACHE.AVANCE.majuscules"), QStringLiteral("cacheXavance.point_joker"),
                                      QStringLiteral("curseur"), QStringLiteral("societe_code")}));
}

TEST(JournalSynchro, journaliserEcritLeNiveauEtDesIdsQuiCroissentToujours)
{
    AppTemporaire essai;
    auto &base = essai.base();
    const qint64 premier = base.journaliser(QStringLiteral("Envoi de 3 opérations"));
    const qint64 second = base.journaliser(QStringLiteral("Serveur injoignable"), QStringLiteral("erreur"));
    EXPECT_GT(second, premier);

    const auto lignes = base.selectionner(base.syncJournaux(), {.ordre = {base.syncJournaux().id().croissant()}});
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].niveau(), QStringLiteral("info"));
    EXPECT_EQ(lignes[1].niveau(), QStringLiteral("erreur"));
    EXPECT_EQ(lignes[1].quand(), essai.maintenant);

    // Forty days later both entries are past the thirty-day limit, so the purge empties the table.
    essai.maintenant = essai.maintenant.addDays(40);
    EXPECT_EQ(base.purgerJournal(), 2);
    // A plain SQLite rowid starts again at 1 once its table is empty. An id above the purged ones
    // therefore needs a counter that outlives the rows.
    EXPECT_GT(base.journaliser(QStringLiteral("Après la purge")), second);
}

TEST(JournalSynchro, laPurgeGardeLesLignesDeTrenteJoursExactement)
{
    struct Cas
    {
        const char *nom;
        qint64 secondesAvantPurge;
        bool garde;
    };
    // 30 × 24 × 3600 = 2,592,000 seconds. An entry of exactly that age is kept and one a second
    // older goes, so the limit itself is on the kept side.
    const qint64 trenteJours = 30 * 24 * 3600;
    const Cas cas[] = {
        {"31 jours", trenteJours + 24 * 3600, false},
        {"30 jours et une seconde", trenteJours + 1, false},
        {"30 jours exactement", trenteJours, true},
        {"29 jours", trenteJours - 24 * 3600, true},
    };
    AppTemporaire essai;
    // Across the spring daylight-saving change: the limit is a duration, not calendar days.
    const QDateTime purge = QDateTime(QDate(2026, 4, 20), QTime(12, 0, 0, 600));
    for (const auto &c : cas) {
        // addSecs leaves the 600 ms of the purge time in place, so the "30 jours exactement" entry
        // falls right on the limit. Dropping the milliseconds on one side only would move it
        // across.
        essai.maintenant = purge.addSecs(-c.secondesAvantPurge);
        essai.base().journaliser(QString::fromUtf8(c.nom));
    }
    essai.maintenant = purge;
    essai.base().purgerJournal();
    QStringList restantes;
    for (const auto &ligne : essai.base().selectionner(essai.base().syncJournaux()))
        restantes << ligne.message();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(restantes.contains(QString::fromUtf8(c.nom)), c.garde);
    }
}

TEST(Magasins, laGestionDuStockSuitLePremierMagasinActifEcrit)
{
    struct Magasin
    {
        const char *uuid;
        const char *statut;
        bool gestionStock;
    };
    struct Cas
    {
        const char *nom;
        // The vector order is the insertion order, which is what decides the result.
        std::vector<Magasin> magasins;
        bool attendu;
    };
    // Without an active store the answer is true, even when an inactive one has stock management
    // off. In the third case zz is skipped as inactive and yy, the first active one written, gives
    // false; going by key order would pick aa and give true.
    const Cas cas[] = {
        {"aucun magasin", {}, true},
        {"seulement des inactifs", {{"m1", "inactif", false}}, true},
        {"le premier actif écrit décide, pas l'ordre des clés",
         {{"zz", "inactif", true}, {"yy", "actif", false}, {"aa", "actif", true}},
         false},
        {"premier actif avec stock", {{"b", "actif", true}, {"a", "actif", false}}, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        AppTemporaire essai;
        auto &base = essai.base();
        for (const auto &m : c.magasins) {
            base.inserer(base.magasinsLocaux(),
                         MagasinsLocauxCompanion::insert(QString::fromUtf8(m.uuid), QStringLiteral("Magasin"),
                                                         {.statut = QString::fromUtf8(m.statut),
                                                          .gestionStock = m.gestionStock}));
        }
        EXPECT_EQ(base.gestionStockActive(), c.attendu);
    }
}
