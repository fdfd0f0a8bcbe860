#pragma once

#include <QPushButton>

struct ActionRapide;

// A quick action: its icon over its label, on its colour.
class TuileAction : public QPushButton
{
public:
    explicit TuileAction(const ActionRapide &action, QWidget *parent = nullptr);

    static constexpr int hauteur = 76;
};
