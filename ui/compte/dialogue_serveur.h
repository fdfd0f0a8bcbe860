#pragma once

#include "core/resultat_test_serveur.h"

#include <QDialog>
#include <QPointer>
#include <QScopeGuard>

#include <functional>
#include <optional>

class ChampTexte;
class QLabel;
class QProgressBar;
class QPushButton;
class SessionController;

// Enters and tests another server address before any account exists; the
// address is stored only once its test succeeded.
class DialogueServeur : public QDialog
{
public:
    explicit DialogueServeur(SessionController &session, QWidget *parent = nullptr);

private:
    // Tests the field's text; with enregistrer, stores it once the test succeeded.
    void _lancer(bool enregistrer);
    QScopeGuard<std::function<void()>> _liberer(QPointer<QWidget> soi);
    void _reconstruire();

    SessionController &_session;
    std::optional<ResultatTestServeur> _resultat;
    std::optional<QString> _erreur;
    bool _occupe = false;

    ChampTexte *_adresse;
    QProgressBar *_progression;
    QLabel *_texteResultat;
    QLabel *_texteErreur;
    QPushButton *_boutonTester;
    QPushButton *_boutonEnregistrer;
};
