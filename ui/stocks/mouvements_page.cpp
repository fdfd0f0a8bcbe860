/*
 * Shows the latest stock movements, for all products or for a chosen one, with the signed quantity
 * and the stock before and after. _filtrer is the single place that sets the filter: it replaces
 * the watched query, whose callback fills _mouvements and rebuilds the rows. The constructor calls
 * it without a product, and the two toolbar buttons lead to it later. Product names come from a
 * cache loaded before the first query, as the rows read it while being built.
 */
#include "ui/stocks/mouvements_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/ligne_compte.h"
#include "ui/listes/choisir_produit_page.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

// The query sorts by descending date, so this keeps the newest movements and leaves older ones out
// of the list.
constexpr int limite = 300;

} // namespace

MouvementsPage::MouvementsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("mouvements"), QStringLiteral("Mouvements de stock"),
                QStringLiteral("Aucun mouvement."), parent)
    , _session(session)
    , _tous(PageTitree::boutonIcone(icones::Forme::reinitialiser, QStringLiteral("tousProduits"),
                                    QStringLiteral("Tous les produits")))
{
    connect(_tous, &QToolButton::clicked, this, [this] { _filtrer(std::nullopt); });
    // Hidden at first because no filter is set; _filtrer then shows it only while there is one to
    // remove.
    _tous->hide();
    page()->ajouterAction(_tous);
    QToolButton *filtre = PageTitree::boutonIcone(icones::Forme::recherche, QStringLiteral("filtrer"),
                                                  QStringLiteral("Filtrer par produit"));
    connect(filtre, &QToolButton::clicked, this, &MouvementsPage::_choisirFiltre);
    page()->ajouterAction(filtre);

    listerLignes([this](const QSet<QString> &) {
        std::vector<QWidget *> lignes;
        lignes.reserve(_mouvements.size());
        for (const MouvementServeurLocal &mouvement : _mouvements)
            lignes.push_back(_ligne(mouvement));
        return lignes;
    });
    if (AppDatabase *db = session.db()) {
        _noms.emplace(*db);
        _noms->charger();
        // The callback ignores the rows it receives: this watch serves only as a signal to reload
        // the names, so one row is enough to ask for.
        garder(db->surveiller(db->produitsLocaux(), {.limite = 1}, [this](const std::vector<ProduitLocal> &) {
            _noms->charger();
            actualiser();
        }));
        _filtrer(std::nullopt);
    }
    montrerSansCharger();
}

MouvementsPage::~MouvementsPage() = default;

// The keys are the stored types, matched with their exact case and spelling. An unlisted type is
// shown as stored.
QString MouvementsPage::libelleType(const QString &type)
{
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("vente"), QStringLiteral("Vente")},
        {QStringLiteral("stock_initial"), QStringLiteral("Stock initial")},
        {QStringLiteral("ES_bl/facture"), QStringLiteral("Entrée (bon de livraison)")},
        {QStringLiteral("Annulation BL"), QStringLiteral("Annulation de bon de livraison")},
        {QStringLiteral("Inventaire"), QStringLiteral("Inventaire")},
        {QStringLiteral("Demarque"), QStringLiteral("Démarque")},
    };
    return libelles.value(type, type);
}

// An empty optional means all products. Without a database it returns before touching the filter,
// so the button and the list do not change.
void MouvementsPage::_filtrer(std::optional<QString> produitUuid)
{
    AppDatabase *db = _session.db();
    if (!db)
        return;
    _filtre = std::move(produitUuid);
    _tous->setVisible(_filtre.has_value());
    const auto &mouvements = db->mouvementsServeurLocaux();
    Selection selection{.ordre = {mouvements.effectueLe().decroissant()}, .limite = limite};
    // The product is filtered in the query so that the limit counts its own movements. Filtering
    // _mouvements afterwards would find only those among the latest 300 of all products.
    if (_filtre)
        selection.condition = mouvements.produitUuid().egal(*_filtre);
    // Assigned over the previous watch, so the page keeps a single one, for the current filter.
    _suivi = db->surveiller(mouvements, selection, [this](const std::vector<MouvementServeurLocal> &lignes) {
        _mouvements = lignes;
        actualiser();
    });
}

void MouvementsPage::_choisirFiltre()
{
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Filtrer par produit"));
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        // The choice arrives later, from another page, so it is applied only if this one is still
        // shown.
        if (estAffichee(QPointer<QWidget>(this)))
            _filtrer(uuid);
    });
    NavigationGlobale::empiler(choix);
}

QWidget *MouvementsPage::_ligne(const MouvementServeurLocal &mouvement) const
{
    // A type "vente" with object "F12" gives "Vente (F12)" before the date; without an object the
    // brackets are left out. The quantities before and after go on a second line.
    QString detail = libelleType(mouvement.type());
    if (mouvement.identifiantObjet())
        detail += QStringLiteral(" (") + *mouvement.identifiantObjet() + QLatin1Char(')');
    detail += QStringLiteral("  -  ") + FormatFr::dateIso(mouvement.effectueLe());
    const QString avantApres = Quantite::formater(mouvement.quantiteAvantMilli()) + QStringLiteral(" -> ")
        + Quantite::formater(mouvement.quantiteApresMilli());
    auto *ligne = new LigneCompte(QPixmap(), _noms->produit(mouvement.produitUuid()),
                                  detail + QLatin1Char('\n') + avantApres);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->icone()->hide();
    // The sign is that of the stock change. The plus is added by hand, while a negative quantity
    // relies on the formatter for its minus; zero counts as positive and shows a plus in green.
    const qint64 quantite = mouvement.quantiteMilli();
    QLabel *valeur = texteSimple(QStringLiteral("quantite"), Role::texte,
                                 (quantite >= 0 ? QStringLiteral("+") : QString()) + Quantite::formater(quantite));
    valeur->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                              .arg(QColor(quantite >= 0 ? couleurs::vert : couleurs::rouge).name()));
    ligne->ajouterFin(valeur);
    return ligne;
}
