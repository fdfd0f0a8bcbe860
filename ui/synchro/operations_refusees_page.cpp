/*
 * Lists the refused outbox rows as cards and keeps the list in step with the database. Each
 * session change goes to _suivreService, which either starts a watched query on the refused rows
 * or, without a service or database, drops the list and shows a notice. The query hands its rows
 * to _montrer, which replaces the whole body instead of patching single cards. The titled page is
 * created once and then only shown or hidden.
 */
#include "ui/synchro/operations_refusees_page.h"

#include "data/app_database.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/synchro/carte_refus.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "ui/synchro/partage.h"
#include "session/session_controller.h"
#include "sync/sync_service.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QVBoxLayout>

OperationsRefuseesPage::OperationsRefuseesPage(SessionController &controleur, QWidget *parent)
    : OperationsRefuseesPage(controleur, PartagePressePapiers::instance(), parent)
{
}

OperationsRefuseesPage::OperationsRefuseesPage(SessionController &controleur, PartageTexte &partage, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _partage(partage)
    , _disposition(new QVBoxLayout(this))
    , _indisponible(texteSimple(QStringLiteral("indisponible"), Role::secondaire,
                                QStringLiteral("Synchronisation indisponible.")))
{
    setObjectName(QStringLiteral("operationsRefuseesPage"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    _indisponible->setAlignment(Qt::AlignCenter);
    _disposition->addWidget(_indisponible);
    connect(&controleur, &SessionController::change, this, [this] { _suivreService(); });
    _suivreService();
}

// Defined here because unique_ptr needs the complete RequeteSurveillee to delete it, and the
// header only declares that class.
OperationsRefuseesPage::~OperationsRefuseesPage() = default;

void OperationsRefuseesPage::_suivreService()
{
    SyncService *service = _controleur.synchro() ? _controleur.synchro()->service() : nullptr;
    AppDatabase *db = _controleur.db();
    if (service && db) {
        // The session can signal a change that leaves both objects the same; the running watch and
        // the cards on screen are then kept.
        if (service == _service && db == _db)
            return;
        // The service, the database and the page are set before the watch starts, because
        // _montrer, its callback, uses the service and the page.
        _service = service;
        _db = db;
        if (!_page) {
            _page = new PageTitree(QStringLiteral("Opérations refusées"));
            _page->placerSousTitre(new BandeauSynchro(_controleur));
            _disposition->addWidget(_page);
        }
        _indisponible->hide();
        _page->show();
        const auto &table = db->outboxOps();
        // Assigning the new watch destroys the previous one, so a single query feeds the page.
        _surveillance = db->surveiller(
            table, {.condition = table.etat().egal(texteDe(OutboxOpEtat::rejete)), .ordre = {table.id().decroissant()}},
            [this](const std::vector<OutboxOp> &refusees) { _montrer(refusees); });
        return;
    }
    // The watch goes first, so that no result arrives while the rest is being taken down.
    _surveillance.reset();
    _service = nullptr;
    _db = nullptr;
    _retirerCorps();
    if (_page)
        _page->hide();
    _indisponible->show();
}

void OperationsRefuseesPage::_retirerCorps()
{
    // Out of the page now, deleted later: the card whose button changed the outbox may still be in its click.
    if (_corps) {
        _corps->setParent(nullptr);
        retirer(_corps);
    }
}

void OperationsRefuseesPage::_montrer(const std::vector<OutboxOp> &refusees)
{
    _retirerCorps();
    // The guarded pointer is null if the service was destroyed; the cards need a live one, so the
    // body stays empty.
    if (!_service)
        return;
    auto *corps = new QWidget;
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    if (refusees.empty()) {
        disposition->addWidget(ecranVide(QStringLiteral(
            "Aucune opération refusée. Tout ce que vous avez saisi a été accepté par le serveur.")));
    } else {
        disposition->addWidget(texteSimple(
            QStringLiteral("explication"), Role::secondaire,
            QStringLiteral("Le serveur a refusé ces opérations. Ce que vous aviez saisi a été annulé sur cet appareil "
                           "pour rester cohérent avec le serveur.")));
        for (const OutboxOp &operation : refusees)
            disposition->addWidget(new CarteRefus(operation, *_service, _partage));
    }
    _corps = corps;
    _page->contenu()->addWidget(corps);
}
