#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QListView;

// Draws one line of a list over a ModeleListePaginee: its picture when it has
// one, its title (struck through when the record is inactive), the line under
// it, and at the end the waiting badge while a change waits for the server,
// else a chevron; thin dividers between lines.
class DelegueLigne : public QStyledItemDelegate
{
public:
    explicit DelegueLigne(QObject *parent = nullptr);

    void paint(QPainter *peintre, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *evenement, QAbstractItemView *vue, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    static constexpr int hauteur = 64;

    // Makes the view a list over the model drawn by this delegate:
    // rows the width of the list, scrolled by pixels, no selection.
    static void equiper(QListView *vue, QAbstractItemModel *modele);

private:
    QPixmap _pastille;
    QString _infobullePastille;
    QPixmap _chevron;
};
