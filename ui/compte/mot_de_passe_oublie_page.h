#pragma once

#include "ui/compte/envoi_formulaire.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class BoutonOccupe;
class ChampTexte;
class ErreurTexte;
class OrvantisPasswordField;
class QLabel;
class QPushButton;
class SessionController;

// For a user who cannot sign in: the server mails a six-digit code to the
// account's address, then the code sets a new password. The page never
// goes back to its first step.
class MotDePasseOubliePage : public QWidget
{
public:
    MotDePasseOubliePage(SessionController &session, const QString &identifiant, QWidget *parent = nullptr);

private:
    void _reconstruire();
    void _lancerReinitialisation();
    QCoro::Task<> _envoyerCode();
    QCoro::Task<> _reinitialiser();

    SessionController &_session;
    bool _codeEnvoye = false;
    EtatFormulaire _etat;

    QLabel *_explication;
    ChampTexte *_identifiant;
    ChampTexte *_code;
    OrvantisPasswordField *_nouveau;
    OrvantisPasswordField *_confirmation;
    ErreurTexte *_texteErreur;
    BoutonOccupe *_recevoir;
    BoutonOccupe *_reinitialiserBouton;
    QPushButton *_renvoyer;
};
