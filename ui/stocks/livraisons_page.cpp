/*
 * Lists the delivery notes of the local table under one tab per entry of the onglets array, which
 * supplies the title, the status to match and the empty text. The watched notes fill _bons, and
 * the row builder filters them by the current tab at each rebuild. A second watch, on the
 * suppliers, refreshes the name cache that the rows read. Clicking a row or the add button pushes
 * the same form page, with or without a uuid.
 */
#include "ui/stocks/livraisons_page.h"

#include "domain/format_fr.h"
#include "data/achats/achats_livraisons.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/stocks/bl_form_page.h"
#include "ui/commun/pastille_statut.h"

#include <QLabel>
#include <QTabBar>

#include <array>

namespace {

// The texts are plain char pointers holding accented UTF-8, so they must go through
// QString::fromUtf8 before display.
struct Onglet
{
    const char *titre;
    QLatin1String statut;
    const char *vide;
};

// The position in the array is the tab index, since the tabs are added by walking it. The first
// entry also gives the page its initial empty text, so it must remain the tab selected at opening.
const std::array<Onglet, 3> onglets{{
    {"En cours", AchatsLivraisons::encours, "Aucun bon de livraison en cours."},
    {"Validés", AchatsLivraisons::valide, "Aucun bon de livraison validé."},
    {"Annulés", AchatsLivraisons::annuler, "Aucun bon de livraison annulé."},
}};

} // namespace

LivraisonsPage::LivraisonsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("livraisons"), QStringLiteral("Bons de livraison"),
                QString::fromUtf8(onglets[0].vide), parent)
    , _session(session)
    , _onglets(new QTabBar)
{
    _onglets->setObjectName(QStringLiteral("onglets"));
    for (const Onglet &onglet : onglets)
        _onglets->addTab(QString::fromUtf8(onglet.titre));
    _onglets->setExpanding(true);
    connect(_onglets, &QTabBar::currentChanged, this, [this] { _montrerOnglet(); });
    ajouterAuDessus(_onglets);

    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau bon de livraison"),
                 [&session] { NavigationGlobale::empiler(new BlFormPage(session)); });
    listerLignes([this](const QSet<QString> &enAttente) {
        const Monnaie monnaie = monnaieSession(_session);
        // The index stays within 0 to 2 while the bar has one tab per entry; the -1 of an empty
        // bar would make at() throw.
        const QLatin1String statut = onglets.at(size_t(_onglets->currentIndex())).statut;
        std::vector<QWidget *> lignes;
        for (const BonLivraisonLocal &bon : _bons) {
            if (bon.statut() == statut)
                lignes.push_back(_ligne(bon, monnaie, enAttente.contains(bon.uuid())));
        }
        return lignes;
    });
    if (AppDatabase *db = session.db()) {
        suivre(*db, db->bonsLivraisonLocaux(), {.ordre = {db->bonsLivraisonLocaux().dateBl().decroissant()}}, _bons);
        // _ligne dereferences _noms without a test. That holds because _bons is filled by a watch
        // that, like the cache, exists only with a database.
        _noms.emplace(*db);
        garder(db->surveiller(db->fournisseursLocaux(), {}, [this](const std::vector<FournisseurLocal> &) {
            // Reloading comes before the rebuild: rows copy the supplier's name when they are
            // built, so the reverse order would show the old one.
            _noms->charger();
            actualiser();
        }));
    }
    montrerSansCharger();
}

LivraisonsPage::~LivraisonsPage() = default;

void LivraisonsPage::_montrerOnglet()
{
    definirTexteVide(QString::fromUtf8(onglets.at(size_t(_onglets->currentIndex())).vide));
    actualiser();
}

QWidget *LivraisonsPage::_ligne(const BonLivraisonLocal &bon, const Monnaie &monnaie, bool enAttente)
{
    // A note without a code still shows its number: with numbl "A12" the title is "Nouveau  -
    // A12".
    const QString titre = bon.codeBl().value_or(QStringLiteral("Nouveau")) + QStringLiteral("  -  ") + bon.numbl();
    const QString sousTitre = _noms->fournisseur(bon.fournisseurUuid()) + QStringLiteral("  -  ") + FormatFr::dateIso(bon.dateBl())
        + QStringLiteral("  -  ") + monnaie.formater(bon.montantTtcMineur());
    auto *ligne = new LigneCompte(QPixmap(), titre, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->icone()->hide();
    // The pending mark replaces the status badge, but the row stays clickable and the note can
    // still be opened.
    ligne->ajouterFin(enAttente ? pastilleAttente() : new PastilleStatut(bon.statut()));
    const QString uuid = bon.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new BlFormPage(_session, uuid)); });
    return ligne;
}
