/*
 * Adds payroll to the HR test screen: payslips and their lines are inserted straight into the
 * local tables, then the detail page is opened on them and its rows read back. The payslip has to
 * be inserted before its page is opened.
 */
#include "tests/ui/rh/ecran_paie.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/rh/bulletin_detail_page.h"

// Also the default argument of the constructor, so a test that names no rights gets this list.
const QStringList EcranPaie::droitsPaie = {droits::rh_employes_view,    droits::rh_paie_manage,
                                           droits::rh_paie_valider,     droits::rh_paie_parametrage,
                                           droits::rh_paie_supprimer,   droits::rh_bulletins_manage};

EcranPaie::EcranPaie(const QStringList &droits)
    : EcranRh(droits)
{
}

void EcranPaie::bulletin(const char *uuid, const char *employe, const char *statut, BulletinsLocauxCompanion autres)
{
    // The statut argument replaces any status already set in autres.
    autres.statut = QString::fromUtf8(statut);
    // Read before autres is moved from below. A test that leaves the period out gets March 2025.
    const QString periode = autres.periode.estPresent() ? *autres.periode.valeur() : QStringLiteral("2025-03");
    db().inserer(db().bulletinsLocaux(), BulletinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(employe),
                                                                          periode, std::move(autres)));
}

void EcranPaie::ligne(const char *uuid, const char *bulletin, const char *type, const char *libelle, qint64 montant,
                      const char *sens)
{
    db().inserer(db().bulletinLignesLocales(),
                 BulletinLignesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(bulletin),
                                                        QString::fromUtf8(type), QString::fromUtf8(libelle), montant,
                                                        QString::fromUtf8(sens)));
}

std::vector<LigneCompte *> EcranPaie::rangees(const char *nom) const
{
    // Searches the whole tree of the top page, so rows nested in sections are found too.
    const auto trouvees = sommet()->findChildren<LigneCompte *>(QLatin1StringView(nom));
    return {trouvees.begin(), trouvees.end()};
}

void EcranPaie::ouvrirBulletin(const char *uuid)
{
    afficher(new QWidget);
    NavigationGlobale::empiler(new BulletinDetailPage(banc.controleur(), QString::fromUtf8(uuid)));
    // The body arrives after the push; waiting for it lets the caller read labels as soon as this
    // returns.
    BancSession::attendreQue([&] { return sommet()->findChild<QWidget *>(QStringLiteral("fiche")) != nullptr; });
}
