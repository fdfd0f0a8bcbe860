/*
 * Tests the FNE settings page from its opening to the queued operation and the stored row.
 * EcranFne stacks the page above a blank one, so a successful save can be seen by the page leaving
 * the top, while a refused one leaves it there. The secret keys are followed throughout: typed in
 * masked fields, present in the payload until the server confirms, and represented in the settings
 * row by flags only. Stored settings must be inserted before ouvrir().
 */
#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/page_chargee.h"
#include "socle/widgets/navigateur.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "ui/fne/fne_parametres_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The settings page above a first page, in a session whose user may edit
// the company.
struct EcranFne : EcranReferentiels
{
    // The blank page gives the navigator something to return to when the settings close. The wait
    // needs the page both visible and loaded, as its fields are filled from stored settings. A
    // failed ASSERT here leaves only this method, not the calling test.
    void ouvrir()
    {
        afficher(new QWidget);
        navigateur->empiler(new FneParametresPage(banc.controleur()));
        ASSERT_TRUE(BancSession::attendreQue([this] {
            const auto *page = dynamic_cast<const PageChargee *>(sommet());
            return page && page->isVisible() && page->estChargee();
        }));
    }
    QLineEdit *zone(const char *nom) const { return champ(nom)->champ(); }
    QString aide(const char *nom) const { return champ(nom)->findChild<QLabel *>(QStringLiteral("aide"))->text(); }
    // Button names end with the environment's code, the same word that goes into the payload.
    bool choisi(const char *environnement) const
    {
        return trouver<QPushButton>(QStringLiteral("environnement-") + QString::fromUtf8(environnement))->isChecked();
    }
    // Judged by the type of the page on top, so it turns false as soon as the settings page has
    // been removed.
    bool ouverte() const { return dynamic_cast<FneParametresPage *>(sommet()) != nullptr; }
};

// Starts without a settings row: the page proposes the test environment and reports that neither
// key is recorded.
TEST(FneParametresPage, UnePremiereConfigurationEnvoieLaCleQuiEstEnsuiteMasquee)
{
    EcranFne ecran;
    ecran.ouvrir();
    EXPECT_TRUE(ecran.choisi("test"));
    EXPECT_FALSE(ecran.choisi("production"));
    EXPECT_EQ(ecran.aide("cleTest"), QStringLiteral("Aucune clé enregistrée."));
    EXPECT_EQ(ecran.aide("cleProduction"), QStringLiteral("Aucune clé enregistrée."));
    EXPECT_EQ(ecran.zone("cleTest")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ecran.zone("cleProduction")->echoMode(), QLineEdit::Password);

    EcranReferentiels::retaper(ecran.zone("urlTest"), QStringLiteral("https://fne.dgi.ci/test"));
    EcranReferentiels::retaper(ecran.zone("cleTest"), QStringLiteral("cle-secrete"));
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrer")));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Paramètres FNE enregistrés."));
    EXPECT_TRUE(BancSession::attendreQue([&] { return !ecran.ouverte(); }));
    ASSERT_EQ(ecran.payloads().size(), 1u);
    // The production address and key were left empty, so they are absent from the payload instead
    // of being sent as empty strings.
    EXPECT_EQ(ecran.payloads().back(),
              (Json{{"environnement", "test"}, {"url_test", "https://fne.dgi.ci/test"}, {"cle_test", "cle-secrete"}}));
    const auto reglage = ecran.db().selectionner(ecran.db().fneParametresLocaux());
    ASSERT_EQ(reglage.size(), 1u);
    EXPECT_TRUE(reglage.front().cleTestDefinie());
    // Searches the whole row as JSON, so the key would be found whichever column held it.
    EXPECT_EQ(reglage.front().toJson().dump().find("cle-secrete"), std::string::npos);

    // Once the server has answered, the key is no longer on the workstation.
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.operations().back().etat(), QStringLiteral("confirme"));
    EXPECT_EQ(ecran.payloads().back()["cle_test"], "***");
}

// Starts from stored settings, goes through a refused save, then corrects the address on the same
// page and saves again.
TEST(FneParametresPage, LesReglagesLusRemplissentLaPageEtUneAdresseFausseLaLaisseOuverte)
{
    EcranFne ecran;
    // Only the test key is flagged as recorded, so the two help texts must differ.
    ecran.db().inserer(ecran.db().fneParametresLocaux(),
                       FneParametreLocal({.uuid = QStringLiteral("p"),
                                          .environnement = QStringLiteral("production"),
                                          .urlTest = QStringLiteral("https://test.fne.ci"),
                                          .urlProduction = QStringLiteral("https://prod.fne.ci"),
                                          .cleTestDefinie = true,
                                          .cleProductionDefinie = false}));
    ecran.ouvrir();
    EXPECT_TRUE(ecran.choisi("production"));
    EXPECT_EQ(ecran.zone("urlTest")->text(), QStringLiteral("https://test.fne.ci"));
    EXPECT_EQ(ecran.zone("urlProduction")->text(), QStringLiteral("https://prod.fne.ci"));
    // A recorded key is never put back in its field; only the help text tells that it exists.
    EXPECT_TRUE(ecran.zone("cleTest")->text().isEmpty());
    EXPECT_EQ(ecran.aide("cleTest"), QStringLiteral("Une clé est enregistrée : laissez vide pour la conserver."));
    EXPECT_EQ(ecran.aide("cleProduction"), QStringLiteral("Aucune clé enregistrée."));

    // Differs from the stored address by its scheme alone, http instead of https, and that is
    // enough for a refusal.
    EcranReferentiels::retaper(ecran.zone("urlProduction"), QStringLiteral("http://prod.fne.ci"));
    // Changed before the refused save: the second payload must still say "test", which shows that
    // the page kept the choice.
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("environnement-test")));
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrer")));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Adresse invalide : http://prod.fne.ci."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.ouverte());
    // The rejected text stays in the field so that it can be corrected.
    EXPECT_EQ(ecran.zone("urlProduction")->text(), QStringLiteral("http://prod.fne.ci"));
    EXPECT_TRUE(ecran.payloads().empty());

    // Empty key fields keep the flags the settings hold.
    EcranReferentiels::retaper(ecran.zone("urlProduction"), QStringLiteral("https://prod2.fne.ci"));
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrer")));
    EXPECT_TRUE(BancSession::attendreQue([&] { return !ecran.ouverte(); }));
    // No key appears here because both fields are empty. Unlike the keys, the untouched test
    // address is sent again.
    EXPECT_EQ(ecran.payloads().back(), (Json{{"environnement", "test"},
                                             {"url_test", "https://test.fne.ci"},
                                             {"url_production", "https://prod2.fne.ci"}}));
    const auto reglage = ecran.db().selectionner(ecran.db().fneParametresLocaux());
    ASSERT_EQ(reglage.size(), 1u);
    EXPECT_TRUE(reglage.front().cleTestDefinie());
    EXPECT_FALSE(reglage.front().cleProductionDefinie());
}

} // namespace
