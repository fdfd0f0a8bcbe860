/*
 * Lists the direct sales, joining those recorded on this workstation with those of the company
 * table. The first show queues _recharger, which puts up a spinner, has _charger gather the rows,
 * the creation right and the currency, and gives them to _afficher to fill the page. Saving a sale
 * in the form leads back to the same reload. The rows are not kept between reloads, so what is
 * listed comes from the latest read.
 */
#include "ui/caisse/ventes_directes_page.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/ligne_compte.h"
#include "gestion/droits_utilisateur.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/caisse/nouvelle_vente_directe_page.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/session_controller.h"
#include "ui/synchro/bandeau_synchro.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "data/ventes/ventes_societe.h"
#include "ui/traces_ui.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Both notes can follow the date, the pending one first, for a sale cancelled before it was sent.
QString sousTitre(const VentesDirectesPage::LigneVD &ligne)
{
    QString texte = ligne.venduLe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (ligne.enAttente)
        texte += QStringLiteral(" · en attente d'envoi");
    if (ligne.annulee)
        texte += QStringLiteral(" · annulée");
    return texte;
}

} // namespace

VentesDirectesPage::VentesDirectesPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _page(new PageTitree(QStringLiteral("Ventes directes"), this))
{
    setObjectName(QStringLiteral("ventesDirectes"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _page->placerSousTitre(new BandeauSynchro(session));
    _page->remplacerCorps(vueChargement());
}

void VentesDirectesPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // The exchange sets the flag and returns its old value, so only the first show goes on to
    // load; coming back to the page does not read again.
    if (std::exchange(_montree, true))
        return;
    // Waiting for the event loop lets the page appear with its spinner before the database read,
    // which runs on this same thread.
    QTimer::singleShot(0, this, &VentesDirectesPage::_recharger);
}

void VentesDirectesPage::_recharger()
{
    // Hidden during the read and shown again only by _afficher, so after a failed load, or once
    // the right is withdrawn, the button stays away.
    if (_nouvelle)
        _nouvelle->hide();
    _page->remplacerCorps(vueChargement());
    AppDatabase *db = _session.db();
    if (!db)
        return;
    try {
        // The rows are all read before the page is touched, so a failure halfway does not show a
        // partial list.
        _afficher(_charger(*db));
    } catch (const std::exception &erreur) {
        // The spinner stays: the list has nothing true to show.
        qCWarning(tracesUi, "Ventes directes illisibles : %s", erreur.what());
    }
}

VentesDirectesPage::DonneesVD VentesDirectesPage::_charger(AppDatabase &db)
{
    DonneesVD donnees{.lignes = {},
                      .peutCreer = aUnDroitOuSysteme(db, {droits::ventedirecte_create}),
                      .monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales())};

    const auto &societe = db.ventesSocieteLocales();
    // Read before the local sales, because these identifiers decide which of the local ones are
    // still to be listed.
    const auto miroir = db.selectionner(societe, VentesSociete::ventesDirectes(societe));
    QSet<QString> connues;
    for (const VenteSociete &vente : miroir)
        connues.insert(vente.uuid());

    const auto &locales = db.ventesLocales();
    // Only the sales recorded under the "direct" session value, newest first, with the insertion
    // order settling equal times.
    const auto duPoste = db.selectionner(locales, {.condition = locales.sessionUuid().egal(QStringLiteral("direct")),
                                                   .ordre = {locales.venduLe().decroissant(),
                                                             ordreInsertion(locales, true)}});
    for (const VenteLocale &vente : duPoste) {
        // A sale already in the company table is skipped here, so it appears once and not as
        // pending. With A and B on the workstation and B and C in the company table, the list is A
        // as pending, then B and C as sent.
        if (!connues.contains(vente.uuid()))
            donnees.lignes.push_back({.numero = vente.numero(),
                                      .venduLe = vente.venduLe(),
                                      .totalMineur = vente.totalMineur(),
                                      .annulee = vente.statut() == texteDe(VenteLocaleStatut::annulee),
                                      .enAttente = true});
    }
    // Added after the pending sales, in the order of their own query. The two groups are not
    // sorted together, so a pending sale stands above a more recent one already sent.
    for (const VenteSociete &vente : miroir)
        donnees.lignes.push_back({.numero = vente.numero(),
                                  .venduLe = vente.venduLe(),
                                  .totalMineur = vente.totalMineur(),
                                  .annulee = vente.statut() == texteDe(VenteSocieteStatut::annulee),
                                  .enAttente = false});
    return donnees;
}

void VentesDirectesPage::_afficher(const DonneesVD &donnees)
{
    if (donnees.lignes.empty()) {
        _page->remplacerCorps(ecranVide(QStringLiteral("Aucune vente directe sur cet appareil.")));
    } else {
        std::vector<QWidget *> lignes;
        for (const LigneVD &ligne : donnees.lignes)
            lignes.push_back(_ligne(ligne, donnees.monnaie));
        _page->remplacerCorps(lignes_referentiels::liste(lignes));
    }
    // Without the right the button is not created, or stays hidden if an earlier load made it.
    if (!donnees.peutCreer)
        return;
    // Made once and reused by later reloads, which keeps a single button and a single connection.
    if (!_nouvelle) {
        auto *bouton = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouvelle vente directe"), this);
        bouton->setObjectName(QStringLiteral("nouvelle-vente-directe"));
        bouton->etendre(QStringLiteral("Nouvelle vente directe"));
        connect(bouton, &QToolButton::clicked, this, &VentesDirectesPage::_nouvelleVente);
        _nouvelle = bouton;
    }
    _nouvelle->show();
    // The button is a sibling of _page, so it is raised to float above the list.
    _nouvelle->raise();
}

// The icon alone tells the two origins apart at a glance: an hourglass for a sale waiting to be
// sent, a receipt for one from the company table.
QWidget *VentesDirectesPage::_ligne(const LigneVD &ligne, const Monnaie &monnaie)
{
    const QPixmap icone = ligne.enAttente ? icones::dessin(icones::Forme::sablier, 24, QColor(couleurs::enAttenteEnvoi))
                                          : icones::dessin(icones::Forme::recu, 24, QColor(couleurs::marine));
    auto *rangee = new LigneCompte(icone, ligne.numero, sousTitre(ligne));
    rangee->setObjectName(QStringLiteral("ligne"));
    auto *total = new QLabel(monnaie.formater(ligne.totalMineur));
    total->setObjectName(QStringLiteral("total"));
    total->setTextFormat(Qt::PlainText);
    total->setStyleSheet(QStringLiteral("font-weight: 700;"));
    rangee->ajouterFin(total);
    return rangee;
}

void VentesDirectesPage::_nouvelleVente()
{
    auto *formulaire = new NouvelleVenteDirectePage(_session);
    const QPointer<QWidget> moi(this);
    // Reloads only if this page is on screen when the sale is saved. The connection is made before
    // the form is pushed, so it is in place for the first save.
    connect(formulaire, &NouvelleVenteDirectePage::enregistree, this, [this, moi] {
        if (estAffichee(moi))
            _recharger();
    });
    NavigationGlobale::empiler(formulaire);
}
