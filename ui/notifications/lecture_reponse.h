#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// How the notification and reserve screens read the server's replies: an
// absent or null value counts as empty, 0 or false, never as an error.
namespace lecture_reponse {

// The text of the member; empty when it is absent or not a text.
QString texte(const nlohmann::ordered_json &objet, const char *cle);
// The number of the member; 0 when it is absent or not a number.
double nombre(const nlohmann::ordered_json &objet, const char *cle);
// Whether the member is the JSON value true.
bool vrai(const nlohmann::ordered_json &objet, const char *cle);
// The member when it is a list, else an empty one.
const nlohmann::ordered_json &liste(const nlohmann::ordered_json &objet, const char *cle);

} // namespace lecture_reponse
