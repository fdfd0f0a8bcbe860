#pragma once

#include "domain/devise_active.h"
#include "domain/monnaie.h"

#include <QLabel>

#include <optional>

// The small "≈ " text of a base-currency amount converted into the display
// currency; empty and hidden without a display currency.
class EquivalentDevise : public QLabel
{
public:
    // montant: minor units of base. feuilleDeStyle: the text's look, black at
    // 54 % opacity when none is given.
    EquivalentDevise(qint64 montant, const Monnaie &base, const std::optional<DeviseActive> &devise,
                     const std::optional<QString> &feuilleDeStyle = std::nullopt, QWidget *parent = nullptr);
};
