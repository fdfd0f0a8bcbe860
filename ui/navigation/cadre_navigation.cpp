/*
 * Lays out the pages with a side panel, with a sliding drawer, or alone, and switches between the
 * three as the width or the session changes. Events lead to _disposer, which compares the wanted
 * disposition with the current one and rebuilds only on a difference; _placer then positions the
 * children that no layout manages. While in service the frame holds the global navigator and, when
 * it has a menu, the global drawer, and _quitterService hands them back. Construction is spread
 * over later turns, and no disposition is made until the last of them.
 */
#include "ui/navigation/cadre_navigation.h"

#include "ui/navigation/icones_menu.h"
#include "socle/base/langue.h"
#include "ui/navigation/menu_lateral.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "ui/commun/tour_suivant.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The dark veil over the pages while the drawer is open; a click on it closes the drawer.
class Voile : public QWidget
{
public:
    explicit Voile(CadreNavigation *cadre) : QWidget(cadre), _cadre(cadre) { setObjectName(u"voile"_s); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor::fromRgba(couleurs::voile::fondMenu)); }
    void mousePressEvent(QMouseEvent *evenement) override
    {
        evenement->accept();
        // This only hides the veil, so the object is still alive when its own handler returns.
        _cadre->fermerTiroir();
    }

private:
    CadreNavigation *_cadre;
};

} // namespace

CadreNavigation::CadreNavigation(SessionController &controleur, FabriquePremiere premiere, PagesMenu pages,
                                 QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _premiere(std::move(premiere))
    , _menu(std::move(pages))
    , _precedent(NavigationGlobale::navigateur)
    , _pages(new Navigateur)
    , _separateur(new QWidget)
    , _poignee(new QToolButton(this))
    , _voile(new Voile(this))
{
    setObjectName(u"cadreNavigation"_s);
    _pages->setObjectName(u"pagesCadre"_s);
    // Taken only after the initialiser list has saved the former navigator in _precedent, which
    // _quitterService puts back.
    NavigationGlobale::navigateur = _pages;

    _separateur->setObjectName(u"separateurCadre"_s);
    _separateur->setFixedWidth(1);
    _separateur->setAttribute(Qt::WA_StyledBackground);
    _separateur->setStyleSheet(u"background: %1;"_s.arg(QColor::fromRgba(couleurs::bordure).name()));
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(_separateur);
    rangee->addWidget(_pages, 1);

    // Its label is not translated.
    _poignee->setObjectName(u"poignee-menu"_s);
    _poignee->setAccessibleName(u"Ouvrir le menu"_s);
    _poignee->setToolTip(u"Ouvrir le menu"_s);
    _poignee->setFixedSize(22, 54);
    _poignee->setIcon(icones_menu::icone(icones_menu::Forme::chevron, QColor(couleurs::surCouleur)));
    _poignee->setIconSize(QSize(18, 18));
    _poignee->setCursor(Qt::PointingHandCursor);
    _poignee->setStyleSheet(u"QToolButton { background: %1; border: none; border-top-right-radius: 10px;"
                            " border-bottom-right-radius: 10px; }"_s.arg(QColor::fromRgba(couleurs::marine).name()));
    connect(_poignee, &QToolButton::clicked, this, [] { NavigationGlobale::ouvrir(); });
    _voile->hide();
    // Alone until the first disposition.
    _separateur->hide();
    _poignee->hide();

    // The root takes this frame off its stack when the state leaves "pret".
    if (_precedent)
        connect(_precedent, &Navigateur::routesChangees, this, [this] {
            // Still a child of the root navigator but off its stack: the frame is leaving, so it
            // gives up the global pointers now instead of waiting for its destructor.
            if (parentWidget() == _precedent && _precedent->indexOf(this) < 0)
                _quitterService();
        });
    connect(&_controleur, &SessionController::change, this, [this] { _disposer(); });
    connect(&Langue::instance(), &Langue::changee, this, [this] { _changerDeLangue(); });
    // Installed on the application because mouse events go to the child widgets under the pointer,
    // not to the frame. Qt drops the filter when the frame is destroyed.
    qApp->installEventFilter(this);
    // The home page, the menu built, then the menu in place, each on a turn
    // of its own: the frame often comes at the end of a long turn, the
    // session's opening.
    tour_suivant::plusTard(this, [this] {
        // A change of language may already have built the home page before this turn.
        if (!_pages->premiere())
            _pages->definirPremiere(_premiere());
    });
    tour_suivant::plusTard(this, [this] {
        if (_dispositionVoulue() != Disposition::panneau)
            return;
        _panneauPret = new MenuLateral(_controleur, true, _menu, this);
        _panneauPret->hide();
        // Applies the style on this turn, so that showing the panel later has less to do.
        _panneauPret->ensurePolished();
    });
    tour_suivant::plusTard(this, [this] {
        // Before this, resizes, shows and session changes return early from _disposer.
        _disposable = true;
        _disposer();
    });
}

CadreNavigation::~CadreNavigation()
{
    // The body runs before QWidget deletes the children, so the veil and the pages can still be
    // used.
    _quitterService();
}

// The frame is the parent of its own navigator through the layout; for a navigator placed
// elsewhere the cast gives null.
CadreNavigation *CadreNavigation::enService()
{
    Navigateur *navigateur = NavigationGlobale::navigateur;
    return navigateur ? dynamic_cast<CadreNavigation *>(navigateur->parentWidget()) : nullptr;
}

// Can run twice, on leaving the stack and again on destruction: each global pointer is changed
// only if it still belongs to this frame, so a later holder keeps its place.
void CadreNavigation::_quitterService()
{
    fermerTiroir();
    if (NavigationGlobale::navigateur == _pages)
        NavigationGlobale::navigateur = _precedent;
    if (NavigationGlobale::echafaud == this)
        NavigationGlobale::echafaud = nullptr;
}

CadreNavigation::Disposition CadreNavigation::_dispositionVoulue() const
{
    // The menu waits for a session whose services are up.
    if (_controleur.etat() != EtatApp::pret || !_controleur.synchro())
        return Disposition::seul;
    return NavigationGlobale::menuPermanent(this) ? Disposition::panneau : Disposition::tiroir;
}

void CadreNavigation::_disposer()
{
    if (!_disposable)
        return;
    const Disposition disposition = _dispositionVoulue();
    // Repeated calls stop here. The first one passes, since _disposition is still empty and equals
    // no value.
    if (disposition == _disposition)
        return;
    _disposition = disposition;

    fermerTiroir();
    if (_panneau)
        retirer(_panneau);
    if (disposition == Disposition::panneau) {
        // Uses the menu built ahead if there is one; otherwise, as when a window with a drawer is
        // widened, builds it now. Index 0 puts it left of the separator.
        _panneau = _panneauPret ? _panneauPret.data() : new MenuLateral(_controleur, true, _menu);
        _panneauPret = nullptr;
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, _panneau);
        // In place at once, as if it had been there when the frame was shown.
        _panneau->show();
        // Computes the geometry now instead of on the next layout event.
        layout()->activate();
    }
    // Built for a disposition that changed before it could be placed.
    if (_panneauPret) {
        retirer(_panneauPret);
        _panneauPret = nullptr;
    }
    _separateur->setVisible(disposition == Disposition::panneau);
    _poignee->setVisible(disposition == Disposition::tiroir);
    if (disposition == Disposition::seul) {
        if (NavigationGlobale::echafaud == this)
            NavigationGlobale::echafaud = nullptr;
    } else if (NavigationGlobale::navigateur == _pages) {
        NavigationGlobale::echafaud = this;
    }
    _placer();
}

