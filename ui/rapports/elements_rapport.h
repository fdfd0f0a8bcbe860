#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

// What a report shows, built once from its data map: the page draws these
// items and both exports read them, so that screen, text and document agree.

// One row of indicator tiles: (label, value) pairs.
struct KpiRapport
{
    std::vector<std::pair<QString, QString>> chiffres;
    bool operator==(const KpiRapport &) const = default;
};

struct LigneRapport
{
    QString intitule;
    QString valeur;
    std::optional<QString> detail{};
    bool operator==(const LigneRapport &) const = default;
};

// One bar chart: (label, value) per bar.
struct BarresRapport
{
    std::vector<std::pair<QString, double>> barres;
    bool operator==(const BarresRapport &) const = default;
};

// A grey heading over what follows; in neither export.
struct SectionRapport
{
    QString titre;
    bool operator==(const SectionRapport &) const = default;
};

// A centred text in place of an empty list; in neither export.
struct TexteVideRapport
{
    QString texte;
    bool operator==(const TexteVideRapport &) const = default;
};

using ElementRapport = std::variant<KpiRapport, LigneRapport, BarresRapport, SectionRapport, TexteVideRapport>;
