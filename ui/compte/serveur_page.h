#pragma once

#include "core/resultat_test_serveur.h"

#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <functional>

#include <optional>

class ChampTexte;
class IndicateurProgression;
class QLabel;
class QPushButton;
class SessionController;

// The server address in use and its test; where the application does not fix
// the address, the move of the workstation to another server.
class ServeurPage : public QWidget
{
public:
    explicit ServeurPage(SessionController &session, QWidget *parent = nullptr);

private:
    void _tester(const QString &adresse);
    void _changer();
    QScopeGuard<std::function<void()>> _liberer(QPointer<QWidget> soi);
    void _reconstruire();

    SessionController &_session;
    std::optional<ResultatTestServeur> _resultat;
    std::optional<QString> _erreur;
    bool _occupe = false;

    QLabel *_icone;
    QLabel *_adresse;
    QLabel *_sousTitre;
    QPushButton *_testerConnexion;
    QWidget *_changement;
    ChampTexte *_nouvelleAdresse;
    QPushButton *_testerNouvelle;
    QPushButton *_enregistrer;
    IndicateurProgression *_progression;
    QWidget *_ligneResultat;
    QLabel *_iconeResultat;
    QLabel *_texteResultat;
    QLabel *_texteErreur;
};
