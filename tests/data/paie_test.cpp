/*
 * Checks how pay rates held in thousandths of a percent become text, and in which order a
 * payslip's lines are read back. The rate tests call texteTauxMilli on literal values, then on a
 * row that went through the database. The line tests share a fixture with one database and one
 * table: they insert rows, read them through PaieBulletinLignes::lire and compare uuids. That
 * order ranks lines by type and falls back on stored order, so the order of the inserts is part of
 * each expected result.
 */
#include "data/paie/paie_bulletin_lignes.h"
#include "data/paie/paie_taux.h"
#include "data/tables/paie.h"
#include "tests/data/tresorerie_base_essai.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PaieTaux, unTauxEnMilliemesSAfficheSansZeroFinal)
{
    struct Cas
    {
        qint64 milli;
        const char *texte;
    };
    // Thousandths fill up to three decimals, and only zeros at the end go: 50 is 0.050 and shows
    // as 0.05, while 12346 keeps its three digits as 12.346. The smallest qint64 is here because
    // its absolute value does not fit in a qint64, so a conversion that simply negates it would
    // overflow.
    const Cas cas[] = {
        {6300, "6.3 %"},
        {5000, "5 %"}, // not 5.0
        {100000, "100 %"},
        {0, "0 %"},
        {12346, "12.346 %"},
        {7500, "7.5 %"},
        {2800, "2.8 %"},
        {50, "0.05 %"},
        {1, "0.001 %"},
        {-2500, "-2.5 %"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775.808 %"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.milli);
        EXPECT_EQ(texteTauxMilli(c.milli), QString::fromUtf8(c.texte));
    }
}

TEST(PaieTaux, unTauxStockeSeRelitEtSAfficheCommeSaisi)
{
    TresorerieBaseEssai essai;
    const CotisationsLocalesTable cotisations(essai.base());
    essai.base().inserer(cotisations,
                         CotisationsLocalesCompanion::insert("ct1", "CNPS_RET", "Retraite",
                                                             {.tauxEmployeurMilli = 7700, .tauxEmployeMilli = 6300}));
    const auto lue = essai.base().selectionner(cotisations).at(0);
    // The two rates are dereferenced without a check because the insert above set both.
    EXPECT_EQ(texteTauxMilli(*lue.tauxEmployeMilli()), QStringLiteral("6.3 %"));
    EXPECT_EQ(texteTauxMilli(*lue.tauxEmployeurMilli()), QStringLiteral("7.7 %"));
    // The insert gave no abattement, so this one is the default the row gets on its own: a full
    // 100 %, not 0.
    EXPECT_EQ(texteTauxMilli(lue.abattementMilli()), QStringLiteral("100 %"));
}

namespace {

struct Ligne
{
    const char *uuid;
    const char *type;
    const char *libelle;
};

class PaieLignes : public testing::Test
{
protected:
    // Amount, direction and payslip are the same for each line, so only type, label and insertion
    // order can change the result.
    void inserer(const std::vector<Ligne> &lignes)
    {
        for (const auto &l : lignes)
            essai.base().inserer(table, BulletinLignesLocalesCompanion::insert(l.uuid, "bu1", l.type, l.libelle, 1000,
                                                                               "gain"));
    }

    QStringList ordre()
    {
        QStringList uuids;
        for (const auto &ligne : PaieBulletinLignes::lire(essai.base(), table, "bu1"))
            uuids << ligne.uuid();
        return uuids;
    }

    TresorerieBaseEssai essai;
    // Must stay declared after essai: members are initialised in declaration order, and this one
    // calls essai.base().
    BulletinLignesLocalesTable table{essai.base()};
};

} // namespace

TEST_F(PaieLignes, lesLignesSuiventLeurTypePuisLOrdreOuEllesOntEteStockees)
{
    struct Cas
    {
        const char *nom;
        std::vector<Ligne> stockees;
        QStringList affichees;
    };
    // Read backwards, the second case gives the ranks: salaire, prime, avantage, its, cotisation,
    // retenue, then an unknown type. Within salaire, the exact label "Salaire de base" goes first:
    // b4 precedes a2 although it was stored after it. Other ties keep stored order, so c9 stays
    // before c1.
    const Cas cas[] = {
        {"retenue, sursalaire, ITS, salaire de base, prime",
         {{"z1", "retenue", "Avance"},
          {"a2", "salaire", "Sursalaire"},
          {"m3", "its", "ITS"},
          {"b4", "salaire", "Salaire de base"},
          {"c5", "prime", "Prime de rendement"}},
         {"b4", "a2", "c5", "m3", "z1"}},
        {"chaque type à son rang, un type inconnu en dernier",
         {{"l1", "inconnu", "Divers"},
          {"l2", "retenue", "Retenue"},
          {"l3", "cotisation", "CNPS"},
          {"l4", "its", "ITS"},
          {"l5", "avantage", "Logement"},
          {"l6", "prime", "Prime"},
          {"l7", "salaire", "Heures supplementaires"}},
         {"l7", "l6", "l5", "l4", "l3", "l2", "l1"}},
        {"à rang égal, l'ordre stocké quel que soit l'uuid",
         {{"c9", "cotisation", "CNPS retraite"},
          {"c1", "cotisation", "CNPS maladie"},
          {"s9", "salaire", "Prime d'anciennete"},
          {"s1", "salaire", "Indemnite"},
          {"c5", "cotisation", "CMU"}},
         {"s9", "s1", "c9", "c1", "c5"}},
        {"libellés exacts seulement", {{"x1", "salaire", "salaire de base"}, {"x2", "salaire", "Salaire de base"}},
         {"x2", "x1"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database and write to the same payslip, so lines left from the
        // previous case would be read with the next.
        essai.base().supprimerTout(table);
        inserer(c.stockees);
        EXPECT_EQ(ordre(), c.affichees);
    }
}

// The undo of a refused payslip deletion puts the lines back from their JSON
// forms, under new rowids.
TEST_F(PaieLignes, desLignesSupprimeesPuisRemisesGardentLeurOrdreEtLeursColonnes)
{
    inserer({{"c9", "cotisation", "CNPS retraite"},
             {"s2", "salaire", "Sursalaire"},
             {"c1", "cotisation", "CNPS maladie"},
             {"s1", "salaire", "Salaire de base"},
             {"p1", "prime", "Prime"}});
    // Another payslip's line stored after them keeps the rowids from starting over.
    essai.base().inserer(table,
                         BulletinLignesLocalesCompanion::insert("autre", "bu2", "salaire", "Salaire de base", 1, "gain"));
    // The snapshots are taken in display order and put back in that order, so c9 is stored before
    // c1 again and the tie between them resolves the same way.
    const auto avant = PaieBulletinLignes::lire(essai.base(), table, "bu1");
    std::vector<nlohmann::ordered_json> instantanes;
    for (const auto &ligne : avant)
        instantanes.push_back(ligne.toJson());
    // Runs the query again at each call, so it gives the old rowids before the deletion and the
    // new ones after it.
    const auto rowids = [&] {
        return essai.base().requeteSql(
            QStringLiteral("SELECT rowid FROM bulletin_lignes_locales WHERE bulletin_uuid = 'bu1' ORDER BY rowid"));
    };
    const qint64 dernierAvant = std::get<qint64>(rowids().back().valeurs().at(0));

    EXPECT_EQ(essai.base().supprimer(table, table.bulletinUuid().egal("bu1")), 5);
    for (const auto &json : instantanes)
        essai.base().inserer(table, BulletinLigneLocale::fromJson(json));

    EXPECT_GT(std::get<qint64>(rowids().front().valeurs().at(0)), dernierAvant);
    EXPECT_EQ(PaieBulletinLignes::lire(essai.base(), table, "bu1"), avant);
    EXPECT_EQ(ordre(), QStringList({"s1", "s2", "p1", "c9", "c1"}));
}

TEST_F(PaieLignes, seulesLesLignesDuBulletinSontLues)
{
    inserer({{"l1", "salaire", "Salaire de base"}});
    essai.base().inserer(table,
                         BulletinLignesLocalesCompanion::insert("autre", "bu2", "salaire", "Salaire de base", 1, "gain"));
    EXPECT_EQ(ordre(), QStringList({"l1"}));
    // A payslip without lines reads as an empty list, not as an error.
    EXPECT_TRUE(PaieBulletinLignes::lire(essai.base(), table, "bu3").empty());
}
