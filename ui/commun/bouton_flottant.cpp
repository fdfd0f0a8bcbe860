/*
 * Pins a button to the bottom right corner of its page without a layout. The constructor filters
 * the page's events, so each resize or show of the page recomputes the position, as does a change
 * of the button's own width.
 */
#include "ui/commun/bouton_flottant.h"

#include "socle/theme/orvantis_theme.h"

#include <QEvent>

namespace {

constexpr int diametre = 56;
constexpr int marge = 24;

} // namespace

BoutonFlottant::BoutonFlottant(icones::Forme forme, const QString &infobulle, QWidget *page) : QToolButton(page)
{
    setToolTip(infobulle);
    setIcon(icones::icone(forme, QColor(couleurs::surCouleur)));
    setIconSize(QSize(26, 26));
    setFixedSize(diametre, diametre);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                                 "QToolButton:hover { background: %3; }")
                      .arg(QColor(couleurs::marine).name())
                      .arg(diametre / 2)
                      .arg(QColor(couleurs::marineSurvol).name()));
    page->installEventFilter(this);
    _placer();
}

void BoutonFlottant::etendre(const QString &libelle)
{
    setText(libelle);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Appended to the sheet in place, so the constructor's background, hover colour and corner
    // radius of 28 stay in force.
    setStyleSheet(styleSheet() + QStringLiteral("QToolButton { color: %1; font-weight: 600; padding: 0 20px; }").arg(texteCss(couleurs::surCouleur)));
    setFixedSize(sizeHint().width() + 40, diametre);
    _placer();
}

bool BoutonFlottant::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == parent() && (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Show))
        _placer();
    return QToolButton::eventFilter(objet, evenement);
}

void BoutonFlottant::_placer()
{
    const QWidget *page = parentWidget();
    // A page 400 wide and a button 56 wide give x = 400 - 56 - 24 = 320. The position is relative
    // to the page, the button's parent.
    move(page->width() - width() - marge, page->height() - height() - marge);
    raise();
}
