#include "data/json_borne.h"

JsonBorne JsonBorne::lire(std::string_view texte, int profondeurMax)
{
    using Json = nlohmann::ordered_json;
    JsonBorne lu;
    // The parser itself does not recurse; the callback keeps it from building
    // what lies below the bound.
    const Json::parser_callback_t limite = [&lu, profondeurMax](int profondeur, Json::parse_event_t evenement, Json &) {
        if (profondeur >= profondeurMax
            && (evenement == Json::parse_event_t::object_start || evenement == Json::parse_event_t::array_start)) {
            lu.tropProfond = true;
            return false;
        }
        return true;
    };
    lu.valeur = Json::parse(texte.begin(), texte.end(), limite, false);
    return lu;
}
