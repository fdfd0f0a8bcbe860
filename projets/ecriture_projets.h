#pragma once

#include "data/instantane_annulation.h"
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
            const ContexteLocal::Instantanes &instantanes, const std::function<void()> &changement);
// The undo entry of one row, read inside the write's transaction: a pull
// landing after the checks is what the snapshot holds.
template<class T>
ContexteLocal::Instantanes instantane(const T &table, const QString &uuid)
{
    return [&table, uuid] { return std::vector{InstantaneAnnulation::actuelle(table, uuid)}; };
}
inline ContexteLocal::Json texte(const QString &valeur)
{
    return valeur.toStdString();
}
// YYYY-MM-DD, as the server reads dates.
std::optional<QString> dateIso(const std::optional<QDate> &date);
// The local calendar day of the context's clock.
QString aujourdhui(const ContexteLocal &contexte);

} // namespace ecriture_projets
