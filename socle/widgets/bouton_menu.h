#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

// The title bar's menu button: opens the drawer on narrow windows, and is an
// empty box of zero size where the side menu stays beside the pages.
class BoutonMenu : public QWidget
{
public:
    explicit BoutonMenu(QWidget *parent = nullptr);

    QToolButton *bouton() const { return _bouton; }

protected:
    void showEvent(QShowEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void _suivreFenetre();
    void _adapter();

    QToolButton *_bouton;
    QPointer<QWidget> _fenetre;
};
