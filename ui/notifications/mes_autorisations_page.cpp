/*
 * Builds a titled page around a loader given two functions: one asks ReserveEnLigne for the user's
 * authorisations, the other turns the answer into a ListeAutorisations. The refresh button in the
 * title is made from the same loader.
 */
#include "ui/notifications/mes_autorisations_page.h"

#include "socle/base/traduction.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "session/reserve_en_ligne.h"
#include "ui/notifications/liste_autorisations.h"

#include <QToolButton>
#include <QVBoxLayout>

MesAutorisationsPage::MesAutorisationsPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
{
    using Json = nlohmann::ordered_json;
    setObjectName(QStringLiteral("mesAutorisationsPage"));
    auto *page = new PageTitree(traduction::tr(QStringLiteral("Mes autorisations de retrait")));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    auto *chargeur = new ChargeurEnLigne(
        [&session] { return ReserveEnLigne(session).mesAutorisations(); },
        [&session](const Json &reponse, const ListeAutorisations::Recharger &recharger) -> QWidget * {
            // The empty Mode leaves both flags false: no beneficiary or raise, and the list takes
            // the whole column.
            return new ListeAutorisations(session, reponse, recharger, {});
        });
    page->ajouterAction(boutonActualiser(chargeur));
    page->contenu()->addWidget(chargeur);
}
