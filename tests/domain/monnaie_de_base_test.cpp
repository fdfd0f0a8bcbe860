/*
 * Checks how the base currency and the list of active currencies are read from a database. Each
 * test fills the company and currency tables through the fixture, then reads them back through the
 * functions under test. The base currency comes from the row whose code the company names, with a
 * default when that link is broken. The last test feeds both readings into a converter.
 */
#include "tests/support/base_temporaire.h"
#include "domain/convertisseur.h"
#include "tests/support/matchers.h"
#include "domain/monnaie_de_base.h"
#include "tests/support/devises_essai.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"
#include "tests/domain/textes.h"

#include <gtest/gtest.h>

namespace {

class MonnaieDeBase : public testing::Test
{
protected:
    // Both tables must exist before remplir runs, since it starts by deleting their rows.
    MonnaieDeBase() : societes(essai.base()), devises(essai.base())
    {
        essai.base().executerSql(SocietesLocalesTable::declaration().creationSql());
        essai.base().executerSql(DevisesLocalesTable::declaration().creationSql());
    }

    // Replaces the whole content of both tables, so one test can call it repeatedly without rows
    // from an earlier case leaking into the next.
    void remplir(const std::optional<std::optional<QString>> &deviseBase, const std::vector<DeviseLocale> &lignes)
    {
        essai.base().supprimerTout(societes);
        essai.base().supprimerTout(devises);
        if (deviseBase) {
            auto societe = SocietesLocalesCompanion::insert(QStringLiteral("S1"), QStringLiteral("Boutique Awa"));
            // With an inner none the field is left unset, and the company row is still inserted.
            if (*deviseBase)
                societe.deviseBase = **deviseBase;
            essai.base().inserer(societes, societe);
        }
        for (const auto &ligne : lignes)
            essai.base().inserer(devises, ligne);
    }

    Monnaie lire() { return monnaieDeBase(essai.base(), societes, devises); }
    std::vector<DeviseActive> actives() { return devisesActives(essai.base(), devises); }

    // Must stay declared before the two tables: members are initialised in declaration order, and
    // both tables are built from essai.base().
    BaseTemporaire essai;
    SocietesLocalesTable societes;
    DevisesLocalesTable devises;
};

} // namespace

TEST_F(MonnaieDeBase, laLigneQueNommeLaSocieteOuLeFrancCfaParDefaut)
{
    struct Cas
    {
        const char *nom;
        // Outer none: no company row; inner none: a company without base code.
        std::optional<std::optional<QString>> deviseBase;
        std::vector<DeviseLocale> lignes;
        Monnaie attendue;
    };
    const Monnaie euro(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    // std::nullopt makes the outer optional empty, while std::optional<QString>() fills it with an
    // empty inner one. The xof row writes its symbol "F CFA" where the default has "FCFA", so a
    // result shows whether it came from the row or from the default. Being inactive does not stop
    // a row from serving as base currency, and codes match by exact case.
    const Cas cas[] = {
        {"aucune société", std::nullopt, {xof, eur}, Monnaie::parDefaut()},
        {"société sans devise de base", std::optional<QString>(), {xof, eur}, Monnaie::parDefaut()},
        {"code sans ligne de devise: le défaut, pas le code de la société", QStringLiteral("EUR"), {xof, usd},
         Monnaie::parDefaut()},
        {"code vide", QString(), {xof, eur}, Monnaie::parDefaut()},
        {"la ligne de la devise nommée", QStringLiteral("EUR"), {xof, eur, usd}, euro},
        {"une ligne inactive reste la devise de base", QStringLiteral("EUR"), {devise("EUR", "€", 2, 1, false)},
         euro},
        {"le symbole de la ligne, pas celui du défaut", QStringLiteral("XOF"), {xof},
         Monnaie(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"))},
        {"la casse du code compte", QStringLiteral("eur"), {eur}, Monnaie::parDefaut()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        remplir(c.deviseBase, c.lignes);
        EXPECT_EQ(lire(), c.attendue);
    }
}

TEST_F(MonnaieDeBase, desDecimalesQuAucuneMonnaieNeTientEchouent)
{
    // The row is stored outside the lambda, so the error checked below comes from reading it, not
    // from inserting it.
    remplir(QStringLiteral("EUR"), {devise("EUR", "€", 19, 1)});
    EXPECT_THAT([&] { return lire(); }, LeveCode("decimales_invalides"));
}

TEST_F(MonnaieDeBase, lesDevisesActivesTrieesParCodeSansLesInactives)
{
    const DeviseLocale gbp = devise("GBP", "£", 2, 800, false);
    // U+FF21 sorts after a surrogate pair in UTF-16, before it in UTF-8.
    const DeviseLocale pleineChasse = devise("\uFF21", "A", 0, 1);
    const DeviseLocale horsPlan = devise("\U0001F4B0", "B", 0, 1);
    remplir(QStringLiteral("XOF"), {xof, usd, gbp, pleineChasse, eur, horsPlan});

    // The order follows UTF-16 code units: U+1F4B0 starts with 0xD83D, below 0xFF21. Sorting by
    // UTF-8 bytes would swap the last two, since 0xEF comes before 0xF0.
    const std::vector<DeviseActive> attendues = {
        {QStringLiteral("EUR"), QStringLiteral("€"), 2, 655.957},
        {QStringLiteral("USD"), QStringLiteral("$"), 2, 600},
        {QStringLiteral("XOF"), QStringLiteral("F CFA"), 0, 1},
        {QStringLiteral("\U0001F4B0"), QStringLiteral("B"), 0, 1},
        {QStringLiteral("\uFF21"), QStringLiteral("A"), 0, 1},
    };
    EXPECT_EQ(actives(), attendues);

    // With every row inactive the list is empty, yet the base currency is still found.
    remplir(QStringLiteral("XOF"), {devise("XOF", "F CFA", 0, 1, false), gbp});
    EXPECT_TRUE(actives().empty());
    EXPECT_EQ(lire(), Monnaie(QStringLiteral("F CFA"), 0, QStringLiteral("XOF")));
}

TEST_F(MonnaieDeBase, convertirVersLesDevisesActivesLues)
{
    remplir(QStringLiteral("XOF"), {devise("XOF", "FCFA", 0, 1), eur, usd});
    const Convertisseur convertisseur(lire());
    const auto devisesLues = actives();
    // An ASSERT, because the lines below index the list and would read past its end if it were
    // shorter. Sorted by code, the positions are EUR, USD, XOF.
    ASSERT_EQ(devisesLues.size(), 3u);

    EXPECT_EQ(convertisseur.depuisBase(10000, devisesLues[0]), 1524);
    EXPECT_EQ(convertisseur.formater(10000, devisesLues[0]), avecFines("15,24\u202F€"));
    EXPECT_EQ(convertisseur.depuisBase(10000, devisesLues[1]), 1667);
    EXPECT_EQ(convertisseur.formater(1500000, devisesLues[2]), avecFines("1_500_000\u202FFCFA"));
}
