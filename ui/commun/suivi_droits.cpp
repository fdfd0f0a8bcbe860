/*
 * Runs a callback after the local rights table changes, and subscribes again on the session's
 * current database whenever the session signals a change.
 */
#include "ui/commun/suivi_droits.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "ui/traces_ui.h"

#include <QTimer>

#include <exception>
#include <utility>

SuiviDroits::SuiviDroits(SessionController &controleur, std::function<void()> rappel, QObject *parent)
    : QObject(parent)
    , _controleur(controleur)
    , _rappel(std::move(rappel))
{
    // Another company brings its own database.
    connect(&_controleur, &SessionController::change, this, [this] { _abonner(); });
    _abonner();
}

void SuiviDroits::_abonner()
{
    AppDatabase *db = _controleur.db();
    if (!db) {
        _abonnement = Abonnement();
        return;
    }
    _abonnement = db->ecouterChangements([this, table = db->droitsLocaux().nomSql()](const QSet<QString> &tables) {
        // The table is tested first because exchange sets _prevu: a change elsewhere must not mark
        // a call as planned. Three changes before the timer fires give one call.
        if (tables.contains(table) && !std::exchange(_prevu, true))
            QTimer::singleShot(0, this, [this] { _rappeler(); });
    });
}

void SuiviDroits::_rappeler()
{
    // Cleared before the call, so a change made during _rappel, or after it threw, can plan
    // another.
    _prevu = false;
    try {
        _rappel();
    } catch (const std::exception &erreur) {
        // The screen keeps what it showed.
        qCWarning(tracesUi, "droits: ecran non redessine: %s", erreur.what());
    }
}
