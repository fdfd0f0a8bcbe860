#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;

// One product of the labels page: its tick box, its name on one line, its
// price and barcode under it, and once ticked its number of labels between
// a minus and a plus button.
class LigneProduitEtiquette : public QWidget
{
public:
    // changer receives the new number: 0 when unticked, 1 when ticked, one
    // more up to maximum or one less down to 1; the page keeps it and calls
    // definirQuantite.
    LigneProduitEtiquette(const QString &nom, const QString &detail, int quantite, std::function<void(int)> changer,
                          QWidget *parent = nullptr);

    // 0: not ticked.
    void definirQuantite(int quantite);

    static constexpr int maximum = 500;

private:
    std::function<void(int)> _changer;
    int _quantite = 0;
    QCheckBox *_coche;
    QToolButton *_moins;
    QLabel *_nombre;
    QToolButton *_plus;
};
