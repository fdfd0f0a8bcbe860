/*
 * Gives the account page tests a window with a navigator in it, a label as first route, and a
 * session on the test server. A test starts the session, opens a page with empiler(), acts through
 * taper() and cliquer(), then reads the result from the route on top. The navigator is also
 * published in NavigationGlobale for as long as the object lives, so two of these must not be
 * alive together.
 */
#include "tests/ui/compte/ecran_compte.h"

#include "tests/support/attendre.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

EcranCompte::EcranCompte()
    : navigateur(new Navigateur)
    , accueil(new QLabel(QStringLiteral("accueil")))
{
    fenetre.resize(900, 800);
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(navigateur);
    NavigationGlobale::navigateur = navigateur;
    navigateur->definirPremiere(accueil);
}

EcranCompte::~EcranCompte()
{
    // Cleared before the deletion, so that nothing can reach a destroyed navigator through the
    // global pointer.
    NavigationGlobale::navigateur = nullptr;
    // The pages go before the controller they hold.
    delete navigateur;
}

SessionController &EcranCompte::demarrer(BancSession::Reglages reglages)
{
    // Moved because the settings can own a biometrics object through a unique_ptr and so cannot be
    // copied.
    banc.creer(std::move(reglages));
    banc.pret();
    return banc.controleur();
}

SessionController &EcranCompte::demarrerSansSession()
{
    banc.appareil.store.valeurs[QStringLiteral("appareil_uuid")] = QStringLiteral("appareil-1");
    auto &session = banc.controleur();
    attendre(session.initialiser());
    // Waits for the version request to reach the server, so that it does not turn up in the middle
    // of a test.
    BancSession::attendreQue([this] { return !banc.requetesVers(QStringLiteral("/mobile/version")).empty(); });
    return session;
}

void EcranCompte::empiler(QWidget *page)
{
    navigateur->empiler(page);
    fenetre.show();
}

QWidget *EcranCompte::sommet() const
{
    return navigateur->sommet();
}

QString EcranCompte::texteMontre(const QString &nom) const
{
    const auto *label = trouver<QLabel>(nom);
    // Visibility is judged relative to the page, so a label counts as hidden only if it, or a
    // parent below the page, was hidden. An absent label also gives an empty text.
    return label && label->isVisibleTo(sommet()) ? label->text() : QString();
}

QString EcranCompte::refus() const
{
    // An error under a field wins over the line under the form, and the first field in child order
    // wins over the others.
    for (const ChampTexte *champ : sommet()->findChildren<ChampTexte *>()) {
        if (champ->erreur())
            return *champ->erreur();
    }
    return texteMontre(QStringLiteral("erreur"));
}

QLabel *EcranCompte::snack() const
{
    const auto snacks = fenetre.findChildren<QLabel *>(QStringLiteral("snack"), Qt::FindDirectChildrenOnly);
    return snacks.isEmpty() ? nullptr : snacks.last();
}

void EcranCompte::taper(QLineEdit *champ, const QString &texte)
{
    champ->clear();
    QTest::keyClicks(champ, texte);
}

void EcranCompte::cliquer(QAbstractButton *bouton)
{
    QTest::mouseClick(bouton, Qt::LeftButton);
}

void EcranCompte::repondre(const QByteArray &methode, const QString &chemin, ReponseEssai reponse)
{
    // The answer is copied for each request, so one registration serves repeated calls.
    banc.serveur.repondreSelon(methode, QStringLiteral("/api/v1") + chemin,
                               [reponse = std::move(reponse)](const RequeteRecue &) { return reponse; });
}

std::vector<Json> EcranCompte::corps(const QString &chemin) const
{
    std::vector<Json> resultat;
    for (const auto &requete : banc.requetesVers(chemin))
        resultat.push_back(requete.json());
    return resultat;
}
