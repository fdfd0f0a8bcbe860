#include "gestion_service.h"

#include "droits_utilisateur.h"
#include "gestion_exception.h"
#include "lignes_en_attente.h"
#include "operation_sortante.h"

GestionService::GestionService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                               std::optional<QString> utilisateurUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
    , _utilisateur(std::move(utilisateurUuid))
{
}

QSet<QString> GestionService::mesDroits()
{
    return ::mesDroits(_db);
}

bool GestionService::aUnDroit(const QStringList &codes)
{
    return ::aUnDroit(_db, codes);
}

QSet<QString> GestionService::enAttente()
{
    return uuidsEnAttente(_db);
}

void GestionService::_exiger(const QStringList &codes)
{
    exigerDroit(_db, codes);
}

bool GestionService::_groupeSysteme()
{
    return _db.lireEtat(QStringLiteral("groupe_systeme")) == QStringLiteral("1");
}

std::optional<QString> GestionService::_vide(const std::optional<QString> &texte)
{
    if (!texte)
        return std::nullopt;
    QString nettoye = texte->trimmed();
    if (nettoye.isEmpty())
        return std::nullopt;
    return nettoye;
}

GestionService::Json GestionService::_snap(const QString &table, const QString &cle, Json ligne)
{
    return InstantaneAnnulation::entree(table, cle, std::move(ligne));
}

void GestionService::_operer(const std::function<void()> &changement,
                             const std::function<std::optional<Json>()> &instantane, const Json &payload,
                             const QString &type)
{
    _db.transaction([&] {
        std::optional<Json> annulation = instantane();
        changement();
        mettreEnFile(_db, {.opUuid = _uuid(), .type = type, .payload = payload, .annulation = std::move(annulation),
                           .creeLe = _horloge()});
    });
}
