/*
 * Fills the supplier order list from one vector of local rows shared by both tabs. The constructor
 * sets up the tabs, the add button and the row builder, then, if a database is open, follows the
 * order table and the supplier names. A tab switch and a supplier change both end in actualiser,
 * and the builder filters the vector by the current tab, so neither tab has a query of its own.
 */
#include "ui/stocks/commandes_page.h"

#include "domain/format_fr.h"
#include "data/achats/achats_commandes.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/stocks/commande_form_page.h"
#include "ui/commun/pastille_statut.h"

#include <QLabel>
#include <QTabBar>

namespace {

// The values are compared with the tab bar's current index, so they must keep the order of the
// addTab calls.
enum Onglet { brouillons, validees };

} // namespace

CommandesPage::CommandesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("commandes"), QStringLiteral("Commandes fournisseurs"),
                QStringLiteral("Aucun brouillon de commande."), parent)
    , _session(session)
    , _onglets(new QTabBar)
{
    _onglets->setObjectName(QStringLiteral("onglets"));
    _onglets->addTab(QStringLiteral("Brouillons"));
    _onglets->addTab(QStringLiteral("Validées"));
    _onglets->setExpanding(true);
    // Connected after the tabs are added: the first addTab already changes the current index, and
    // would otherwise call _montrerOnglet in the middle of construction.
    connect(_onglets, &QTabBar::currentChanged, this, [this] { _montrerOnglet(); });
    ajouterAuDessus(_onglets);

    definirAjout(icones::Forme::ajout, QStringLiteral("Nouvelle commande"),
                 [&session] { NavigationGlobale::empiler(new CommandeFormPage(session)); });
    listerLignes([this](const QSet<QString> &enAttente) {
        const Monnaie monnaie = monnaieSession(_session);
        const bool voirBrouillons = _onglets->currentIndex() == brouillons;
        std::vector<QWidget *> lignes;
        for (const CommandeLocale &commande : _commandes) {
            // An order shows when "is in progress" and "drafts tab is open" agree, so any status
            // other than encours falls under the validated tab.
            if ((commande.statut() == AchatsCommandes::encours) != voirBrouillons)
                continue;
            lignes.push_back(_ligne(commande, _noms->fournisseur(commande.fournisseurUuid()), monnaie,
                                    enAttente.contains(commande.uuid())));
        }
        return lignes;
    });
    if (AppDatabase *db = session.db()) {
        suivre(*db, db->commandesLocales(), {.ordre = {db->commandesLocales().dateCommande().decroissant()}}, _commandes);
        _noms.emplace(*db);
        // The supplier rows received are ignored: the change only signals that the name cache must
        // be reloaded before the rows are built again with it.
        garder(db->surveiller(db->fournisseursLocaux(), {}, [this](const std::vector<FournisseurLocal> &) {
            _noms->charger();
            actualiser();
        }));
    }
    montrerSansCharger();
}

CommandesPage::~CommandesPage() = default;

void CommandesPage::_montrerOnglet()
{
    definirTexteVide(_onglets->currentIndex() == brouillons ? QStringLiteral("Aucun brouillon de commande.")
                                                            : QStringLiteral("Aucune commande validée."));
    actualiser();
}

QWidget *CommandesPage::_ligne(const CommandeLocale &commande, const QString &fournisseur, const Monnaie &monnaie,
                               bool enAttente)
{
    const QString titre = commande.noCommande().value_or(QStringLiteral("Nouvelle commande")) + QStringLiteral("  -  ")
        + fournisseur;
    const QString sousTitre = FormatFr::dateIso(commande.dateCommande().left(10)) + QStringLiteral("  -  ")
        + monnaie.formater(commande.totalTtcMineur());
    auto *ligne = new LigneCompte(QPixmap(), titre, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->icone()->hide();
    ligne->ajouterFin(enAttente ? pastilleAttente() : new PastilleStatut(commande.statut()));
    // The click handler keeps its own copy of the uuid, since the order is a reference into a list
    // that can change while the row exists.
    const QString uuid = commande.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new CommandeFormPage(_session, uuid)); });
    return ligne;
}
