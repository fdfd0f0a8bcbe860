#pragma once

#include "gestion/contexte_local.h"

#include <QDate>

#include <functional>
#include <optional>
#include <vector>

// How the projects' use cases write and date what they write.
namespace ecriture_projets {

// The context's write, with a failure of the database logged under the
// operation's type before it reaches the caller.
void operer(const ContexteLocal &contexte, TypeOperation type, const ContexteLocal::Json &payload,
            std::vector<ContexteLocal::Json> instantanes, const std::function<void()> &changement);
inline ContexteLocal::Json texte(const QString &valeur)
{
    return valeur.toStdString();
}
// YYYY-MM-DD, as the server reads dates.
std::optional<QString> dateIso(const std::optional<QDate> &date);
// The local calendar day of the context's clock.
QString aujourdhui(const ContexteLocal &contexte);

} // namespace ecriture_projets
