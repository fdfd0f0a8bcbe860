/*
 * Checks three groups of rules: how a server table name leads to a local table and a nature, how
 * payments and cancellations move the settled amount and status of a receivable, and how days and
 * months are written as text and read back. Several tests loop over a table of cases, with
 * SCOPED_TRACE naming the case that fails. The two tests that store rows each build their own
 * TresorerieBaseEssai, so no row passes from one to the other. The receivable steps depend on
 * their order, since each one starts from the row the previous step stored.
 */
#include "tests/support/matchers.h"
#include "data/tables/tresorerie_creances.h"
#include "data/tables/tresorerie_mouvements.h"
#include "tests/data/tresorerie_base_essai.h"
#include "data/tresorerie/tresorerie_creance.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "data/tresorerie/tresorerie_nature.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fills the date argument of the inserted rows; no expectation here reads it back, so its value
// does not affect a result.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1740787200); // 2025-03-01T00:00:00Z

} // namespace

// Several server tables share one local table, so the nature is what tells their rows apart:
// mouvements_coffre and mouvements_guichet both lead to mouvements_tresorerie_locaux. A name
// without an entry must give an empty optional, and a capital letter is enough to miss.
TEST(TresorerieNature, chaqueTableServeurPartageeDonneSaTableLocaleEtSaNature)
{
    struct Cas
    {
        const char *tableServeur;
        const char *tableLocale; // nullptr: a server table with a local table of its own
        const char *nature;
    };
    const Cas cas[] = {
        {"mouvements_coffre", "mouvements_tresorerie_locaux", "coffre"},
        {"mouvements_guichet", "mouvements_tresorerie_locaux", "guichet"},
        {"mouvements_compte", "mouvements_tresorerie_locaux", "compte"},
        {"operations_coffre_en_attente", "operations_tresorerie_attente_locales", "coffre"},
        {"operations_compte_en_attente", "operations_tresorerie_attente_locales", "compte"},
        {"versements", nullptr, nullptr},
        {"coffres_forts", nullptr, nullptr},
        {"Mouvements_coffre", nullptr, nullptr}, // names are compared exactly
        {"operations_guichet_en_attente", nullptr, nullptr},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.tableServeur);
        const auto entree = TresorerieNature::de(QString::fromUtf8(c.tableServeur));
        // ASSERT rather than EXPECT: on a mismatch the test stops here, before an unexpected entry
        // is compared with null expected texts.
        ASSERT_EQ(entree.has_value(), c.tableLocale != nullptr);
        if (entree) {
            EXPECT_EQ(entree->tableLocale, QString::fromUtf8(c.tableLocale));
            EXPECT_EQ(entree->nature, QString::fromUtf8(c.nature));
        }
    }
    // Five is the number of cases above that have a local table. An entry added to toutes() fails
    // here until this count is raised, which is the moment to add its case too.
    EXPECT_EQ(TresorerieNature::toutes().size(), 5u);
}

// effacer must delete by nature inside the shared local table, not empty the table, and must
// return the number of rows removed.
TEST(TresorerieNature, effacerUneTableServeurNeTouchePasAuxAutresNatures)
{
    TresorerieBaseEssai essai;
    BaseDeDonnees &base = essai.base();
    const MouvementsTresorerieLocauxTable mouvements(base);
    const OperationsTresorerieAttenteLocalesTable operations(base);
    // Two rows for each of three natures, six in all, so a deletion that ignored the nature would
    // return 6 instead of the 2 expected below.
    for (const char *nature : {"coffre", "guichet", "compte"}) {
        for (int i = 0; i < 2; ++i)
            base.inserer(mouvements, MouvementsTresorerieLocauxCompanion::insert(
                                         QStringLiteral("m-%1-%2").arg(QLatin1String(nature)).arg(i), nature, "depot",
                                         "entree", 100, instant));
    }
    for (const char *nature : {"coffre", "compte"})
        base.inserer(operations, OperationsTresorerieAttenteLocalesCompanion::insert(
                                     QStringLiteral("o-%1").arg(QLatin1String(nature)), nature, 100, instant));
    // The subscription comes after the inserts, which write to the same two tables; made earlier,
    // it could let the last check pass even if effacer announced nothing. The callback holds a
    // reference to ecrites, so ecrites is declared first and outlives it.
    QSet<QString> ecrites;
    const auto abonnement = base.ecouterChangements([&](const QSet<QString> &tables) { ecrites += tables; });

    EXPECT_EQ(TresorerieNature::de(QStringLiteral("mouvements_guichet"))->effacer(base), 2);
    EXPECT_EQ(TresorerieNature::de(QStringLiteral("operations_compte_en_attente"))->effacer(base), 1);

    // Sorting makes the comparison independent of the order in which the rows are selected. The
    // generic lambda serves both row types.
    const auto natures = [](const auto &lignes) {
        QStringList liste;
        for (const auto &ligne : lignes)
            liste << ligne.nature();
        liste.sort();
        return liste;
    };
    EXPECT_EQ(natures(base.selectionner(mouvements)), QStringList({"coffre", "coffre", "compte", "compte"}));
    EXPECT_EQ(natures(base.selectionner(operations)), QStringList({"coffre"}));
    EXPECT_EQ(ecrites, QSet<QString>({"mouvements_tresorerie_locaux", "operations_tresorerie_attente_locales"}));
}

