/*
 * Folds none, empty and blank into one case: "  " gives none, " a " gives "a".
 */
#include "gestion/texte_nettoye.h"

std::optional<QString> texteNettoye(const std::optional<QString> &texte)
{
    if (!texte)
        return std::nullopt;
    QString nettoye = texte->trimmed();
    if (nettoye.isEmpty())
        return std::nullopt;
    return nettoye;
}
