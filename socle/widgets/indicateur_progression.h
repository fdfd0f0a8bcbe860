#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The circular spinner of work under way. It turns only while it is visible.
class IndicateurProgression : public QWidget
{
public:
    enum class Taille { petit, grand };

    explicit IndicateurProgression(Taille taille = Taille::grand, QWidget *parent = nullptr);

    void definirCouleur(QColor couleur);
    bool tourne() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    void hideEvent(QHideEvent *evenement) override;

private:
    int _cote;
    QColor _couleur;
    QVariantAnimation *_rotation;
};

// The body of a page while it reads: the large spinner under a margin,
// named "chargement".
QWidget *vueChargement();
