#pragma once

#include "domain/devise_active.h"
#include "domain/monnaie.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <vector>

class LigneReglage;
class QComboBox;
class Secrets;
class SessionController;

// The line where the workstation user picks the currency in which the till
// shows an equivalent of its amounts; nothing while the company has fewer
// than two active currencies.
class SelecteurDeviseAffichage : public QWidget
{
public:
    // The choice is stored in secrets, the device's secure storage.
    SelecteurDeviseAffichage(SessionController &controleur, Secrets &secrets, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    QCoro::Task<> _charger();
    void _choisir(int index);
    void _reconstruire();

    SessionController &_controleur;
    Secrets &_secrets;
    bool _montre = false;
    Monnaie _base = Monnaie::parDefaut();
    std::vector<DeviseActive> _devises;
    QString _choisi;

    LigneReglage *_ligne;
    QComboBox *_liste;
};