// The limits are 0 and the amount due: at or below 0 settled is credit, from 1 to 9999 out of
// 10000 is partiel, and 10000 or more is paye, so an overpayment has no status of its own.
TEST(TresorerieCreance, leStatutSuitLeMontantRegle)
{
    struct Cas
    {
        const char *nom;
        qint64 regle;
        qint64 montant;
        const char *statut;
    };
    const Cas cas[] = {
        {"rien de réglé", 0, 10000, "credit"},
        {"réglé négatif", -1, 10000, "credit"},
        {"une unité réglée", 1, 10000, "partiel"},
        {"une unité de moins que le dû", 9999, 10000, "partiel"},
        {"tout réglé", 10000, 10000, "paye"},
        {"plus que le dû", 10001, 10000, "paye"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TresorerieCreance::statut(c.regle, c.montant), QString::fromUtf8(c.statut));
    }
}

// A receivable of 10 000 as payments are collected and cancelled.
TEST(TresorerieCreance, paiementsEtAnnulationsFontEvoluerLaCreance)
{
    enum class Operation { paiement, annulation };
    struct Etape
    {
        const char *nom;
        Operation operation;
        qint64 montant;
        qint64 regleAttendu;
        const char *statutAttendu;
    };
    // The steps accumulate: 0 + 4000 = 4000, + 6000 = 10000, - 4000 = 6000, - 6000 = 0, + 3000 =
    // 3000, and then 3000 - 4000 = -1000 is held at 0. Moving or removing a step changes the
    // expected values of those after it.
    const Etape etapes[] = {
        {"paiement de 4 000", Operation::paiement, 4000, 4000, "partiel"},
        {"paiement du reste, 6 000", Operation::paiement, 6000, 10000, "paye"},
        {"annulation des 4 000", Operation::annulation, 4000, 6000, "partiel"},
        {"annulation des 6 000", Operation::annulation, 6000, 0, "credit"},
        {"paiement de 3 000", Operation::paiement, 3000, 3000, "partiel"},
        {"annulation de 4 000 sur 3 000 réglés : jamais sous 0", Operation::annulation, 4000, 0, "credit"},
    };
    TresorerieBaseEssai essai;
    BaseDeDonnees &base = essai.base();
    const CreancesClientsLocalesTable creances(base);
    // No settled amount is given; the first step expects exactly 4000 after a payment of 4000, so
    // the row has to start at 0.
    base.inserer(creances, CreancesClientsLocalesCompanion::insert("cr1", "k1", "V-0012", "2025-03-01", 10000));
    for (const auto &e : etapes) {
        SCOPED_TRACE(e.nom);
        // Read again at each step, so the calculation starts from what the previous update really
        // stored.
        const auto avant = base.selectionner(creances).at(0);
        const auto valeurs = e.operation == Operation::paiement ? TresorerieCreance::apresPaiement(avant, e.montant)
                                                                : TresorerieCreance::apresAnnulation(avant, e.montant);
        // Only the two columns: the rest of the row stays as the server sent it.
        EXPECT_EQ(valeurs.toColumns().entrees().size(), 2u);
        EXPECT_EQ(base.mettreAJour(creances, valeurs, creances.uuid().egal("cr1")), 1);
        // The expected row is the previous one with two fields replaced, so comparing whole rows
        // also catches an update that touches another column.
        auto attendu = avant.champs();
        attendu.montantRegleMineur = e.regleAttendu;
        attendu.statut = QString::fromUtf8(e.statutAttendu);
        EXPECT_EQ(base.selectionner(creances).at(0), CreanceClientLocale(attendu));
    }
}

// An overflowing sum must raise donnees_invalides instead of wrapping round to a negative settled
// amount, which would read as credit.
TEST(TresorerieCreance, unMontantRegleAuDelaDeInt64EstRefuse)
{
    const CreanceClientLocale creance({.uuid = "cr1", .clientUuid = "k1", .numeroVente = "V-1", .dateVente = "2025-03-01",
                                       .montantMineur = std::numeric_limits<qint64>::max(),
                                       .montantRegleMineur = std::numeric_limits<qint64>::max() - 1, .statut = "partiel"});
    // The settled amount is max - 1, so adding 2 lands one past the largest qint64.
    EXPECT_THAT([&] { TresorerieCreance::apresPaiement(creance, 2); }, LeveCode("donnees_invalides"));
    // Subtracting the smallest qint64 amounts to adding 2^63, which overflows too; negating that
    // value first would not help, as its opposite does not fit either.
    EXPECT_THAT([&] { TresorerieCreance::apresAnnulation(creance, std::numeric_limits<qint64>::min()); },
                LeveCode("donnees_invalides"));
}

