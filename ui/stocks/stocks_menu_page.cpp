/*
 * Builds the list of stock functions a user may open. The descriptions sit in one static table;
 * charger reads the user's rights into _droits, then construireCorps walks the table in order and
 * keeps the tiles that autorise accepts. Each kept row carries a factory, so its page is created
 * from the session when the row's action runs, not when the menu is drawn. With no row left, a
 * message takes the place of the list.
 */
#include "ui/stocks/stocks_menu_page.h"

#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "stocks/stocks_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/demarques_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/commun/icones_achats.h"
#include "ui/stocks/inventaires_page.h"
#include "ui/stocks/livraisons_page.h"
#include "ui/stocks/mouvements_page.h"
#include "ui/stocks/peremption_page.h"
#include "ui/stocks/stock_critique_page.h"
#include "ui/stocks/stocks_de.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

using Fabrique = std::function<QWidget *(SessionController &session)>;

// Wraps a page type as a function of the session, so that pages of different classes fit in one
// table. Page needs a constructor callable with the session alone; the new page has no parent, so
// the receiver must take charge of it.
template<class Page>
Fabrique fabrique()
{
    return [](SessionController &session) -> QWidget * { return new Page(session); };
}

struct Tuile
{
    QString nom;
    icones::Forme forme;
    QString titre;
    QString sousTitre;
    QStringList codes;
    Fabrique page;
    // Last and defaulted, so a tile that keeps its ordinary icon can leave it out.
    std::optional<icones_achats::Forme> dessin = std::nullopt;
};

// Built on the first call and shared by every menu page afterwards, so it must hold nothing tied
// to a user or a session. The order here is the order on screen.
const std::vector<Tuile> &tuiles()
{
    using icones::Forme;
    static const std::vector<Tuile> liste = {
        {QStringLiteral("stockCritique"), Forme::erreur, QStringLiteral("Stock critique"),
         QStringLiteral("Produits sous le seuil d'alerte"), {droits::stocks_view, droits::products_view},
         fabrique<StockCritiquePage>()},
        {QStringLiteral("fournisseurs"), Forme::boutique, QStringLiteral("Fournisseurs"),
         QStringLiteral("Fichier fournisseurs"),
         {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit},
         fabrique<FournisseursPage>(), icones_achats::Forme::camion},
        {QStringLiteral("commandes"), Forme::devis, QStringLiteral("Commandes fournisseurs"),
         QStringLiteral("Commander, valider"),
         {droits::commandes_view, droits::commandes_create, droits::commandes_valider}, fabrique<CommandesPage>()},
        {QStringLiteral("livraisons"), Forme::nouvelleBoite, QStringLiteral("Bons de livraison"),
         QStringLiteral("Réceptions, entrée en stock, CMUP"),
         {droits::livraisons_view, droits::livraisons_create, droits::livraisons_valider}, fabrique<LivraisonsPage>()},
        {QStringLiteral("inventaires"), Forme::valider, QStringLiteral("Inventaires"),
         QStringLiteral("Comptage et ajustement du stock"),
         {droits::inventaire_view, droits::inventaire_create, droits::inventaire_ajuster, droits::inventaire_valider},
         fabrique<InventairesPage>()},
        {QStringLiteral("demarques"), Forme::supprimer, QStringLiteral("Démarques"), QStringLiteral("Casse, vol, périmé"),
         {droits::demarque_view, droits::demarque_create}, fabrique<DemarquesPage>()},
        {QStringLiteral("peremptions"), Forme::sablier, QStringLiteral("Péremptions"),
         QStringLiteral("Lots à écouler (premier périmé, premier sorti)"),
         {droits::livraisons_view, droits::stocks_view, droits::demarque_create}, fabrique<PeremptionPage>()},
        {QStringLiteral("mouvements"), Forme::synchro, QStringLiteral("Mouvements de stock"),
         QStringLiteral("Historique des entrées et sorties"), {droits::stocks_mouvements, droits::stocks_view},
         fabrique<MouvementsPage>()},
    };
    return liste;
}

} // namespace

StocksMenuPage::StocksMenuPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Stocks et approvisionnements"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("stocksMenu"));
}

QCoro::Task<> StocksMenuPage::charger()
{
    // Rights are read again at each load; construireCorps works on this copy.
    _droits = stocksDe(_session).mesDroits();
    co_return;
}

QWidget *StocksMenuPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("entrees"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    // Lets the row's callback capture the session itself instead of the page's this pointer.
    SessionController &session = _session;
    for (const Tuile &tuile : tuiles()) {
        if (!autorise(tuile.codes, _droits))
            continue;
        LigneCompte *ligne = ligneVersPage(tuile.nom, tuile.forme, tuile.titre, tuile.sousTitre,
                                           [&session, page = tuile.page] { return page(session); });
        // Replaces the icon already given to the row; only the fournisseurs tile has such a
        // drawing.
        if (tuile.dessin)
            ligne->icone()->setPixmap(icones_achats::dessin(*tuile.dessin, 24, QColor(couleurs::marine)));
        disposition->addWidget(ligne);
    }
    if (disposition->isEmpty())
        return ecranVide(QStringLiteral("Votre groupe de droits ne donne accès à aucune fonction de stock."));
    // Comes after the emptiness test because a stretch counts as a layout item: added earlier, it
    // would make isEmpty false even with no row.
    disposition->addStretch(1);
    return corps;
}
