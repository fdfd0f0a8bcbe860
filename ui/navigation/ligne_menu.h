#pragma once

#include <QAbstractButton>

class QHBoxLayout;
class QLabel;

// One line of the side menu: an icon, a title, an optional line under it and
// optional controls at its end, the whole line taking the click.
class LigneMenu : public QAbstractButton
{
    Q_OBJECT

public:
    LigneMenu(const QIcon &icone, const QString &titre, QWidget *parent = nullptr);

    QLabel *icone() const { return _icone; }
    QLabel *titre() const { return _titre; }
    // Created at the first call.
    QLabel *sousTitre();
    // A control at the end of the line; it takes its own clicks.
    void ajouterFin(QWidget *controle);

    // A button does not size itself from its layout: wrapped titles would be cut.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QLabel *_icone;
    QLabel *_titre;
    QLabel *_sousTitre = nullptr;
    QHBoxLayout *_disposition;
};
