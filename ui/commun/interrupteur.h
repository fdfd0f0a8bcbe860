#pragma once

#include <QAbstractButton>

// An on/off switch that shows the state it is given: a click asks for the
// other position (clicked) without moving it, so the owner decides.
class Interrupteur : public QAbstractButton
{
public:
    explicit Interrupteur(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void nextCheckState() override {}
};
