#pragma once

#include "data/parametres/parametre_def.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

class AppDatabase;

// The company settings that the server's catalogue defines: listed with
// their values for the settings page, and changed one at a time, each change
// queued for the server. Nothing is kept between calls.
class ParametresService
{
public:
    using Json = nlohmann::ordered_json;
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    ParametresService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // In the catalogue's order; definitions that are not objects with a text
    // "type" are left out. Empty before the server sent one.
    std::vector<ParametreDef> catalogue();
    // Key to value: every definition's default, then every stored value over
    // it, stored keys without definition included. A stored value that is not
    // JSON leaves the default.
    Json valeurs();
    // Stores the value and queues "parametre.definir", even when the value is
    // the one stored. Refused ("droit_insuffisant", "parametre_inconnu",
    // "valeur_invalide") before anything is written.
    void definir(const QString &cle, const Json &valeur);

private:
    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
};
