/*
 * Takes ownership of the long-lived objects and sets the order in which they go.
 */
#include "app/objets_application.h"

#include "app/orvantis_mobile_app.h"
#include "core/secrets.h"
#include "session/session_controller.h"
#include "core/synchronisation.h"

ObjetsApplication::ObjetsApplication(std::unique_ptr<Secrets> secrets,
                                     std::unique_ptr<Synchronisation> synchronisation, QObject *parent)
    : QObject(parent)
    , _secrets(std::move(secrets))
    , _synchronisation(std::move(synchronisation))
{
}

ObjetsApplication::~ObjetsApplication()
{
    // Goes before the members, since the root holds a reference to the controller; null if its
    // parent has already deleted it.
    delete _racine.data();
}

void ObjetsApplication::definirControleur(std::unique_ptr<SessionController> controleur)
{
    _controleur = std::move(controleur);
}
