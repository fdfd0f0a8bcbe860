#pragma once

#include <QStyledItemDelegate>

// Draws one ledger line: its label cut to one line, the date, journal and
// voucher under it, and at the end the amount in bold over the balance.
class DelegueGrandLivre : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *peintre, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int hauteur = 52;
};
