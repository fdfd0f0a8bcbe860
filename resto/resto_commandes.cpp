#include "resto/resto_service.h"

#include "data/resto/resto_commandes_etats.h"
#include "gestion/gestion_exception.h"

namespace {

using Etats = RestoCommandesEtats;

GestionException nonModifiable(const QString &message)
{
    return GestionException(QStringLiteral("commande_non_modifiable"), message);
}

GestionException terminee()
{
    return nonModifiable(QStringLiteral("Cette commande est terminée."));
}

} // namespace

std::unique_ptr<RequeteSurveillee>
RestoService::observerCommande(const QString &commandeUuid,
                               std::function<void(const std::optional<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    return _db.surveiller(commandes, {.condition = commandes.uuid().egal(commandeUuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<CommandeRestoLocale> &trouvees) {
                              ecouteur(trouvees.empty() ? std::nullopt : std::optional(trouvees.front()));
                          });
}

std::unique_ptr<RequeteSurveillee>
RestoService::observerLignes(const QString &commandeUuid,
                             std::function<void(const std::vector<CommandeRestoLigneLocale> &)> ecouteur)
{
    const auto &lignes = _db.commandeRestoLignesLocales();
    // SQL puts the lines without a batch first.
    return _db.surveiller(lignes,
                          {.condition = lignes.commandeUuid().egal(commandeUuid),
                           .ordre = {lignes.lotCuisine().croissant(), lignes.uuid().croissant()}},
                          std::move(ecouteur));
}

std::unique_ptr<RequeteSurveillee>
RestoService::observerCommandesActives(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    return _db.surveiller(commandes,
                          {.condition = commandes.statut().dans(std::vector<QString>{RestoCommandesEtats::encours,
                                                                                     RestoCommandesEtats::attente}),
                           .ordre = {commandes.creeLe().croissant(), commandes.numero().croissant()}},
                          std::move(ecouteur));
}

void RestoService::_exigerCommandeModifiable(const CommandeRestoLocale &commande)
{
    if (commande.statut() == RestoCommandesEtats::encours)
        return;
    if (commande.statut() == Etats::attente)
        throw nonModifiable(QStringLiteral("Cette commande est en attente : reprenez-la d'abord."));
    throw terminee();
}

void RestoService::_recalculerTotal(const QString &commandeUuid)
{
    RestoCommandesEtats::reecrireTotal(_db.commandesRestoLocales(), _db.commandeRestoLignesLocales(), commandeUuid);
}

