#pragma once

#include "data/ventes/chiffres_accueil.h"
#include "domain/monnaie.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class PageTitree;
class QScrollArea;
class QVBoxLayout;
class QToolButton;
class SessionController;

// The first page of the ready state: where the figures come from, the quick
// actions the user may open, the day's and the month's key figures and the
// last seven days' turnover; first from this device's database, then from
// the server when it answers. It also offers a new version, once per run.
class AccueilPage : public QWidget
{
public:
    using Horloge = std::function<QDateTime()>;

    explicit AccueilPage(SessionController &controleur, QWidget *parent = nullptr);
    AccueilPage(SessionController &controleur, Horloge horloge, QWidget *parent = nullptr);

    // Local figures at once, then the server's completion.
    void charger();

    static constexpr int seuilActionsLarges = 600;
    static constexpr int seuilCartesLarges = 700;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    using Section = std::function<void(QVBoxLayout &pile)>;

    // parEtapes: the figures and the body over several turns, as at the first show.
    QCoro::Task<> _charger(bool parEtapes);
    void _proposerMiseAJour();
    // The quick actions follow the rights as they are written.
    void _relireDroits();
    void _reconstruire();
    // The same body, one section per turn of the event loop.
    QCoro::Task<> _reconstruireParEtapes();
    // A new body's layout, to fill.
    QVBoxLayout *_nouveauCorps();
    // In place of the body shown.
    void _poser(QWidget *corps);
    void _entete();
    std::vector<Section> _sections();

    SessionController &_controleur;
    Horloge _horloge;
    Monnaie _monnaie = Monnaie::parDefaut();
    // The object installed by the last load whose local part ended.
    std::shared_ptr<ChiffresAccueil> _chiffres;
    QSet<QString> _droits;
    PageTitree *_page;
    QToolButton *_actualiser;
    QToolButton *_deconnecter;
    QScrollArea *_defilement;
    bool _dejaAffichee = false;
};
