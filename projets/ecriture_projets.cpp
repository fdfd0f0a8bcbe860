/*
 * Shared helpers for the projects' writes: one passes an operation to the context and logs a
 * failure, the others turn days into the text the use cases store and send.
 */
#include "projets/ecriture_projets.h"

#include "biens/formes_biens.h"
#include "data/traces_data.h"
#include "projets/traces_projets.h"

namespace ecriture_projets {

void operer(const ContexteLocal &contexte, TypeOperation type, const ContexteLocal::Json &payload,
            const ContexteLocal::Instantanes &instantanes, const std::function<void()> &changement)
{
    try {
        contexte.operer(type, payload, instantanes, changement);
    } catch (const std::exception &erreur) {
        qCWarning(tracesProjets, "%s en échec : %s", qUtf8Printable(type), qUtf8Printable(codeEchec(erreur)));
        // A bare throw passes on the original exception with its own type, which callers can still
        // tell apart.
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
