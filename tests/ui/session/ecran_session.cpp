/*
 * Gives the session page tests a window with a route stack in it, published as the global
 * navigator so that pages can be pushed onto it. A test starts a controller first, then shows the
 * welcome page, pushes its own page and drives it through widgets found by name. The global
 * pointer is shared, so two instances must not live at once.
 */
#include "tests/ui/session/ecran_session.h"

#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/session/bienvenue_page.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

EcranSession::EcranSession()
    : navigateur(new Navigateur)
{
    fenetre.resize(900, 800);
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(navigateur);
    NavigationGlobale::navigateur = navigateur;
}

EcranSession::~EcranSession()
{
    // Cleared before the delete, so that nothing run while the pages are destroyed can reach a
    // navigator that is going away.
    NavigationGlobale::navigateur = nullptr;
    // The pages go before the controller they hold.
    delete navigateur;
}

SessionController &EcranSession::demarrer(BancSession::Reglages reglages)
{
    banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")] = QStringLiteral("appareil-1");
    banc.appareil.store.valeurs[QStringLiteral("db_key_hex")] = AppTemporaire::cle();
    auto &session = banc.creer(std::move(reglages));
    attendre(session.initialiser());
    BancSession::attendreQue([this] { return !banc.requetesVers(QStringLiteral("/mobile/version")).empty(); });
    return session;
}

SessionController &EcranSession::demarrerAvecAdresse(const QString &adresse, bool fixee)
{
    auto preferences =
        std::make_shared<QSettings>(banc.chemin(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    // This member is declared last, so it is destroyed before the bench whose secrets,
    // synchronisation and folder it was given.
    _sansBanc = std::make_unique<SessionController>(SessionController::Dependances{
        .config = ApiConfig(ServerConfigService(std::move(preferences)), adresse, fixee),
        .secrets = banc.appareil.secrets,
        .synchronisation = banc.synchro,
        .appareilNom = QStringLiteral("Windows CAISSE-1"),
        .versionApp = QStringLiteral("2.4.1"),
        .dossierBases = banc.dossier.path(),
        .plateforme = QStringLiteral("windows"),
    });
    attendre(_sansBanc->initialiser());
    return *_sansBanc;
}

void EcranSession::afficherBienvenue(SessionController &session)
{
    navigateur->definirPremiere(new BienvenuePage(session));
    fenetre.show();
}

QWidget *EcranSession::sommet() const
{
    return navigateur->sommet();
}

QDialog *EcranSession::dialogue(const QString &nom) const
{
    // The search runs again on each try because the dialog may not exist yet. Hidden dialogs of
    // that name are skipped, and the result is null if the wait ends without a visible one.
    QDialog *trouve = nullptr;
    BancSession::attendreQue([&] {
        for (auto *candidat : fenetre.findChildren<QDialog *>(nom)) {
            if (candidat->isVisible())
                trouve = candidat;
        }
        return trouve != nullptr;
    });
    return trouve;
}

void EcranSession::taper(QLineEdit *champ, const QString &texte)
{
    // Typed keys add to what the field holds, so it is emptied first.
    champ->clear();
    QTest::keyClicks(champ, texte);
}

void EcranSession::cliquer(QAbstractButton *bouton)
{
    QTest::mouseClick(bouton, Qt::LeftButton);
}

void EcranSession::laisserFinirLesRequetes()
{
    ApiV1::laisserFinir(std::chrono::seconds(10));
}
