/*
 * Checks the currencies page against a local database with three currencies, XOF being the
 * company's base. The fixture fills the database when it is built, so a test can still change the
 * data before ouvrir() shows the page. Edits made in the dialog or with a row's switch are read
 * back from the recorded operations, whose payload carries just the changed fields. The rows show
 * a new value at once, before the operation is confirmed.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/referentiels/devises_page.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct EcranDevises : EcranReferentiels
{
    EcranDevises()
    {
        // XOF goes in first although the page shows EUR, USD, XOF, so the order the tests check is
        // not that of insertion.
        for (const auto &[code, symbole, libelle, decimales, taux] :
             {std::tuple("XOF", "F CFA", "Franc CFA", 0, 1.0), std::tuple("EUR", "€", "Euro", 2, 655.957),
              std::tuple("USD", "$", "Dollar", 2, 600.0)})
            db().inserer(db().devisesLocales(), DeviseLocale({.codeIso = QString::fromUtf8(code),
                                                              .symbole = QString::fromUtf8(symbole),
                                                              .libelle = QString::fromUtf8(libelle),
                                                              .decimales = decimales,
                                                              .tauxConversion = taux,
                                                              .actif = true}));
        const auto &societes = db().societesLocales();
        // The condition matches a company with any code, so the one the session created is updated
        // without its code being known here.
        db().mettreAJour(societes, SocietesLocalesCompanion{.deviseBase = QStringLiteral("XOF")}, societes.code().nonNul());
    }
    void ouvrir() { afficher(new DevisesPage(banc.controleur())); }
    QDialog *ouvrirDialogue(size_t indice)
    {
        // indice is the position on screen: 0 for the euro, 1 for the dollar, 2 for the base
        // currency. It must be below the number of rows.
        cliquer(lignes()[indice]);
        return dialogue("dialogueDevise");
    }
};

TEST(DevisesPage, ChaqueDeviseAvecSonSymboleSonTauxEtSesDecimales)
{
    EcranDevises ecran;
    // The constructor's update changes nothing if there is no company, and the base currency would
    // then be missing for no clear reason.
    ASSERT_FALSE(ecran.db().selectionner(ecran.db().societesLocales()).empty());
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau")), nullptr);
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranDevises::titre(lignes[0]), QStringLiteral("Euro (EUR)"));
    // Rates use a decimal comma and drop useless zeros: 655.957 gives "655,957" and 600.0 gives
    // "600". Zero takes the singular, "0 décimale".
    EXPECT_EQ(EcranDevises::sousTitre(lignes[0]), QStringLiteral("Symbole €  -  taux 655,957  -  2 décimales"));
    EXPECT_EQ(EcranDevises::titre(lignes[1]), QStringLiteral("Dollar (USD)"));
    EXPECT_EQ(EcranDevises::sousTitre(lignes[1]), QStringLiteral("Symbole $  -  taux 600  -  2 décimales"));
    EXPECT_EQ(EcranDevises::titre(lignes[2]), QStringLiteral("Franc CFA (XOF)  -  devise de base"));
    EXPECT_EQ(EcranDevises::sousTitre(lignes[2]), QStringLiteral("Symbole F CFA  -  taux 1  -  0 décimale"));
    EXPECT_TRUE(EcranDevises::controle<Interrupteur>(lignes[0], "actif")->isEnabled());
    // The base currency's switch is on but locked, so it cannot be turned off from the list.
    EXPECT_FALSE(EcranDevises::controle<Interrupteur>(lignes[2], "actif")->isEnabled());
    EXPECT_TRUE(EcranDevises::controle<Interrupteur>(lignes[2], "actif")->isChecked());
}

TEST(DevisesPage, SansDeviseLaPageLeDit)
{
    EcranDevises ecran;
    // Done after the constructor has filled the table and before the page reads it.
    ecran.db().supprimerTout(ecran.db().devisesLocales());
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucune devise."));
}

TEST(DevisesPage, LeDialogueEnvoieLeTauxEtLeSymbole)
{
    EcranDevises ecran;
    ecran.ouvrir();
    QDialog *dialogue = ecran.ouvrirDialogue(0);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Euro (EUR)"));
    EXPECT_EQ(EcranDevises::champ(dialogue, "symbole"), QStringLiteral("€"));
    // The field shows the rate with a point, unlike the row, which has a comma.
    EXPECT_EQ(EcranDevises::champ(dialogue, "taux"), QStringLiteral("655.957"));
    auto *taux = EcranReferentiels::zone(dialogue, "taux");
    EXPECT_EQ(dialogue->focusWidget(), taux);
    EXPECT_EQ(EcranReferentiels::zone(dialogue, "symbole")->maxLength(), 10);

    // Spaces around the number and a decimal comma are both accepted: " 656,5 " is sent as the
    // number 656.5.
    EcranDevises::saisir(dialogue, "taux", QStringLiteral(" 656,5 "));
    EcranDevises::saisir(dialogue, "symbole", QStringLiteral("EUR"));
    EcranDevises::presser(dialogue, "enregistrer");
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].payload(),
              QStringLiteral(R"({"code_iso":"EUR","champs":{"taux_conversion":656.5,"symbole":"EUR"}})"));
    // The rows are read again after saving. The new values already show although the operation has
    // not been confirmed.
    EXPECT_EQ(EcranDevises::sousTitre(ecran.lignes()[0]), QStringLiteral("Symbole EUR  -  taux 656,5  -  2 décimales"));
}

TEST(DevisesPage, LaDeviseDeBaseSeSoumetMaisLeServiceRefuseUnAutreTaux)
{
    EcranDevises ecran;
    ecran.ouvrir();
    QDialog *dialogue = ecran.ouvrirDialogue(2);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(EcranDevises::champ(dialogue, "taux"), QStringLiteral("1.0"));
    EcranDevises::saisir(dialogue, "taux", QStringLiteral("2"));
    EcranDevises::presser(dialogue, "enregistrer");
    // The dialog lets the rate be typed and the refusal comes on saving. Nothing is recorded, and
    // the dialog stays open with the "2" still in its field.
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("La devise de base reste active avec un taux de 1."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(EcranDevises::champ(dialogue, "taux"), QStringLiteral("2"));
    EcranDevises::presser(dialogue, "annuler");

    dialogue = ecran.ouvrirDialogue(2);
    ASSERT_NE(dialogue, nullptr);
    EcranDevises::saisir(dialogue, "symbole", QStringLiteral("FCFA"));
    EcranDevises::presser(dialogue, "enregistrer");
    ASSERT_EQ(ecran.operations().size(), 1u);
    // The rate was left at 1, so it is absent from the payload and the change of symbol goes
    // through.
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"code_iso":"XOF","champs":{"symbole":"FCFA"}})"));
}

TEST(DevisesPage, UnTauxIlliblesNAppelleRien)
{
    EcranDevises ecran;
    ecran.ouvrir();
    QDialog *dialogue = ecran.ouvrirDialogue(0);
    ASSERT_NE(dialogue, nullptr);
    EcranDevises::saisir(dialogue, "taux", QStringLiteral("abc"));
    EcranDevises::presser(dialogue, "enregistrer");
    // Text that is not a number is stopped with its own message, different from the one for a
    // refused rate, and no operation is recorded.
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Taux invalide."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(DevisesPage, LaPastilleSuitLInterrupteurJusquALaConfirmation)
{
    EcranDevises ecran;
    ecran.ouvrir();
    EcranDevises::cliquer(EcranDevises::controle<Interrupteur>(ecran.lignes()[1], "actif"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"code_iso":"USD","champs":{"actif":false}})"));
    // The switch follows the local change straight away, while the pending mark appears on the
    // dollar's row and not on the euro's.
    EXPECT_FALSE(EcranDevises::controle<Interrupteur>(ecran.lignes()[1], "actif")->isChecked());
    EXPECT_FALSE(EcranDevises::enAttente(ecran.lignes()[0]));
    EXPECT_TRUE(EcranDevises::enAttente(ecran.lignes()[1]));

    ecran.confirmerEnvoi();
    // A confirmed operation stays in the list with a new state; only the row's pending mark goes
    // away.
    EXPECT_EQ(ecran.operations()[0].etat(), QStringLiteral("confirme"));
    EXPECT_FALSE(EcranDevises::enAttente(ecran.lignes()[1]));
}

} // namespace
