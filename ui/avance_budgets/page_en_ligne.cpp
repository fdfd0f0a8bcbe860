/*
 * Replaces a page's loading frame together with its refresh button.
 */
#include "ui/avance_budgets/page_en_ligne.h"

#include "src/widgets/page_titree.h"
#include "ui/avance/chargeur_en_ligne.h"

#include <QToolButton>

void placerChargeur(PageTitree &page, ChargeurEnLigne *chargeur)
{
    if (QToolButton *ancien = page.findChild<QToolButton *>(QStringLiteral("actualiser"))) {
        ancien->hide();
        // deleteLater keeps the button alive for a while, so it gives up its name to stay out of
        // later findChild searches.
        ancien->setObjectName(QString());
        ancien->deleteLater();
    }
    page.ajouterAction(boutonActualiser(chargeur));
    page.remplacerCorps(chargeur);
}
