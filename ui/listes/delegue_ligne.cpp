/*
 * Paints the rows of a list directly instead of creating a widget for each. paint reads the title,
 * subtitle, picture and waiting state from the model's roles, and helpEvent reuses the rectangle
 * of the end image to place the badge's tooltip. equiper sets up a view to match, relying on the
 * fixed row height that sizeHint returns.
 */
#include "ui/listes/delegue_ligne.h"

#include "ui/commun/avec_attente.h"
#include "socle/widgets/icones.h"
#include "ui/listes/modele_liste_paginee.h"
#include "socle/theme/orvantis_theme.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QToolTip>

#include <memory>

namespace {

constexpr int marge = 12;
constexpr int tailleFin = 20;

// Gives the square of the end image, centred on the row's height. For a row at 0,0 of 400 by 64,
// right() is 399 and the centre is at 31, so the square starts at 367,21 and measures 20 by 20.
QRect rectFin(const QRect &ligne)
{
    return {ligne.right() - marge - tailleFin, ligne.center().y() - tailleFin / 2, tailleFin, tailleFin};
}

} // namespace

DelegueLigne::DelegueLigne(QObject *parent)
    : QStyledItemDelegate(parent)
    , _chevron(icones::dessin(icones::Forme::fleche, tailleFin, QColor(couleurs::gris)))
{
    // The same badge as every other page's, drawn rather than placed.
    const std::unique_ptr<QWidget> pastille(pastilleAttente());
    const auto *label = static_cast<QLabel *>(pastille.get());
    _pastille = label->pixmap();
    _infobullePastille = label->toolTip();
}

void DelegueLigne::paint(QPainter *peintre, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    peintre->save();
    const QRect ligne = option.rect;
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
        peintre->setRenderHint(QPainter::Antialiasing);
        peintre->setPen(Qt::NoPen);
        peintre->setBrush(QColor::fromRgba(couleurs::voile::ligne));
        peintre->drawRoundedRect(ligne, 12, 12);
    }
    // The right side gives up 44 pixels: the end image's 20 and a margin of 12 on both sides of
    // it. On a row of 400 by 64 the texts get 344 by 44, starting at 12; a picture 40 wide moves
    // that start to 64.
    QRect textes = ligne.adjusted(marge, 10, -(2 * marge + tailleFin), -10);
    if (const QPixmap tete = index.data(Qt::DecorationRole).value<QPixmap>(); !tete.isNull()) {
        peintre->drawPixmap(textes.left(), ligne.center().y() - tete.height() / 2, tete);
        textes.setLeft(textes.left() + tete.width() + marge);
    }
    QFont titre = option.font;
    // Only the strike-out is taken from the model's font; family and size stay those of the view.
    titre.setStrikeOut(index.data(Qt::FontRole).value<QFont>().strikeOut());
    peintre->setFont(titre);
    peintre->setPen(option.palette.color(QPalette::Text));
    const QRect haut(textes.left(), textes.top(), textes.width(), textes.height() / 2);
    peintre->drawText(haut, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titre).elidedText(index.data().toString(), Qt::ElideRight, haut.width()));
    QFont petite = option.font;
    petite.setStrikeOut(false);
    // A font sized in pixels reports a point size of -1, so it is reduced through its pixel size
    // instead. 10 points become 9, and 15 pixels become 13 by integer division; qMax keeps the
    // result at 1 or more.
    if (petite.pointSizeF() > 0)
        petite.setPointSizeF(petite.pointSizeF() * 0.9);
    else
        petite.setPixelSize(qMax(1, petite.pixelSize() * 9 / 10));
    peintre->setFont(petite);
    peintre->setPen(QColor(couleurs::gris));
    const QRect bas(textes.left(), haut.bottom(), textes.width(), textes.height() - haut.height());
    peintre->drawText(bas, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(petite).elidedText(index.data(ModeleListePaginee::sousTitreRole).toString(),
                                                      Qt::ElideRight, bas.width()));
    const bool enAttente = index.data(ModeleListePaginee::enAttenteRole).toBool();
    const QPixmap &fin = enAttente ? _pastille : _chevron;
    const QRect place = rectFin(ligne);
    peintre->drawPixmap(QRect(place.center() - QPoint(fin.width() / 2, fin.height() / 2), fin.size()), fin);
    // The last row gets no divider.
    if (index.row() + 1 < index.model()->rowCount()) {
        peintre->setPen(QColor(couleurs::bordure));
        peintre->drawLine(ligne.bottomLeft(), ligne.bottomRight());
    }
    peintre->restore();
}

QSize DelegueLigne::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), hauteur};
}

bool DelegueLigne::helpEvent(QHelpEvent *evenement, QAbstractItemView *vue, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // The badge's tooltip shows only over the square where paint draws it, and only while a change
    // is waiting; everything else goes to the base class.
    if (index.data(ModeleListePaginee::enAttenteRole).toBool() && rectFin(option.rect).contains(evenement->pos())) {
        QToolTip::showText(evenement->globalPos(), _infobullePastille, vue);
        return true;
    }
    return QStyledItemDelegate::helpEvent(evenement, vue, option, index);
}

void DelegueLigne::equiper(QListView *vue, QAbstractItemModel *modele)
{
    vue->setObjectName(QStringLiteral("liste"));
    vue->setModel(modele);
    // The view does not take ownership of its delegate, so it is made the delegate's parent, which
    // deletes it.
    vue->setItemDelegate(new DelegueLigne(vue));
    // Lets the view measure one row for all, which holds because sizeHint returns the same height
    // for each.
    vue->setUniformItemSizes(true);
    vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vue->setFrameShape(QFrame::NoFrame);
    vue->setMouseTracking(true);
    vue->setSelectionMode(QAbstractItemView::NoSelection);
    // Keeps room for three rows, 192 pixels.
    vue->setMinimumHeight(3 * hauteur);
}
