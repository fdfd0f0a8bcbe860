#pragma once

#include "ui/rapports/contenu_decisionnel.h"

#include <QWidget>

#include <utility>
#include <vector>

// Twelve columns of two bars, sales and expenses, on one scale; pointing at
// a column tells its month's figures.
class GraphiqueDecisionnel : public QWidget
{
public:
    static constexpr int hauteurZone = 150;
    static constexpr int hauteurMax = 140;

    explicit GraphiqueDecisionnel(std::vector<MoisDecisionnel> mois, QWidget *parent = nullptr);

    double echelle() const { return _echelle; }
    // Each column's sales and expenses bar heights in pixels; a negative
    // month stands at 0.
    std::vector<std::pair<double, double>> hauteurs() const;
    // The month numbers under the columns.
    QStringList libelles() const;
    // The column under x, or -1.
    int colonneEn(int x) const;
    const std::vector<MoisDecisionnel> &mois() const { return _mois; }

protected:
    bool event(QEvent *evenement) override;
    void paintEvent(QPaintEvent *evenement) override;

private:
    std::vector<MoisDecisionnel> _mois;
    double _echelle;
};