void CadreNavigation::_placer()
{
    // At a height of 800, the handle's top sits at 336.
    _poignee->move(0, int(height() * 0.42));
    _poignee->raise();
    _voile->setGeometry(rect());
    if (_menuTiroir)
        _menuTiroir->setGeometry(0, 0, MenuLateral::largeur, height());
}

void CadreNavigation::ouvrirTiroir()
{
    if (_disposition != Disposition::tiroir || _menuTiroir)
        return;
    // Made anew at each opening, with the rights read then.
    _menuTiroir = new MenuLateral(_controleur, false, _menu, this);
    // The order of the raises matters: the veil goes over the pages, then the menu over the veil,
    // or the veil would take the menu's clicks.
    _voile->show();
    _voile->raise();
    _menuTiroir->show();
    _menuTiroir->raise();
    _placer();
}

// Can be called with no drawer open; it then just leaves the veil hidden.
void CadreNavigation::fermerTiroir()
{
    _voile->hide();
    if (_menuTiroir) {
        retirer(_menuTiroir);
        _menuTiroir = nullptr;
    }
}

void CadreNavigation::_changerDeLangue()
{
    // The home page is made anew; the pages above it stay, told at once, as
    // the root tells its own.
    _pages->definirPremiere(_premiere());
    // Starts at 1, since page 0 is the home page just rebuilt in the new language.
    for (int i = 1; i < _pages->profondeur(); ++i) {
        QEvent changement(QEvent::LanguageChange);
        QCoreApplication::sendEvent(_pages->widget(i), &changement);
    }
}

void CadreNavigation::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    _disposer();
    // Needed even when the disposition is unchanged: the handle, veil and drawer follow the height
    // by hand.
    _placer();
}

void CadreNavigation::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    _disposer();
}

bool CadreNavigation::eventFilter(QObject *objet, QEvent *evenement)
{
    // Every event of the application passes here, so the cheap tests come first. The event is only
    // watched, and goes on to its target.
    if (_disposition == Disposition::tiroir && !_menuTiroir && isVisible())
        _balayage(objet, evenement);
    return QWidget::eventFilter(objet, evenement);
}

void CadreNavigation::_balayage(QObject *objet, QEvent *evenement)
{
    const auto type = evenement->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return;
    auto *widget = qobject_cast<QWidget *>(objet);
    // Leaves out objects that are not widgets and widgets outside the frame, such as those of
    // another window.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return;
    const auto *souris = static_cast<QMouseEvent *>(evenement);
    // The event's own position is relative to the child that received it; the edge is measured in
    // the frame's coordinates.
    const QPoint position = mapFromGlobal(souris->globalPosition().toPoint());
    if (type == QEvent::MouseButtonPress) {
        if (souris->button() == Qt::LeftButton && position.x() < zoneBalayage)
            _departBalayage = position;
        else
            _departBalayage.reset();
    } else if (type == QEvent::MouseButtonRelease) {
        _departBalayage.reset();
    } else if (_departBalayage && (souris->buttons() & Qt::LeftButton)
               && position.x() - _departBalayage->x() >= zoneBalayage) {
        // Cleared before opening, so one drag opens the drawer once at most.
        _departBalayage.reset();
        NavigationGlobale::ouvrir();
    }
}
