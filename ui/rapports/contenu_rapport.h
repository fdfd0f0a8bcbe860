#pragma once

#include "ui/rapports/elements_rapport.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <vector>

class FormesRapport;

// The display items of a report's data map, by report key; groupe is the
// grouping of "ventes" ("jour" or "mois"). A key without a layout gives no
// item. A map without the shape its key reads throws "rapport_malforme".
std::vector<ElementRapport> contenuRapport(const QString &cle, const nlohmann::ordered_json &donnees,
                                           const QString &groupe, const FormesRapport &formes);
