#include "ui/commun/avec_monnaie.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "session/session_controller.h"
#include "ui/traces_ui.h"

#include <QVBoxLayout>

Monnaie monnaieSession(SessionController &session)
{
    AppDatabase *db = session.db();
    if (!db)
        return Monnaie::parDefaut();
    try {
        return monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    } catch (const std::exception &erreur) {
        // A page must still show its amounts: in the default currency.
        qCWarning(tracesUi, "Monnaie de base illisible : %s", erreur.what());
        return Monnaie::parDefaut();
    }
}

AvecMonnaie::AvecMonnaie(SessionController &session, Construire construire, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _construire(std::move(construire))
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    reconstruire();
}

void AvecMonnaie::reconstruire()
{
    // Out of the layout now, deleted later: a click may still be running in it.
    if (_contenu) {
        _contenu->setParent(nullptr);
        retirer(_contenu);
    }
    _contenu = _construire(monnaieSession(_session));
    layout()->addWidget(_contenu);
    // At once, not at the layout's queued show: what was just built can be read.
    _contenu->show();
}
