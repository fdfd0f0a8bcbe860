#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class OrvantisMobileApp;
class Secrets;
class SessionController;
class Synchronisation;
class QWidget;

// The application's long-lived objects, held by the main window. They go
// root screen first, then the controller, then what the controller uses.
class ObjetsApplication : public QObject
{
public:
    ObjetsApplication(std::unique_ptr<Secrets> secrets, std::unique_ptr<Synchronisation> synchronisation,
                      QObject *parent);
    ~ObjetsApplication() override;

    Secrets &secrets() const { return *_secrets; }
    Synchronisation &synchronisation() const { return *_synchronisation; }
    SessionController &controleur() const { return *_controleur; }

    void definirControleur(std::unique_ptr<SessionController> controleur);
    void definirRacine(OrvantisMobileApp *racine) { _racine = racine; }

private:
    std::unique_ptr<Secrets> _secrets;
    std::unique_ptr<Synchronisation> _synchronisation;
    std::unique_ptr<SessionController> _controleur;
    QPointer<OrvantisMobileApp> _racine;
};
