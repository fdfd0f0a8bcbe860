#pragma once

#include "ui/compte/envoi_formulaire.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class BoutonOccupe;
class ChampTexte;
class ErreurTexte;
class OrvantisPasswordField;
class SessionController;

// The change of the identifier the user signs in with, confirmed by the
// password; nothing of it is kept on the device.
class ChangerIdentifiantPage : public QWidget
{
public:
    explicit ChangerIdentifiantPage(SessionController &session, QWidget *parent = nullptr);

private:
    void _reconstruire();
    void _lancer();
    QCoro::Task<> _enregistrer();

    SessionController &_session;
    EtatFormulaire _etat;

    ChampTexte *_identifiant;
    OrvantisPasswordField *_motDePasse;
    ErreurTexte *_texteErreur;
    BoutonOccupe *_bouton;
};
