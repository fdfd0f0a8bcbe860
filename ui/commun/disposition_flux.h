#pragma once

#include "socle/widgets/disposition_elements.h"

// Items side by side at their preferred size, going on to a new row when the
// width runs out.
class DispositionFlux : public DispositionElements
{
public:
    explicit DispositionFlux(QWidget *parent, int ecart = 8);

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect &rect) override;

private:
    // The height the items take in rect; placed there when placer.
    int _disposer(const QRect &rect, bool placer) const;

    int _ecart;
};
