#pragma once

#include "core/installeur_mise_a_jour.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class IndicateurProgression;
class PageTitree;
class QLabel;
class QProgressBar;
class QPushButton;
class SessionController;

// Checks the server for a newer version of the workstation and installs it
// with the session's installer, showing each step of the installation.
class MiseAJourAppPage : public QWidget
{
public:
    // installerAuto: the installation starts by itself once the check has
    // found a version.
    explicit MiseAJourAppPage(SessionController &controleur, bool installerAuto = false, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;

private:
    void _demarrer();
    QCoro::Task<> _verifier();
    void _installer();
    void _reconstruire();

    SessionController &_controleur;
    const bool _installerAuto;
    bool _demarree = false;
    bool _verification = false;
    bool _verifiee = false;
    ProgressionMiseAJour _progression;
    // Set to false to stop listening to the installation it belongs to.
    std::shared_ptr<bool> _ecoute;

    PageTitree *_page;
    QLabel *_icone;
    QLabel *_versionInstallee;
    IndicateurProgression *_indicateur;
    QWidget *_aJour;
    QLabel *_etat;
    QPushButton *_rechercher;
    QWidget *_disponible;
    QLabel *_nouvelleVersion;
    QLabel *_publieeLe;
    QLabel *_titreNouveautes;
    QLabel *_nouveautes;
    QProgressBar *_barre;
    QLabel *_telechargement;
    QLabel *_installation;
    QLabel *_erreur;
    QPushButton *_installerBouton;
    QLabel *_note;
};

// Offers the available version once per run of the application: a dialog
// whose "Mettre a jour" opens the update page with its installation started.
QCoro::Task<> proposerMiseAJour(QWidget *contexte, SessionController &controleur);
