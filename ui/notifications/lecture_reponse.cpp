/*
 * Reads members of a JSON object by key, with a neutral value for a missing member or one of
 * another type. Lookups use find, which neither throws nor inserts on a missing key.
 */
#include "ui/notifications/lecture_reponse.h"

namespace lecture_reponse {

using Json = nlohmann::ordered_json;

QString texte(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

double nombre(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_number() ? valeur->get<double>() : 0.0;
}

bool vrai(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    // No conversion takes place: the number 1 and the text "true" both give false.
    return valeur != objet.end() && *valeur == true;
}

const Json &liste(const Json &objet, const char *cle)
{
    // Static because a reference is returned; otherwise the result points into objet, which must
    // outlive it.
    static const Json vide = Json::array();
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_array() ? *valeur : vide;
}

} // namespace lecture_reponse
