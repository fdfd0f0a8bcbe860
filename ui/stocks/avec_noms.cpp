#include "ui/stocks/avec_noms.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"

#include <QTimer>
#include <QVBoxLayout>

AvecNoms::AvecNoms(SessionController &session, Construire construire, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _construire(std::move(construire))
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *attente = new IndicateurProgression;
    attente->setObjectName(QStringLiteral("chargementNoms"));
    disposition->addWidget(attente, 0, Qt::AlignCenter);
    _contenu = attente;
    AppDatabase *db = session.db();
    if (!db)
        return;
    const QString produits = db->produitsLocaux().nomSql();
    const QString fournisseurs = db->fournisseursLocaux().nomSql();
    _abonnement = db->ecouterChangements([this, produits, fournisseurs](const QSet<QString> &tables) {
        if (_noms && (tables.contains(produits) || tables.contains(fournisseurs)))
            _charger();
    });
    // The page opens at once; the names follow on the next turn of the loop.
    QTimer::singleShot(0, this, [this] { _charger(); });
}

AvecNoms::~AvecNoms() = default;

void AvecNoms::_charger()
{
    AppDatabase *db = _session.db();
    if (!db)
        return;
    auto noms = std::make_shared<NomsCache>(*db);
    noms->charger();
    // The former content may still read its names until it is deleted.
    connect(_contenu, &QObject::destroyed, [ancien = std::exchange(_noms, std::move(noms))] {});
    _montrer(_construire(*_noms));
}

void AvecNoms::_montrer(QWidget *contenu)
{
    // Out of the layout now, deleted later: a click may still be running in it.
    _contenu->setParent(nullptr);
    retirer(_contenu);
    _contenu = contenu;
    layout()->addWidget(_contenu);
    // At once, not at the layout's queued show: what was just built can be read.
    _contenu->show();
}
