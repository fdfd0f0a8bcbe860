#include "gestion_service.h"

#include "lignes_en_attente.h"
#include "texte_nettoye.h"

GestionService::GestionService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                               std::optional<QString> utilisateurUuid)
    : _contexte(db, std::move(horloge), std::move(nouvelUuid), std::move(utilisateurUuid))
{
}

QSet<QString> GestionService::mesDroits()
{
    return _contexte.mesDroits();
}

bool GestionService::aUnDroit(const QStringList &codes)
{
    return _contexte.aUnDroit(codes);
}

QSet<QString> GestionService::enAttente()
{
    return uuidsEnAttente(_contexte.base());
}

std::optional<QString> GestionService::_vide(const std::optional<QString> &texte)
{
    return texteNettoye(texte);
}
