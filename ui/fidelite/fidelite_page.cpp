/*
 * Assembles the loyalty screen from two tabs, the programme settings and the reward tiers. The
 * user's rights are read once, when the page is built, and decide what each tab and the add button
 * allow.
 */
#include "ui/fidelite/fidelite_page.h"

#include "gestion/droits.h"
#include "ui/fidelite/fidelite_de.h"
#include "fidelite/fidelite_service.h"
#include "ui/fidelite/paliers_fidelite.h"
#include "ui/fidelite/programme_fidelite.h"
#include "ui/commun/bouton_flottant.h"

FidelitePage::FidelitePage(SessionController &session, QWidget *parent)
    : PageOnglets(session, QStringLiteral("fidelite"), QStringLiteral("Fidélité clients"), parent)
{
    const QSet<QString> droits = fideliteDe(session).mesDroits();
    auto *paliers = new PaliersFidelite(session, droits);
    ajouterOnglet(QStringLiteral("Programme"),
                  new ProgrammeFidelite(session, droits.contains(droits::fidelite_parametres)));
    ajouterOnglet(QStringLiteral("Paliers"), paliers);

    // Called without a tier, _form opens on a new one. The lambda needs paliers itself, hence the
    // local variable.
    connect(ajouterBouton(1, droits.contains(droits::fidelite_paliers_create), icones::Forme::ajout,
                          QStringLiteral("nouveauPalier"), QStringLiteral("Palier")),
            &QToolButton::clicked, this, [paliers] { paliers->_form(); });
    ouvrirOnglet(0);
}
