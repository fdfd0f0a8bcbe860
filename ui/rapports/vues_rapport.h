#pragma once

#include "ui/rapports/elements_rapport.h"

#include <QWidget>

#include <vector>

// Each bar's height as a share of the chart's bar area: its value over the
// largest of 0 and all values, kept within 0.02 and 1, so that zero and
// negative values still show as a thin bar; 0.02 for all when none is above 0.
std::vector<double> proportionsBarres(const BarresRapport &barres);

// A bar chart 130 pixels high, labels included; nothing drawn without bars.
class GraphiqueBarres : public QWidget
{
public:
    explicit GraphiqueBarres(BarresRapport barres, QWidget *parent = nullptr);

    const std::vector<double> &proportions() const { return _proportions; }

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    BarresRapport _barres;
    std::vector<double> _proportions;
};

// The widget of one display item.
QWidget *vueElement(const ElementRapport &element);
