/*
 * Places items from left to right and wraps them into rows; _disposer does the walk both for
 * measuring and for placing, so the two cannot disagree.
 */
#include "ui/commun/disposition_flux.h"

#include <QWidget>

#include <algorithm>

DispositionFlux::DispositionFlux(QWidget *parent, int ecart)
    : DispositionElements(parent)
    , _ecart(ecart)
{
}

int DispositionFlux::heightForWidth(int largeur) const
{
    return _disposer(QRect(0, 0, largeur, 0), false);
}

QSize DispositionFlux::minimumSize() const
{
    QSize taille;
    for (const QLayoutItem *element : _elements)
        taille = taille.expandedTo(element->sizeHint());
    const QMargins marges = contentsMargins();
    return taille + QSize(marges.left() + marges.right(), marges.top() + marges.bottom());
}

void DispositionFlux::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _disposer(rect, true);
}

int DispositionFlux::_disposer(const QRect &rect, bool placer) const
{
    const QRect zone = rect.marginsRemoved(contentsMargins());
    int x = zone.x();
    int y = zone.y();
    int hauteurRangee = 0;
    for (QLayoutItem *element : _elements) {
        const QSize taille = element->sizeHint().boundedTo(QSize(zone.width(), QWIDGETSIZE_MAX));
        // The first item of a row never wraps, or a wide one would leave an empty row.
        // QRect::right is x + width - 1, hence the + 1: in a width of 100 with a gap of 8, two
        // items of 46 fit exactly, and two of 47 do not.
        if (x > zone.x() && x + taille.width() > zone.right() + 1) {
            x = zone.x();
            y += hauteurRangee + _ecart;
            hauteurRangee = 0;
        }
        if (placer)
            element->setGeometry(QRect(QPoint(x, y), taille));
        x += taille.width() + _ecart;
        hauteurRangee = std::max(hauteurRangee, taille.height());
    }
    return y + hauteurRangee - rect.y() + contentsMargins().bottom();
}
