#pragma once

#include "tests/support/banc_session.h"

#include <QTest>
#include <QWidget>

class Navigateur;
class QAbstractButton;
class QLabel;
class QLineEdit;

// A signed-in, ready session on the local test server, and the application's
// route stack in a shown window whose first route stands for the home page.
class EcranCompte
{
public:
    EcranCompte();
    ~EcranCompte();

    // The ready state with the company "Boutique Awa"; give the settings
    // first to change the device's biometrics.
    SessionController &demarrer(BancSession::Reglages reglages = {});
    // A device as the sign-in page finds it: server known, nobody signed in.
    SessionController &demarrerSansSession();
    // The page on top of the first route, the window shown.
    template<class T>
    T *ouvrir(T *page)
    {
        empiler(page);
        return page;
    }
    void empiler(QWidget *page);
    QWidget *sommet() const;
    // In the route on top.
    template<class T = QWidget>
    T *trouver(const QString &nom) const
    {
        return sommet()->findChild<T *>(nom);
    }
    // The label, on the page on top, and its text; empty when hidden.
    QString texteMontre(const QString &nom) const;
    // The refusal the page on top shows: under a field, else on the line
    // under its form.
    QString refus() const;
    // The snack bar shown last in the window, or none.
    QLabel *snack() const;

    static void taper(QLineEdit *champ, const QString &texte);
    static void cliquer(QAbstractButton *bouton);
    // From now on every request to that path under "/api/v1" gets this
    // answer, in place of any answer given before.
    void repondre(const QByteArray &methode, const QString &chemin, ReponseEssai reponse);
    // The JSON bodies of the requests to a path under "/api/v1".
    std::vector<Json> corps(const QString &chemin) const;

    BancSession banc;
    QWidget fenetre;
    Navigateur *navigateur;
    QWidget *accueil;
};
