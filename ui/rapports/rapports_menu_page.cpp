/*
 * Lists the reports the user may open, one row per allowed catalogue entry. charger() stores the
 * user's rights and construireCorps() filters the catalogue with them, so the rights must be
 * loaded before the body is built.
 */
#include "ui/rapports/rapports_menu_page.h"

#include "gestion/droits_utilisateur.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/ligne_compte.h"
#include "ui/gestion/gestion_de.h"
#include "ui/rapports/ligne_rapport.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QVBoxLayout>

RapportsMenuPage::RapportsMenuPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Rapports et tableaux de bord"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("rapportsMenu"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

QCoro::Task<> RapportsMenuPage::charger()
{
    _droits = gestionDe(_session).mesDroits();
    co_return;
}

QWidget *RapportsMenuPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("entrees"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    for (const EntreeRapport &entree : catalogueRapports()) {
        if (autorise(entree.droits, _droits))
            disposition->addWidget(ligneRapport(_session, entree));
    }
    // Tested before the stretch is added, because a stretch is a layout item too and the layout
    // would no longer count as empty.
    if (disposition->isEmpty()) {
        // Nothing has adopted this widget yet, so it must be deleted here.
        delete corps;
        return ecranVide(QStringLiteral("Votre groupe de droits ne donne accès à aucun rapport."));
    }
    disposition->addStretch(1);
    return corps;
}
