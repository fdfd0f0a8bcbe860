#pragma once

#include "tests/support/banc_session.h"

#include <QTest>
#include <QWidget>

class Navigateur;
class QAbstractButton;
class QDialog;
class QLineEdit;

// The session screens in a window: the route stack the application uses, a
// real session controller over a temporary folder and the local test server.
class EcranSession
{
public:
    EcranSession();
    ~EcranSession();

    // A device as a sign-in finds it (identifier and database key known),
    // started, its version check over.
    SessionController &demarrer(BancSession::Reglages reglages = {});
    // Started with this build address and nothing stored: an empty one leaves
    // the device without server address.
    SessionController &demarrerAvecAdresse(const QString &adresse, bool fixee);

    // The welcome page as the first route, the window shown.
    void afficherBienvenue(SessionController &session);

    // In the route on top.
    template<class T>
    T *trouver(const QString &nom) const
    {
        return sommet()->findChild<T *>(nom);
    }
    QWidget *sommet() const;
    // The visible dialog of that name, once it shows.
    QDialog *dialogue(const QString &nom) const;

    static void taper(QLineEdit *champ, const QString &texte);
    static void cliquer(QAbstractButton *bouton);
    // Until every client the controller made has had its answer.
    static void laisserFinirLesRequetes();

    BancSession banc;
    QWidget fenetre;
    Navigateur *navigateur;

private:
    std::unique_ptr<SessionController> _sansBanc;
};
