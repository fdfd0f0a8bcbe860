#pragma once

#include "socle/widgets/echafaud.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/navigation/pages_menu.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Navigateur;
class QToolButton;

// The ready state's frame: the pages opened from the home page, and the side
// menu beside them from 1000 logical pixels wide, or as a drawer over them
// below. While it is shown it holds the application's navigator and drawer.
class CadreNavigation : public QWidget, public Echafaud
{
    Q_OBJECT

public:
    using FabriquePremiere = std::function<QWidget *()>;

    // premiere builds the first page, again after a change of language.
    CadreNavigation(SessionController &controleur, FabriquePremiere premiere, PagesMenu pages,
                    QWidget *parent = nullptr);
    ~CadreNavigation() override;

    // The frame whose pages NavigationGlobale moves, if any.
    static CadreNavigation *enService();

    SessionController &controleur() const { return _controleur; }
    Navigateur *pages() const { return _pages; }
    // The panel beside the pages, when there is one.
    MenuLateral *panneau() const { return _panneau; }
    // The drawer's menu while it is open.
    MenuLateral *tiroir() const { return _menuTiroir; }

    void ouvrirTiroir() override;
    void fermerTiroir() override;

    static constexpr int zoneBalayage = 28;

protected:
    void resizeEvent(QResizeEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    enum class Disposition { seul, panneau, tiroir };

    Disposition _dispositionVoulue() const;
    void _disposer();
    void _placer();
    void _changerDeLangue();
    void _quitterService();
    // Opens the drawer on a drag that starts near the left edge.
    void _balayage(QObject *objet, QEvent *evenement);

    SessionController &_controleur;
    FabriquePremiere _premiere;
    const PagesMenu _menu;
    // The navigator NavigationGlobale held before this frame.
    QPointer<Navigateur> _precedent;
    Navigateur *_pages;
    std::optional<Disposition> _disposition;
    // From the first disposition on, made on the turn after the frame's.
    bool _disposable = false;
    QPointer<MenuLateral> _panneau;
    // Built on the turn before the first disposition, which places it.
    QPointer<MenuLateral> _panneauPret;
    QWidget *_separateur;
    QToolButton *_poignee;
    QWidget *_voile;
    QPointer<MenuLateral> _menuTiroir;
    // Where a press near the left edge started, while it lasts.
    std::optional<QPoint> _departBalayage;
};
