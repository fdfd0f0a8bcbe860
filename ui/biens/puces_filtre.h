#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QWidget;

// A label and the key it filters on, none for everything.
using PuceFiltre = std::pair<QString, std::optional<QString>>;

// A row of choice chips, the one of choisie checked, each in groupe so that
// one stays checked; a click gives choisir its key. A chip is named
// "filtre-" and its key, or "filtre-" and sansCle for the one without.
QWidget *rangeePuces(QButtonGroup *groupe, const std::vector<PuceFiltre> &puces, const std::optional<QString> &choisie,
                     const QString &sansCle, std::function<void(const std::optional<QString> &cle)> choisir);
