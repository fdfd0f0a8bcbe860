#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// A row of choice chips, one code each with its label, exactly one checked
// once one is: tapping the checked one keeps it. Each chip is named
// "puce-" and its code.
QWidget *pucesChoix(const std::vector<std::pair<QString, QString>> &choix, const std::optional<QString> &choisi,
                    std::function<void(const QString &code)> changement);
