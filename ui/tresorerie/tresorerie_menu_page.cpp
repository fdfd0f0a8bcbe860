/*
 * Shows the treasury menu as a list of rows, each opening one page or report. The load reads the
 * user's rights, then the build describes every possible row in a local table and keeps those that
 * the rights allow; when none is left, a message takes the place of the list. Rows for reports
 * take their texts and rights from the report catalogue, while the others are written out here.
 */
#include "ui/tresorerie/tresorerie_menu_page.h"

#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "session/session_controller.h"
#include "socle/widgets/ecran_vide.h"
#include "tresorerie/depenses_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/rapports/ligne_rapport.h"
#include "ui/tresorerie/categories_depense_page.h"
#include "ui/tresorerie/coffres_banques_page.h"
#include "ui/tresorerie/creances_page.h"
#include "ui/tresorerie/depenses_page.h"
#include "ui/tresorerie/dettes_page.h"
#include "ui/tresorerie/historique_paiements_page.h"
#include "ui/tresorerie/reglements_de.h"
#include "ui/tresorerie/versements_page.h"

#include <QVBoxLayout>

#include <functional>

namespace {

// Shared by two rows: the safes and banks row uses these four rights as they are, and the deposits
// row adds its own two to them.
const QStringList codesTresorerieGenerale = {droits::tresorerie_generale_view, droits::tresorerie_generale_gerer,
                                             droits::tresorerie_generale_coffres_creer,
                                             droits::tresorerie_generale_valider};

// Describes one row before it becomes a widget: what it shows, the rights that govern it and how
// to create its page.
struct Entree
{
    // Only the pointer is kept, so it must point to text that outlives the entry; string literals
    // do.
    const char *nom;
    icones::Forme icone;
    QString titre;
    QString sousTitre;
    QStringList codes;
    // A function and not a widget, so that describing the rows creates none of the pages.
    std::function<QWidget *()> page;
};

// A report of the catalogue, presented as the catalogue does.
Entree rapport(SessionController &session, const char *cle)
{
    // The key serves twice: it finds the report in the catalogue and becomes the name of the row.
    const EntreeRapport &entree = entreeRapport(QString::fromLatin1(cle));
    return {cle, formeRapport(entree.icone), entree.titre, entree.sousTitre, entree.droits, ouvrirRapport(session, entree)};
}

} // namespace

TresorerieMenuPage::TresorerieMenuPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Dépenses et trésorerie"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("tresorerieMenu"));
}

QCoro::Task<> TresorerieMenuPage::charger()
{
    // Read again at each load, so the rows follow the rights as they stand then. This needs an
    // open company, as the service comes from its set.
    _droits = depensesDe(_session).mesDroits();
    co_return;
}

QWidget *TresorerieMenuPage::construireCorps()
{
    // The lambdas below capture this reference, and so reach the session itself and not this page.
    // They stay usable after the method returns, for as long as the session lives.
    SessionController &session = _session;
    // The order of this table is the order on screen. Customer and supplier payments open the same
    // history page, told apart by its flag: true for customers, false for suppliers.
    const Entree entrees[] = {
        rapport(session, "tresorerie"),
        {"creances", icones::Forme::personne, QStringLiteral("Créances clients"), QStringLiteral("Ventes à crédit à encaisser"),
         {droits::ventes_encaisser_credit, droits::tresorerie_view}, [&session] { return new CreancesPage(session); }},
        {"dettes", icones::Forme::boutique, QStringLiteral("Dettes fournisseurs"), QStringLiteral("Bons de livraison à payer"),
         {droits::tresorerie_payer_dettes, droits::tresorerie_view}, [&session] { return new DettesPage(session); }},
        {"paiementsClients", icones::Forme::horloge, QStringLiteral("Paiements des clients"),
         QStringLiteral("Historique et annulation"), {droits::ventes_encaisser_credit, droits::tresorerie_view},
         [&session] { return new HistoriquePaiementsPage(session, true); }},
        {"paiementsFournisseurs", icones::Forme::sablier, QStringLiteral("Paiements aux fournisseurs"),
         QStringLiteral("Historique et annulation"), {droits::tresorerie_payer_dettes, droits::tresorerie_view},
         [&session] { return new HistoriquePaiementsPage(session, false); }},
        {"coffresBanques", icones::Forme::cadenas, QStringLiteral("Coffres, guichets et banques"),
         QStringLiteral("Soldes, mouvements et opérations à valider (sans connexion)"), codesTresorerieGenerale,
         [&session] { return new CoffresBanquesPage(session); }},
        {"versements", icones::Forme::recu, QStringLiteral("Versements de caisse"),
         QStringLiteral("Recettes versées au coffre ou en banque"),
         codesTresorerieGenerale + QStringList{droits::versements_view, droits::versements_create},
         [&session] { return new VersementsPage(session); }},
        {"depenses", icones::Forme::facture, QStringLiteral("Dépenses"), QStringLiteral("Saisir et consulter les dépenses"),
         {droits::depenses_view, droits::depenses_create}, [&session] { return new DepensesPage(session); }},
        {"categoriesDepense", icones::Forme::etiquette, QStringLiteral("Catégories de dépenses"),
         QStringLiteral("Loyer, électricité, salaires..."),
         {droits::depenses_categories, droits::type_depenses_create, droits::type_depenses_update,
          droits::type_depenses_delete, droits::depenses_view},
         [&session] { return new CategoriesDepensePage(session); }},
        rapport(session, "compte-exploitation"),
        rapport(session, "depenses-categories"),
        rapport(session, "depenses-periode"),
    };
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("entrees"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    for (const Entree &e : entrees) {
        // Filtering happens here, row by row, so a new entry needs only its list of rights in the
        // table. The row receives the page function, which does not depend on the local table
        // staying alive.
        if (autorise(e.codes, _droits))
            disposition->addWidget(ligneVersPage(QString::fromLatin1(e.nom), e.icone, e.titre, e.sousTitre, e.page));
    }
    if (disposition->isEmpty())
        return ecranVide(QStringLiteral("Votre groupe de droits ne donne accès à aucune fonction de trésorerie."));
    return corps;
}
