#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

class GestionException;

// Reading the values of a change map: text fields take a text or null.

// The value at cle as text; none when absent, null or not a text.
std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle);
// The value at cle (present) as text, none for null; a value that is neither
// is refused with the field's own refusal.
std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle, const GestionException &refus);
// A text or JSON null.
nlohmann::ordered_json jsonTexte(const std::optional<QString> &valeur);
// Refuses, with "valeur_invalide", the keys among cles whose value is neither
// a text nor null; a number or a list would otherwise read as null and clear
// the field.
void exigerTextes(const nlohmann::ordered_json &champs, const QStringList &cles);
