/*
 * Paints a ledger row by hand in four text areas, two on the left and two on the right, from the
 * roles of ModeleGrandLivre. The right column is measured first and the left texts are cut to what
 * remains.
 */
#include "ui/tresorerie/delegue_grand_livre.h"

#include "socle/theme/orvantis_theme.h"
#include "ui/tresorerie/modele_grand_livre.h"

#include <QPainter>

void DelegueGrandLivre::paint(QPainter *peintre, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view shares this painter between rows, so the pens and fonts set below are undone by the
    // restore at the end.
    peintre->save();
    const QRect zone = option.rect.adjusted(8, 4, -8, -4);
    const QFontMetrics mesures(option.font);
    QFont gras = option.font;
    gras.setBold(true);
    const QFontMetrics mesuresGras(gras);
    QFont petit = option.font;
    petit.setPointSizeF(option.font.pointSizeF() * 0.85);

    const QString montant = index.data(ModeleGrandLivre::montantRole).toString();
    const QString solde = index.data(ModeleGrandLivre::soldeRole).toString();
    // Wide enough for the longer of the two figures, plus 8 pixels that keep the label off them.
    // With an amount of 90 and a balance of 70 it is 98; a row 300 wide, 284 inside its margins,
    // leaves 186 for the texts.
    const int largeurFin = std::max(mesuresGras.horizontalAdvance(montant), mesures.horizontalAdvance(solde)) + 8;
    const QRect textes = zone.adjusted(0, 0, -largeurFin, 0);
    const QRect fin(zone.right() - largeurFin, zone.top(), largeurFin, zone.height());

    peintre->setPen(option.palette.color(QPalette::Text));
    peintre->setFont(option.font);
    const QRect haut(textes.left(), textes.top(), textes.width(), textes.height() / 2);
    const QRect bas(textes.left(), haut.bottom(), textes.width(), textes.height() / 2);
    peintre->drawText(haut, Qt::AlignLeft | Qt::AlignVCenter,
                      mesures.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, haut.width()));
    peintre->setPen(QColor(couleurs::gris));
    peintre->drawText(bas, Qt::AlignLeft | Qt::AlignVCenter,
                      mesures.elidedText(index.data(ModeleGrandLivre::sousTitreRole).toString(), Qt::ElideRight, bas.width()));

    peintre->setFont(gras);
    peintre->setPen(option.palette.color(QPalette::Text));
    peintre->drawText(QRect(fin.left(), fin.top(), fin.width(), fin.height() / 2), Qt::AlignRight | Qt::AlignVCenter,
                      montant);
    peintre->setFont(petit);
    peintre->setPen(QColor(couleurs::gris));
    peintre->drawText(QRect(fin.left(), fin.top() + fin.height() / 2, fin.width(), fin.height() / 2),
                      Qt::AlignRight | Qt::AlignVCenter, solde);
    // Drawn on the full row rectangle, not on zone, so the separator ignores the margins.
    peintre->setPen(QColor(couleurs::bordure));
    peintre->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    peintre->restore();
}

// The height is fixed whatever the content: 52 less the two margins of 4 leaves 44, or 22 for each
// text line.
QSize DelegueGrandLivre::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), hauteur};
}
