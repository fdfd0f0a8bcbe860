/*
 * Checks the two faces of the welcome page: the sign-in form when a server address is known,
 * otherwise an address field that gives way to the form once an address is accepted. Each test
 * starts a session first, then shows the page for it.
 */
#include "socle/base/api_config.h"
#include "socle/widgets/champ_texte.h"
#include "tests/ui/session/ecran_session.h"

#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

namespace {

// Null when the page has no address field, which the tests use as the sign that the form replaced
// it.
ChampTexte *adresse(EcranSession &ecran)
{
    return ecran.trouver<ChampTexte>(QStringLiteral("adresseServeur"));
}

TEST(BienvenuePage, uneAdresseConnueMontreLaConnexionSansLeChampDAdresse)
{
    EcranSession ecran;
    ecran.afficherBienvenue(ecran.demarrer());
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("connexion")), nullptr);
    EXPECT_EQ(adresse(ecran), nullptr);
}

TEST(BienvenuePage, uneAdresseAccepteeFaitPlaceALaConnexion)
{
    EcranSession ecran;
    auto &session = ecran.demarrerAvecAdresse(QString(), false);
    ecran.afficherBienvenue(session);
    ASSERT_NE(adresse(ecran), nullptr);
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("connexion")), nullptr);

    const QString refusee = QStringLiteral("ftp://boutique.exemple");
    EcranSession::taper(adresse(ecran)->champ(), refusee);
    QTest::keyClick(adresse(ecran)->champ(), Qt::Key_Return);
    // Makes sure the address really is refused; otherwise the next line could pass by comparing
    // two absent errors.
    ASSERT_TRUE(ApiConfig::valider(refusee).has_value());
    EXPECT_EQ(adresse(ecran)->erreur(), ApiConfig::valider(refusee));
    EXPECT_FALSE(session.serveurConfigure());

    EcranSession::taper(adresse(ecran)->champ(), ecran.banc.serveur.adresse());
    EcranSession::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrerAdresse")));
    EXPECT_EQ(session.urlServeur(), ecran.banc.serveur.adresse());
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("connexion")), nullptr);
    // Runs the pending deferred deletes now. A field removed with deleteLater() would still be
    // found without it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(adresse(ecran), nullptr);
}

TEST(BienvenuePage, uneAdresseFixeeParLApplicationRefuseLEnregistrement)
{
    EcranSession ecran;
    // With true the address belongs to the application: even a valid one typed by hand is refused,
    // and the form does not appear.
    auto &session = ecran.demarrerAvecAdresse(QString(), true);
    ecran.afficherBienvenue(session);
    ASSERT_NE(adresse(ecran), nullptr);

    EcranSession::taper(adresse(ecran)->champ(), ecran.banc.serveur.adresse());
    EcranSession::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrerAdresse")));
    EXPECT_EQ(adresse(ecran)->erreur(), QStringLiteral("Adresse du serveur définie par l'application."));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("connexion")), nullptr);
}

} // namespace
