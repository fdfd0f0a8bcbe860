#include "ui/rh/rh_de.h"

#include "rh/statuts_employe.h"
#include "session/session_controller.h"
#include "src/theme/orvantis_theme.h"
#include "ui/commerciaux/pastille.h"

#include <stdexcept>

RhService &rhDe(SessionController &session)
{
    RhService *service = session.rh();
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}

QColor couleurStatutEmploye(const QString &statut)
{
    if (statut == QLatin1String("actif"))
        return QColor::fromRgba(couleurs::vert);
    if (statut == QLatin1String("suspendu"))
        return QColor::fromRgba(couleurs::aTraiter);
    return QColor::fromRgba(couleurs::gris);
}

Pastille *pastilleStatutEmploye(const QString &statut)
{
    return new Pastille(libelleStatutEmploye(statut), couleurStatutEmploye(statut));
}
