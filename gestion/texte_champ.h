#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class GestionException;

// The text a change map gives under cle, none for null; a value that is
// neither is refused with the field's own refusal.
std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle, const GestionException &refus);
