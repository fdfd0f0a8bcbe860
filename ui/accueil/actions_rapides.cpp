#include "ui/accueil/actions_rapides.h"

#include "ui/biens/biens_page.h"
#include "ui/caisse/caisse_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/compta/comptabilite_page.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "ui/gestion/gestion_page.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/produits/produits_page.h"
#include "ui/projets/projets_page.h"
#include "ui/rapports/rapport_page.h"
#include "ui/rapports/rapports_menu_page.h"
#include "ui/rh/paie_page.h"
#include "ui/rh/rh_page.h"
#include "ui/stocks/inventaires_page.h"
#include "ui/stocks/stocks_menu_page.h"
#include "ui/synchro/synchro_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"
#include "src/theme/orvantis_theme.h"

const std::vector<ActionRapide> &actionsRapides()
{
    using icones::Forme;
    static const std::vector<ActionRapide> actions = {
        {Forme::boutique, QStringLiteral("Vendre"), QColor(couleurs::vert), {droits::vente_create, droits::mobile_vente, droits::session_open},
         fabrique<CaissePage>()},
        {Forme::valider, QStringLiteral("Inventaire"), QColor(couleurs::accent::violet), {droits::inventaire_view},
         fabrique<InventairesPage>()},
        {Forme::horloge, QStringLiteral("CA"), QColor(couleurs::accent::bleu), {droits::reports_view, droits::reports_ventes, droits::reports_ca_boutique},
         fabrique<RapportPage>(entreeRapport(QStringLiteral("ventes")))},
        {Forme::succes, QStringLiteral("Marge"), QColor(couleurs::accent::sarcelle), {droits::reports_view, droits::reports_ventes},
         fabrique<RapportPage>(entreeRapport(QStringLiteral("marges")))},
        {Forme::devis, QStringLiteral("Devis"), QColor(couleurs::marine), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete},
         fabrique<DocumentsPage>(0)},
        {Forme::facture, QStringLiteral("Factures"), QColor(couleurs::accent::bleuRoi), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete},
         fabrique<DocumentsPage>(1)},
        {Forme::renvoyer, QStringLiteral("Rappels"), QColor(couleurs::rouge), {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit},
         fabrique<DocumentsPage>(2)},
        {Forme::boutique, QStringLiteral("Biens"), QColor(couleurs::accent::brun), {droits::immobilier_biens_view, droits::immobilier_biens_manage, droits::immobilier_locations_view, droits::immobilier_locations_manage},
         fabrique<BiensPage>(0)},
        {Forme::sablier, QStringLiteral("Projets"), QColor(couleurs::accent::indigo), {droits::projets_view, droits::projets_manage, droits::taches_view, droits::taches_manage},
         fabrique<ProjetsPage>(0)},
        {Forme::ajoutSociete, QStringLiteral("Équipe"), QColor(couleurs::accent::rose), {droits::rh_employes_view, droits::rh_employes_manage, droits::rh_conges_manage, droits::rh_presences_manage},
         fabrique<RhPage>(0)},
        {Forme::telecharger, QStringLiteral("Paie"), QColor(couleurs::vert), {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage, droits::rh_bulletins_manage},
         fabrique<PaiePage>()},
        {Forme::info, QStringLiteral("Compta"), QColor(couleurs::accent::ardoise), {droits::comptabilite_view, droits::comptabilite_config},
         fabrique<ComptabilitePage>()},
        {Forme::serveur, QStringLiteral("Stock"), QColor(couleurs::accent::orange), {droits::stocks_view, droits::stocks_mouvements, droits::fournisseurs_view, droits::commandes_view, droits::livraisons_view},
         fabrique<StocksMenuPage>()},
        {Forme::scanner, QStringLiteral("Produits"), QColor(couleurs::accent::cyan), {droits::products_view, droits::products_create, droits::products_edit},
         fabrique<ProduitsPage>()},
        {Forme::ajoutSociete, QStringLiteral("Clients"), QColor(couleurs::accent::bleu), {droits::clients_view, droits::clients_create, droits::clients_edit},
         fabrique<ClientsPage>()},
        {Forme::supprimer, QStringLiteral("Dépenses"), QColor(couleurs::rouge), {droits::depenses_view, droits::depenses_create, droits::tresorerie_view},
         fabrique<TresorerieMenuPage>()},
        {Forme::horloge, QStringLiteral("Rapports"), QColor(couleurs::accent::violet), {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes},
         fabrique<RapportsMenuPage>()},
        {Forme::cadenas, QStringLiteral("Gestion"), QColor(couleurs::gris), {}, fabrique<GestionPage>()},
        {Forme::synchro, QStringLiteral("Synchro"), QColor(couleurs::marine), {},
         fabrique<SynchroPage>()},
    };
    return actions;
}

std::vector<ActionRapide> actionsVisibles(const QSet<QString> &droits)
{
    std::vector<ActionRapide> visibles;
    for (const ActionRapide &action : actionsRapides()) {
        if (action.page && autorise(action.codes, droits))
            visibles.push_back(action);
    }
    return visibles;
}
