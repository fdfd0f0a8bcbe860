#pragma once

#include "gestion_exception.h"

#include <QString>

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
