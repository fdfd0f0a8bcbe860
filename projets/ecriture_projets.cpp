#include "projets/ecriture_projets.h"

#include "biens/formes_biens.h"
#include "data/instantane_annulation.h"
#include "data/traces_data.h"
#include "projets/traces_projets.h"

namespace ecriture_projets {

void operer(const ContexteLocal &contexte, TypeOperation type, const ContexteLocal::Json &payload,
            std::vector<ContexteLocal::Json> instantanes, const std::function<void()> &changement)
{
    try {
        contexte.operer(type, payload, InstantaneAnnulation::multi(std::move(instantanes)), changement);
    } catch (const std::exception &erreur) {
        qCWarning(tracesProjets, "%s en échec : %s", qUtf8Printable(type), qUtf8Printable(codeEchec(erreur)));
        throw;
    }
}

std::optional<QString> dateIso(const std::optional<QDate> &date)
{
    if (!date)
        return std::nullopt;
    return formes_biens::dateIso(*date);
}

QString aujourdhui(const ContexteLocal &contexte)
{
    return formes_biens::dateIso(contexte.maintenant().toLocalTime().date());
}

} // namespace ecriture_projets
