#include "rh/rh_service.h"

#include "gestion/gestion_exception.h"

RhService::RhService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

RhService::~RhService() = default;

std::optional<EmployeLocal> RhService::employe(const QString &uuid)
{
    return _db.employesLocaux().trouver(uuid);
}

EmployeLocal RhService::_employeExistant(const QString &uuid)
{
    std::optional<EmployeLocal> ligne = employe(uuid);
    if (!ligne)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Employé introuvable."));
    return std::move(*ligne);
}

RhService::Surveillance RhService::observerEmploye(const QString &uuid,
                                                   std::function<void(const std::optional<EmployeLocal> &)> ecouteur)
{
    const auto &employes = _db.employesLocaux();
    return _db.surveiller(employes, Selection{.condition = employes.uuid().egal(uuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<EmployeLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional<EmployeLocal>(lignes.front()));
                          });
}

RhService::Surveillance RhService::observerEmployes(std::function<void(const std::vector<EmployeLocal> &)> ecouteur)
{
    const auto &employes = _db.employesLocaux();
    return _db.surveiller(employes, Selection{.ordre = {employes.nom().croissant(), employes.prenom().croissant()}},
                          std::move(ecouteur));
}

std::optional<RemunerationLocale> RhService::remuneration(const QString &employeUuid)
{
    const auto &remunerations = _db.remunerationsLocales();
    return _db.premier(remunerations, Selection{.condition = remunerations.employeUuid().egal(employeUuid)});
}

QString RhService::nomComplet(const EmployeLocal &employe)
{
    const QString prenom = employe.prenom().value_or(QString());
    return prenom.isEmpty() ? employe.nom() : prenom + QLatin1Char(' ') + employe.nom();
}
