#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class Interrupteur;
class LigneCompte;
class SessionController;

// The switch of fingerprint sign-in on this device. It can always turn off a
// stored fingerprint token; turning it on needs the device's biometrics.
class BlocEmpreinte : public QWidget
{
public:
    explicit BlocEmpreinte(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    QCoro::Task<> _charger();
    QCoro::Task<> _basculer(bool activer);
    QCoro::Task<std::optional<QString>> _demanderMotDePasse();
    void _reconstruire();

    SessionController &_session;
    // A fingerprint token is stored on the device.
    bool _actif = false;
    // The device offers biometrics.
    bool _disponible = false;
    bool _occupe = false;
    bool _charge = false;
    bool _montre = false;

    LigneCompte *_ligne;
    Interrupteur *_interrupteur;
};
