#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The members of a server reply as the online screens read them: an absent
// or null number is 0, an absent list or object is empty, an absent text is
// empty, never an error.
namespace champs_reponse {

using Json = nlohmann::ordered_json;

// The member itself, null when absent.
const Json &valeur(const Json &objet, const char *cle);
QString texte(const Json &objet, const char *cle);
double nombre(const Json &objet, const char *cle);
// Whether the member is the JSON value true.
bool vrai(const Json &objet, const char *cle);
bool estNul(const Json &objet, const char *cle);
// The member when it is of that kind, else an empty one.
const Json &objet(const Json &parent, const char *cle);
const Json &liste(const Json &parent, const char *cle);

} // namespace champs_reponse
