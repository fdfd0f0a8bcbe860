/*
 * Reads members of a JSON reply by key and falls back to a neutral value instead of throwing. A
 * missing key and a member of the wrong type end the same way, and so does a lookup in something
 * that is not an object, because find then returns end().
 */
#include "ui/commun/champs_reponse.h"

namespace champs_reponse {

const Json &valeur(const Json &objet, const char *cle)
{
    // Static because a reference to it is returned; a found member is instead a reference into
    // objet, valid only while objet lives.
    static const Json nul;
    const auto trouvee = objet.find(cle);
    return trouvee != objet.end() ? *trouvee : nul;
}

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

bool estNul(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur == objet.end() || valeur->is_null();
}

const Json &objet(const Json &parent, const char *cle)
{
    static const Json vide = Json::object();
    const auto valeur = parent.find(cle);
    return valeur != parent.end() && valeur->is_object() ? *valeur : vide;
}

const Json &liste(const Json &parent, const char *cle)
{
    static const Json vide = Json::array();
    const auto valeur = parent.find(cle);
    return valeur != parent.end() && valeur->is_array() ? *valeur : vide;
}

} // namespace champs_reponse
