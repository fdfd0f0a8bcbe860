#pragma once

#include "ui/compte/envoi_formulaire.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class BoutonOccupe;
class ErreurTexte;
class OrvantisPasswordField;
class SessionController;

// The change of the signed-in user's password on the server; the device's
// fingerprint token goes with the old password.
class ChangerMotDePassePage : public QWidget
{
public:
    explicit ChangerMotDePassePage(SessionController &session, QWidget *parent = nullptr);

private:
    void _reconstruire();
    // The button and the Enter key, which start nothing while a change runs.
    void _lancer();
    QCoro::Task<> _enregistrer();

    SessionController &_session;
    EtatFormulaire _etat;

    OrvantisPasswordField *_actuel;
    OrvantisPasswordField *_nouveau;
    OrvantisPasswordField *_confirmation;
    ErreurTexte *_texteErreur;
    BoutonOccupe *_bouton;
};
