#pragma once

#include "gestion/gestion_exception.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The values of a change map, their JSON type checked: a key that is absent
// or null gives none, a value of another type is refused with the field's
// own refusal, so that no parsing error ever reaches the user.

// A number, integers included.
std::optional<double> reelChange(const nlohmann::ordered_json &changements, const char *cle,
                                 const GestionException &refus);
std::optional<qint64> entierChange(const nlohmann::ordered_json &changements, const char *cle,
                                   const GestionException &refus);
// true or false.
std::optional<bool> booleenChange(const nlohmann::ordered_json &changements, const char *cle,
                                  const GestionException &refus);
// Refused with "actif_invalide" when not true or false.
std::optional<bool> actifChange(const nlohmann::ordered_json &changements);
// A text given under the key, null read as the empty text; none when the key
// is absent.
std::optional<QString> texteChange(const nlohmann::ordered_json &changements, const char *cle,
                                   const GestionException &refus);
// The text or the null given under the key; none when the key is absent.
std::optional<std::optional<QString>> texteOuNulChange(const nlohmann::ordered_json &changements, const char *cle,
                                                       const GestionException &refus);

// The value at cle as text; none when absent, null or not a text.
std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle);
// The value at cle as text, none for null or absent; a value that is neither
// is refused with the field's own refusal.
std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle, const GestionException &refus);
// A text or JSON null.
nlohmann::ordered_json jsonTexte(const std::optional<QString> &valeur);
// Refuses, with "valeur_invalide", the keys among cles whose value is neither
// a text nor null; a number or a list would otherwise read as null and clear
// the field.
void exigerTextes(const nlohmann::ordered_json &champs, const QStringList &cles);
