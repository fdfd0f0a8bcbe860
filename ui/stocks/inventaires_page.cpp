/*
 * Lists the inventories of the local table under a two-tab bar and shows those whose status
 * matches the current tab. The constructor gives PageListe a row builder, then sets up a watched
 * query that fills _inventaires with both statuses. The builder reads that vector and the tab
 * index whenever it runs, so a tab change needs a rebuild but no new query. Clicking a row pushes
 * the detail page of its uuid.
 */
#include "ui/stocks/inventaires_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/stocks/inventaire_creation_page.h"
#include "ui/stocks/inventaire_detail_page.h"

#include <QLabel>
#include <QTabBar>

namespace {

// The values are compared with the tab bar's index, so their order must stay that of the addTab
// calls: 0 is "En cours", 1 is "Validés".
enum Onglet { enCours, valides };

// Matched exactly against the stored status; an inventory with another status appears in neither
// tab.
const QString statutEncours = QStringLiteral("encours");
const QString statutValide = QStringLiteral("valide");

} // namespace

InventairesPage::InventairesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("inventaires"), QStringLiteral("Inventaires"),
                QStringLiteral("Aucun inventaire en cours."), parent)
    , _session(session)
    , _onglets(new QTabBar)
{
    _onglets->setObjectName(QStringLiteral("onglets"));
    _onglets->addTab(QStringLiteral("En cours"));
    _onglets->addTab(QStringLiteral("Validés"));
    _onglets->setExpanding(true);
    // Connected after the tabs are added: QTabBar emits currentChanged when its first tab goes in,
    // which would run _montrerOnglet before the row builder is registered.
    connect(_onglets, &QTabBar::currentChanged, this, [this] { _montrerOnglet(); });
    ajouterAuDessus(_onglets);

    definirAjout(icones::Forme::ajout, QStringLiteral("Nouvel inventaire"),
                 [&session] { NavigationGlobale::empiler(new InventaireCreationPage(session)); });
    listerLignes([this](const QSet<QString> &enAttente) {
        const Monnaie monnaie = monnaieSession(_session);
        const QString &statut = _onglets->currentIndex() == enCours ? statutEncours : statutValide;
        std::vector<QWidget *> lignes;
        for (const InventaireLocal &inventaire : _inventaires) {
            if (inventaire.statut() == statut)
                lignes.push_back(_ligne(inventaire, monnaie, enAttente.contains(inventaire.uuid())));
        }
        return lignes;
    });
    // Without a database nothing is watched, _inventaires stays empty and the builder returns no
    // rows.
    if (AppDatabase *db = session.db())
        suivre(*db, db->inventairesLocaux(), {.ordre = {db->inventairesLocaux().dateInventaire().decroissant()}},
               _inventaires);
    montrerSansCharger();
}

InventairesPage::~InventairesPage() = default;

void InventairesPage::_montrerOnglet()
{
    definirTexteVide(_onglets->currentIndex() == enCours ? QStringLiteral("Aucun inventaire en cours.")
                                                         : QStringLiteral("Aucun inventaire validé."));
    actualiser();
}

QWidget *InventairesPage::_ligne(const InventaireLocal &inventaire, const Monnaie &monnaie, bool enAttente)
{
    QString titre = inventaire.numero().value_or(QStringLiteral("Nouveau"));
    if (inventaire.designation())
        titre += QStringLiteral("  -  ") + *inventaire.designation();
    QString sousTitre = FormatFr::dateIso(inventaire.dateInventaire());
    if (inventaire.statut() == statutValide) {
        // The two gaps are added in minor units, so the sum is a net only when the negative one
        // carries its sign: 1500 and -400 give 1100.
        const qint64 net = CalculMonnaie::somme(inventaire.valeurEcartPositifMineur(),
                                                inventaire.valeurEcartNegatifMineur(), QStringLiteral("l'écart net"));
        sousTitre += QStringLiteral("  -  écart ") + monnaie.formater(net);
    }
    auto *ligne = new LigneCompte(QPixmap(), titre, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->icone()->hide();
    if (enAttente) {
        ligne->ajouterFin(pastilleAttente());
    } else {
        auto *chevron = new QLabel;
        chevron->setObjectName(QStringLiteral("chevron"));
        chevron->setPixmap(icones::dessin(icones::Forme::fleche, 20, QColor(couleurs::gris)));
        ligne->ajouterFin(chevron);
    }
    // Copied for the lambda, because the reference points into _inventaires, whose content changes
    // with the watched query.
    const QString uuid = inventaire.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new InventaireDetailPage(_session, uuid)); });
    return ligne;
}
