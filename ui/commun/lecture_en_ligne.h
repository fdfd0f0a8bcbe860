#pragma once

#include "core/api_v1.h"
#include "ui/commun/chargeur_en_ligne.h"

#include <functional>
#include <optional>

class SessionController;

// The read of an online screen: the session's client reads the path, kept
// for when the network fails. The path is worked out at each read, so an
// identifier the server sent that cannot enter it shows as the frame's failure.
ChargeurEnLigne::Charger lectureEnLigne(SessionController &session, std::function<QString()> chemin,
                                        std::optional<Query> query = std::nullopt);
ChargeurEnLigne::Charger lectureEnLigne(SessionController &session, const QString &chemin,
                                        std::optional<Query> query = std::nullopt);
