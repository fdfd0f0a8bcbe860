/*
 * Checks the rule for a new password without any page, session or server: a table of pairs goes
 * through controlerNouveauMotDePasse(), and the result must be the expected refusal or nothing. A
 * refusal is compared whole, with the field it concerns and its message.
 */
#include "ui/compte/controle_mot_de_passe.h"
#include "tests/support/impression.h"

#include <gtest/gtest.h>

namespace {

const RefusMotDePasse tropCourt{RefusMotDePasse::Champ::nouveau,
                                QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.")};
const RefusMotDePasse differents{RefusMotDePasse::Champ::confirmation,
                                 QStringLiteral("Les deux mots de passe ne sont pas identiques.")};

struct Cas
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char *nom;
    QString nouveau;
    QString confirmation;
    // Holds no value when the pair must be accepted.
    std::optional<RefusMotDePasse> refus;
};

class ControleMotDePasse : public testing::TestWithParam<Cas>
{
};

TEST_P(ControleMotDePasse, refuseOuAccepte)
{
    const Cas &cas = GetParam();
    EXPECT_EQ(controlerNouveauMotDePasse(cas.nouveau, cas.confirmation), cas.refus);
}

// Lengths sit on both sides of the limit of 8: six letters with a space on either side make 8 and
// pass, while seven accented letters are refused although they take 14 bytes in UTF-8, so
// characters are counted and not bytes.
INSTANTIATE_TEST_SUITE_P(
    Cas, ControleMotDePasse,
    testing::Values(
        // The length is checked before the two texts are compared.
        Cas{"sept_caracteres_confirmation_differente", QStringLiteral("abcdefg"), QStringLiteral("autre"), tropCourt},
        Cas{"vide", QString(), QString(), tropCourt},
        // Counted as typed: no trimming.
        Cas{"sept_lettres_et_des_espaces_autour_comptent", QStringLiteral(" abcdef "), QStringLiteral(" abcdef "),
            std::nullopt},
        Cas{"huit_espaces", QStringLiteral("        "), QStringLiteral("        "), std::nullopt},
        Cas{"huit_caracteres_identiques", QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"), std::nullopt},
        Cas{"espace_final_dans_la_confirmation", QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh "), differents},
        Cas{"casse_differente", QStringLiteral("Abcdefgh"), QStringLiteral("abcdefgh"), differents},
        Cas{"accents_comptes_un_par_un", QStringLiteral("éèàùçôî"), QStringLiteral("éèàùçôî"), tropCourt},
        Cas{"confirmation_vide", QStringLiteral("abcdefgh"), QString(), differents}),
    [](const testing::TestParamInfo<Cas> &info) { return std::string(info.param.nom); });

} // namespace
