/*
 * Builds and tears down the screen the synchronisation tests share: a started session, a navigator
 * in a window, and direct access to the outbox. Tests write rows through it, show a page and then
 * look at the page on top. The global navigator and the banners' fold state outlive one screen, so
 * both are set on the way in and reset on the way out.
 */
#include "tests/ui/synchro/ecran_synchro.h"

#include "data/app_database.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/synchro/bandeau_synchro.h"
#include "sync/sync_service.h"

#include <QVBoxLayout>

#include <algorithm>

EcranSynchro::EcranSynchro(const std::function<void(BancSession &)> &avant)
    : navigateur(new Navigateur)
{
    if (avant)
        avant(banc);
    BandeauSynchro::definirReduit(false);
    fenetre.resize(900, 900);
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(navigateur);
    NavigationGlobale::navigateur = navigateur;
    banc.pret();
}

EcranSynchro::~EcranSynchro()
{
    // Cleared before the navigator is deleted, so the global pointer does not outlive its target.
    NavigationGlobale::navigateur = nullptr;
    // The pages go before the controller they hold.
    delete navigateur;
    BandeauSynchro::definirReduit(false);
}

SyncService &EcranSynchro::service()
{
    // Needs the session started by the constructor; before that, synchro() can be null.
    return *banc.controleur().synchro()->service();
}

AppDatabase &EcranSynchro::db()
{
    return *banc.controleur().db();
}

qint64 EcranSynchro::ajouter(const Operation &operation)
{
    // The counter makes each identifier unique within a screen: op-1, op-2 and so on. The date is
    // the same for all rows.
    const qint64 id = db().inserer(
        db().outboxOps(),
        OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(++_uuids), operation.type, operation.payload,
                                   QDateTime(QDate(2026, 3, 29), QTime(9, 0)),
                                   {.etat = operation.etat,
                                    .tentatives = operation.tentatives,
                                    .codeErreur = operation.code,
                                    .message = operation.message,
                                    .termineLe = operation.termineLe}));
    // The row went straight into the database, so the service has to count again before banners
    // show it.
    service().rafraichirStatut();
    return id;
}

// Gives an empty string when the row no longer exists, so a check that the state differs from
// "rejete" also passes after a deletion.
QString EcranSynchro::etat(qint64 id)
{
    const auto operation = db().outboxOps().trouver(id);
    return operation ? operation->etat() : QString();
}

void EcranSynchro::afficher(QWidget *page)
{
    navigateur->definirPremiere(page);
    fenetre.show();
}

QWidget *EcranSynchro::sommet() const
{
    return navigateur->sommet();
}

void EcranSynchro::attendreAffichage() const
{
    attendreAffichage(*sommet());
}

void EcranSynchro::attendreAffichage(const QWidget &racine)
{
    // Qt shows a widget put in a shown layout on a later turn, unless it was hidden on purpose.
    const auto enAttente = [&racine] {
        const auto enfants = racine.findChildren<QWidget *>();
        return std::any_of(enfants.begin(), enfants.end(), [](const QWidget *w) {
            return !w->isWindow() && w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)
                   && w->parentWidget()->isVisible();
        });
    };
    BancSession::attendreQue([&] { return !enAttente(); });
}
