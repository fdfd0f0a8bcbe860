#include "ui/rubriques/rubriques_ui.h"

#include "ui/audit/rubriques_audit.h"
#include "ui/avance_budgets/rubriques_avance_budgets.h"
#include "ui/biens/rubriques_biens.h"
#include "ui/caisse/rubriques_caisse.h"
#include "ui/catalogue_commun/rubriques_catalogue_commun.h"
#include "ui/categories/rubriques_categories.h"
#include "ui/clients/rubriques_clients.h"
#include "ui/commerciaux/rubriques_commerciaux.h"
#include "ui/compta/rubriques_compta.h"
#include "ui/compte/rubriques_compte.h"
#include "ui/etiquettes/rubriques_etiquettes.h"
#include "ui/familles/rubriques_familles.h"
#include "ui/fidelite/rubriques_fidelite.h"
#include "ui/fne/rubriques_fne.h"
#include "ui/gestion/rubriques_gestion.h"
#include "ui/groupes/rubriques_groupes.h"
#include "ui/magasins/rubriques_magasins.h"
#include "ui/notifications/rubriques_notifications.h"
#include "ui/parametres/rubriques_parametres.h"
#include "ui/plats/rubriques_plats.h"
#include "ui/produits/rubriques_produits.h"
#include "ui/projets/rubriques_projets.h"
#include "ui/promotions/rubriques_promotions.h"
#include "ui/rapports/rubriques_rapports.h"
#include "ui/referentiels/rubriques_referentiels.h"
#include "ui/resto/rubriques_resto.h"
#include "ui/rh/rubriques_rh.h"
#include "ui/societe/rubriques_societe.h"
#include "ui/stocks/rubriques_stocks.h"
#include "ui/synchro/rubriques_synchro.h"
#include "ui/transferts/rubriques_transferts.h"
#include "ui/tresorerie/rubriques_tresorerie.h"
#include "ui/utilisateurs/rubriques_utilisateurs.h"

#include <algorithm>
#include <tuple>

namespace {

// The one list of the screen folders that put entries in the menu, on the
// home page or in the management hub, or register pages other folders open;
// their order here does not matter.
const std::vector<RubriquesUi> &rubriquesInscrites()
{
    static const std::vector<RubriquesUi> rubriques = {
        rubriquesAudit(),
        rubriquesAvanceBudgets(),
        rubriquesBiens(),
        rubriquesCaisse(),
        rubriquesCatalogueCommun(),
        rubriquesCategories(),
        rubriquesClients(),
        rubriquesCommerciaux(),
        rubriquesCompta(),
        rubriquesCompte(),
        rubriquesEtiquettes(),
        rubriquesFamilles(),
        rubriquesFidelite(),
        rubriquesFne(),
        rubriquesGestion(),
        rubriquesGroupes(),
        rubriquesMagasins(),
        rubriquesNotifications(),
        rubriquesParametres(),
        rubriquesPlats(),
        rubriquesProduits(),
        rubriquesProjets(),
        rubriquesPromotions(),
        rubriquesRapports(),
        rubriquesReferentiels(),
        rubriquesResto(),
        rubriquesRh(),
        rubriquesSociete(),
        rubriquesStocks(),
        rubriquesSynchro(),
        rubriquesTransferts(),
        rubriquesTresorerie(),
        rubriquesUtilisateurs(),
    };
    return rubriques;
}

// One kind of entry from every folder, by rank (then by folder, for a tie).
template<class Entree, class Cle>
std::vector<Entree> enOrdre(std::vector<Entree> RubriquesUi::*liste, Cle cle)
{
    std::vector<Entree> entrees;
    for (const RubriquesUi &rubriques : rubriquesInscrites())
        entrees.insert(entrees.end(), (rubriques.*liste).begin(), (rubriques.*liste).end());
    std::stable_sort(entrees.begin(), entrees.end(), [&](const Entree &a, const Entree &b) { return cle(a) < cle(b); });
    return entrees;
}

} // namespace

std::vector<RubriquesUi::Menu> entreesMenuInscrites()
{
    return enOrdre(&RubriquesUi::menu, [](const RubriquesUi::Menu &e) { return std::tuple(e.groupe, e.rang); });
}

std::vector<ActionRapide> actionsInscrites()
{
    std::vector<ActionRapide> actions;
    const auto rang = [](const RubriquesUi::Accueil &e) { return e.rang; };
    for (RubriquesUi::Accueil &entree : enOrdre(&RubriquesUi::accueil, rang))
        actions.push_back(std::move(entree.action));
    return actions;
}

std::vector<TuileGestion> tuilesInscrites()
{
    std::vector<TuileGestion> tuiles;
    const auto rang = [](const RubriquesUi::Gestion &e) { return e.rang; };
    for (RubriquesUi::Gestion &entree : enOrdre(&RubriquesUi::gestion, rang))
        tuiles.push_back(std::move(entree.tuile));
    return tuiles;
}

QWidget *pageOuverte(PageOuverte page, SessionController &controleur, const QString &argument)
{
    for (const RubriquesUi &rubriques : rubriquesInscrites())
        for (const RubriquesUi::Ouverte &ouverte : rubriques.ouvertes)
            if (ouverte.page == page)
                return ouverte.fabrique(controleur, argument);
    Q_ASSERT_X(false, "pageOuverte", "no screen folder registers this page");
    return nullptr;
}
