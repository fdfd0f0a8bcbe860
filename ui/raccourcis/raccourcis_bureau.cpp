#include "ui/raccourcis/raccourcis_bureau.h"

#include "socle/widgets/navigation_globale.h"
#include "sync/sync_service.h"

#include <QShortcut>
#include <QVBoxLayout>

RaccourcisBureau::RaccourcisBureau(SessionController &controleur, QWidget *enfant, Operations operations,
                                   QWidget *parent)
    : QWidget(parent)
    , _controleur(&controleur)
    , _operations(std::move(operations))
{
    setObjectName(QStringLiteral("raccourcis"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(enfant);

    _lier(QKeySequence(Qt::Key_F1), &NavigationGlobale::accueil);
    _lier(QKeySequence(Qt::Key_F2), [this] { _ouvrirCaisse(); });
    _lier(QKeySequence(Qt::Key_F5), [this] { _synchroniser(); });
    // One press, one opening: a held key would pulse the drawer again and again.
    _lier(QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
        if (_operations.ouvrirTiroir)
            _operations.ouvrirTiroir();
    }, false);
}

void RaccourcisBureau::_lier(const QKeySequence &touche, std::function<void()> operation, bool repetee)
{
    auto *raccourci = new QShortcut(touche, this);
    raccourci->setContext(Qt::WindowShortcut);
    raccourci->setAutoRepeat(repetee);
    connect(raccourci, &QShortcut::activated, this, [this, operation = std::move(operation)] {
        if (_pret())
            operation();
    });
}

bool RaccourcisBureau::_pret() const
{
    // Under the mandatory-update cover the state stays ready, yet nothing but
    // the update may be reached.
    return _controleur && _controleur->etat() == EtatApp::pret && !_controleur->miseAJourRequise();
}

void RaccourcisBureau::_synchroniser()
{
    // The run goes on alone and says how it ended on the synchronisation's own
    // status; a run already under way is joined, not doubled.
    if (SynchroSession *synchro = _controleur->synchro())
        synchro->service()->synchroniser();
}

void RaccourcisBureau::_ouvrirCaisse()
{
    if (_operations.pageCaisse)
        NavigationGlobale::aller(_operations.pageCaisse());
}
