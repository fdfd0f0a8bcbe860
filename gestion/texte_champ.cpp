/*
 * Reads one text field of a change map whose key must be present: at() throws on an absent one.
 */
#include "texte_champ.h"

#include "gestion_exception.h"

std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle, const GestionException &refus)
{
    const auto &valeur = champs.at(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (!valeur.is_string())
        throw refus;
    return QString::fromStdString(valeur.get<std::string>());
}
