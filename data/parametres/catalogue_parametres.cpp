/*
 * Reads the stored catalogue text and parses it again at each call.
 */
#include "data/parametres/catalogue_parametres.h"

#include "data/app_database.h"

nlohmann::ordered_json catalogueParametres(AppDatabase &db)
{
    const auto texte = db.lireEtat(QStringLiteral("parametres_catalogue"));
    if (!texte)
        return nlohmann::ordered_json::object();
    // With exceptions off, malformed text gives a discarded value, which is_object refuses.
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(texte->toStdString(), nullptr, false);
    return catalogue.is_object() ? catalogue : nlohmann::ordered_json::object();
}
