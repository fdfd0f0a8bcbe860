#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

// JSON text read without building anything nested deeper than a bound, so
// that nothing done with the value later (copy, dump, destruction, all
// recursive) goes deeper than that.
struct JsonBorne
{
    // Discarded when the text is not JSON.
    nlohmann::ordered_json valeur;
    // The text nests deeper than the bound: valeur lacks those parts.
    bool tropProfond = false;

    static JsonBorne lire(std::string_view texte, int profondeurMax);
};
