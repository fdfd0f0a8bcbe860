#include "ui/commun/avec_attente.h"

#include "data/app_database.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>
#include <QVBoxLayout>

AvecAttente::AvecAttente(SessionController &session, Construire construire, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _construire(std::move(construire))
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (AppDatabase *db = session.db(); db && session.services()) {
        // The set is read again at each change of the outbox; counting its
        // rows first would only cost a walk of the whole table.
        _abonnement = db->ecouterChangements([this](const QSet<QString> &tables) {
            if (tables.contains(QStringLiteral("outbox_ops")))
                _relire();
        });
        _relire();
    } else {
        reconstruire();
    }
}

AvecAttente::~AvecAttente() = default;

void AvecAttente::_relire()
{
    if (ServicesSociete *services = _session.services())
        _enAttente = services->gestion.enAttente();
    reconstruire();
}

void AvecAttente::reconstruire()
{
    // Out of the layout now, deleted later: a click may still be running in it.
    if (_contenu) {
        _contenu->setParent(nullptr);
        retirer(_contenu);
    }
    _contenu = _construire(_enAttente);
    layout()->addWidget(_contenu);
    // At once, not at the layout's queued show: what was just built can be read.
    _contenu->show();
}

QWidget *pastilleAttente()
{
    auto *pastille = new QLabel;
    pastille->setObjectName(QStringLiteral("pastilleAttente"));
    pastille->setPixmap(icones::dessin(icones::Forme::nuageEnvoi, 18, QColor(couleurs::gris)));
    pastille->setFixedSize(18, 18);
    pastille->setToolTip(QStringLiteral("En attente d'envoi au serveur"));
    return pastille;
}
