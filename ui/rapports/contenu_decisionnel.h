#pragma once

#include "ui/rapports/elements_rapport.h"

#include <QDateTime>
#include <QRgb>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

class FormesRapport;

enum class SigneIndicateur { aucun, positif, negatif };

// A tile of the dashboard; its detail's colour tells its sign.
struct IndicateurDecisionnel
{
    QString libelle;
    QString valeur;
    std::optional<QString> detail{};
    SigneIndicateur signe = SigneIndicateur::aucun;
    bool operator==(const IndicateurDecisionnel &) const = default;
};

// One column of the twelve months' chart, amounts in major units.
struct MoisDecisionnel
{
    QString mois;
    double ca = 0;
    double depenses = 0;
    // The month, then its sales, margin and expenses written out.
    QString infobulle{};
};

struct ContenuDecisionnel
{
    std::vector<IndicateurDecisionnel> indicateurs{};
    std::vector<MoisDecisionnel> mois{};
    std::vector<LigneRapport> produits{};
    std::vector<LigneRapport> clients{};
};

// What the dashboard shows of the "decisionnel" data map; a map without that
// shape throws "rapport_malforme".
ContenuDecisionnel contenuDecisionnel(const nlohmann::ordered_json &donnees, const FormesRapport &formes);

// The line above the tiles, from the last successful synchronisation.
QString ligneSynchroDecisionnel(const std::optional<QDateTime> &derniereSynchro);

QRgb couleurSigne(SigneIndicateur signe);

// The chart's scale: the largest of 1.0 and every month's sales and expenses.
double echelleDecisionnel(const std::vector<MoisDecisionnel> &mois);