// Each day must survive being written and read back. A month text has no day, so lireMois returns
// the first of the month: 2024-02 gives 2024-02-01, not the 29th.
TEST(TresorerieDateTexte, unJourSEcritEtSeRelitEnAaaaMmJj)
{
    struct Cas
    {
        const char *nom;
        QDate jour;
        const char *texte;
        const char *mois;
    };
    const Cas cas[] = {
        {"zéros de tête du mois et du jour", QDate(2025, 3, 9), "2025-03-09", "2025-03"},
        {"dernier jour de l'année", QDate(2024, 12, 31), "2024-12-31", "2024-12"},
        {"29 février d'une année bissextile", QDate(2024, 2, 29), "2024-02-29", "2024-02"},
        {"année sur quatre chiffres avant l'an 1000", QDate(5, 7, 1), "0005-07-01", "0005-07"},
        {"dernier jour écrivable", QDate(9999, 12, 31), "9999-12-31", "9999-12"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(texteJour(c.jour), QString::fromUtf8(c.texte));
        EXPECT_EQ(texteMois(c.jour), QString::fromUtf8(c.mois));
        EXPECT_EQ(lireJour(QString::fromUtf8(c.texte)), c.jour);
        EXPECT_EQ(lireMois(QString::fromUtf8(c.mois)), QDate(c.jour.year(), c.jour.month(), 1));
    }
    // These dates have no four-digit form: an invalid date, the day after 9999-12-31, and the day
    // before 0001-01-01, since QDate has no year 0. Both writers must raise an error rather than
    // return a text that could not be read back.
    for (const QDate &horsLimites : {QDate(), QDate(10000, 1, 1), QDate(-1, 12, 31)}) {
        SCOPED_TRACE(horsLimites.toString().toStdString());
        EXPECT_THAT([&] { texteJour(horsLimites); }, LeveCode("date_invalide"));
        EXPECT_THAT([&] { texteMois(horsLimites); }, LeveCode("date_invalide"));
    }
}

TEST(TresorerieDateTexte, unTexteSeLitParSesPremiersCaracteres)
{
    struct Cas
    {
        const char *texte;
        std::optional<QDate> jour;
        std::optional<QDate> mois;
    };
    // A day needs ten well-formed characters and a month seven, and what follows is ignored. So
    // 2025-03-1 has a month but no day, 2025-02-29 still gives February, and 2025-3-01 gives
    // neither because its first seven characters are "2025-3-".
    const Cas cas[] = {
        {"2025-05-31T10:00:00", QDate(2025, 5, 31), QDate(2025, 5, 1)}, // the server's date and time
        {"2025-05-31 23:59", QDate(2025, 5, 31), QDate(2025, 5, 1)},
        {"2025-03", std::nullopt, QDate(2025, 3, 1)},
        {"2025-3-01", std::nullopt, std::nullopt},    // unpadded month
        {"2025-03-1", std::nullopt, QDate(2025, 3, 1)}, // unpadded day
        {"2025-02-29", std::nullopt, QDate(2025, 2, 1)}, // no such day
        {"2025-13-01", std::nullopt, std::nullopt},
        {"2025/03/01", std::nullopt, std::nullopt},
        {"0000-01-01", std::nullopt, std::nullopt}, // there is no year 0
        {"２０２５-03-01", std::nullopt, std::nullopt}, // non-ASCII digits
        {"", std::nullopt, std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(lireJour(QString::fromUtf8(c.texte)), c.jour);
        EXPECT_EQ(lireMois(QString::fromUtf8(c.texte)), c.mois);
    }
}

// Sorting the texts must give the same order as sorting the dates, which holds thanks to the zero
// padding.
TEST(TresorerieDateTexte, lOrdreDesTextesEstCeluiDesJours)
{
    // Chosen to go wrong without padding: "999-12-31" would sort after "2025-1-15", and "2024-3-9"
    // after both "2024-3-10" and "2024-10-1".
    const std::vector<QDate> jours{QDate(2024, 10, 1), QDate(2024, 3, 9), QDate(999, 12, 31), QDate(2025, 1, 15),
                                   QDate(1000, 1, 1),  QDate(2024, 11, 1), QDate(2024, 3, 10)};
    std::vector<QString> textes;
    for (const QDate &jour : jours)
        textes.push_back(texteJour(jour));
    std::sort(textes.begin(), textes.end());
    // The dates are sorted separately as dates, giving a reference that does not rely on text
    // order.
    auto ordonnes = jours;
    std::sort(ordonnes.begin(), ordonnes.end());
    for (size_t i = 0; i < ordonnes.size(); ++i)
        EXPECT_EQ(textes[i], texteJour(ordonnes[i]));
}
