/*
 * Lists the management areas open to the user as rows leading to their pages. Each show of the
 * page, and each call from SuiviDroits, goes through _reconstruire, which replaces the whole body
 * with a new one; no row is updated in place.
 */
#include "ui/gestion/gestion_page.h"

#include "ui/commun/ligne_compte.h"
#include "gestion/droits_utilisateur.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/suivi_droits.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/gestion/tuiles_gestion.h"

#include <QVBoxLayout>

GestionPage::GestionPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _page(new PageTitree(QStringLiteral("Gestion"), this))
{
    setObjectName(QStringLiteral("gestion"));
    _page->placerSousTitre(new BandeauSynchro(session));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    new SuiviDroits(session, [this] { _reconstruire(); }, this);
}

void GestionPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    _reconstruire();
}

void GestionPage::_reconstruire()
{
    _page->remplacerCorps(_construireCorps());
}

QWidget *GestionPage::_construireCorps() const
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    // Without an open database, the set of rights is empty.
    const QSet<QString> droits = _session.db() ? mesDroits(*_session.db()) : QSet<QString>();
    // The row's callback captures the session by reference rather than this, so it depends on the
    // session and its own copy of the page factory.
    SessionController &session = _session;
    int montrees = 0;
    for (const TuileGestion &tuile : tuilesGestion()) {
        // An area without a page factory is skipped even for a user who holds its rights.
        if (!tuile.page || !autorise(tuile.permissions, droits))
            continue;
        disposition->addWidget(ligneVersPage(tuile.nom, tuile.icone, tuile.titre, tuile.sousTitre,
                                             [&session, page = tuile.page] { return page(session); }));
        ++montrees;
    }
    // Says why the page is blank when no row passed the test above.
    if (montrees == 0) {
        disposition->addSpacing(48);
        disposition->addWidget(ecranVide(QStringLiteral("Votre groupe de droits ne donne accès à aucun module de gestion.")));
    }
    return corps;
}
