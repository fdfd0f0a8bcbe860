/*
 * Assembles the payroll tabs from the user's rights, read once when the page is built. The manage
 * right does not hide the payslips tab; it is passed on to it.
 */
#include "ui/rh/paie_page.h"

#include "gestion/droits.h"
#include "rh/paie_service.h"
#include "ui/rh/bulletins_mois.h"
#include "ui/rh/paie_de.h"
#include "ui/rh/parametrage_paie.h"

#include <QTabBar>

PaiePage::PaiePage(SessionController &session, QWidget *parent)
    : PageOnglets(session, QStringLiteral("paie"), QStringLiteral("Paie"), parent)
{
    PaieService &paie = paieDe(session);
    const QSet<QString> droits = paie.mesDroits();
    ajouterOnglet(QStringLiteral("Bulletins"),
                  new BulletinsMois(session, droits.contains(droits::rh_paie_manage), paie.aujourdhui()));
    if (droits.contains(droits::rh_paie_parametrage))
        ajouterOnglet(QStringLiteral("Paramétrage"), new ParametragePaie(session));
    // Must follow the additions, since it counts the tabs.
    onglets()->setVisible(onglets()->count() > 1);
    ouvrirOnglet(0);
}
