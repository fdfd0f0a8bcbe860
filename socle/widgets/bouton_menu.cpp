/*
 * Shows a button that opens the global navigation, and shrinks to nothing while that navigation
 * reports a permanent menu. Being shown makes it watch its current window, and each resize of that
 * window makes the choice again.
 */
#include "socle/widgets/bouton_menu.h"

#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/base/traduction.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

BoutonMenu::BoutonMenu(QWidget *parent) : QWidget(parent), _bouton(new QToolButton(this))
{
    _bouton->setObjectName(QStringLiteral("menu"));
    _bouton->setIcon(icones::icone(icones::Forme::menu, Qt::white));
    _bouton->setIconSize(QSize(24, 24));
    _bouton->setToolTip(traduction::tr(QStringLiteral("Menu")));
    _bouton->setCursor(Qt::PointingHandCursor);
    connect(_bouton, &QToolButton::clicked, this, [] { NavigationGlobale::ouvrir(); });
    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_bouton);
}

void BoutonMenu::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    _suivreFenetre();
    _adapter();
}

bool BoutonMenu::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == _fenetre && evenement->type() == QEvent::Resize)
        _adapter();
    // The event is passed on and not consumed, so the window still handles its own resize.
    return QWidget::eventFilter(objet, evenement);
}

void BoutonMenu::_suivreFenetre()
{
    if (_fenetre == window())
        return;
    // The widget may have moved to another window since it was last shown; the old one, if it
    // still exists, must stop reporting its resizes here.
    if (_fenetre)
        _fenetre->removeEventFilter(this);
    _fenetre = window();
    _fenetre->installEventFilter(this);
}

void BoutonMenu::_adapter()
{
    const bool permanent = NavigationGlobale::menuPermanent(this);
    _bouton->setVisible(!permanent);
    if (permanent)
        setFixedSize(0, 0);
    else
        setFixedSize(_bouton->sizeHint());
}
