#pragma once

#include <QPointer>
#include <QWidget>

class ChampTexte;
class SessionController;

// The page of a signed-out device: the server address to enter while none
// is known, the sign-in page once one is.
class BienvenuePage : public QWidget
{
public:
    explicit BienvenuePage(SessionController &session, QWidget *parent = nullptr);

private:
    void _reconstruire();
    QWidget *_formulaire();
    void _enregistrerUrl();

    SessionController &_session;
    QPointer<QWidget> _affichee;
    bool _connexionAffichee = false;
    ChampTexte *_adresse = nullptr;
};
