#include "ui/accueil/actions_rapides.h"

#include "ui/caisse/caisse_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commerciaux/documents_page.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "ui/gestion/gestion_page.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/produits/produits_page.h"
#include "ui/synchro/synchro_page.h"
#include "src/theme/orvantis_theme.h"

namespace {

QStringList codes(std::initializer_list<const char *> liste)
{
    QStringList resultat;
    for (const char *code : liste)
        resultat << QString::fromLatin1(code);
    return resultat;
}

} // namespace

const std::vector<ActionRapide> &actionsRapides()
{
    using icones::Forme;
    static const std::vector<ActionRapide> actions = {
        {Forme::boutique, QStringLiteral("Vendre"), QColor(couleurs::vert), codes({"vente.create", "mobile.vente", "session.open"}),
         fabrique<CaissePage>()},
        {Forme::valider, QStringLiteral("Inventaire"), QColor(couleurs::accent::violet), codes({"inventaire.view"}), {}},
        {Forme::horloge, QStringLiteral("CA"), QColor(couleurs::accent::bleu), codes({"reports.view", "reports.ventes", "reports.ca_boutique"}), {}},
        {Forme::succes, QStringLiteral("Marge"), QColor(couleurs::accent::sarcelle), codes({"reports.view", "reports.ventes"}), {}},
        {Forme::devis, QStringLiteral("Devis"), QColor(couleurs::marine), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete},
         fabrique<DocumentsPage>(0)},
        {Forme::facture, QStringLiteral("Factures"), QColor(couleurs::accent::bleuRoi), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete},
         fabrique<DocumentsPage>(1)},
        {Forme::renvoyer, QStringLiteral("Rappels"), QColor(couleurs::rouge), {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit},
         fabrique<DocumentsPage>(2)},
        {Forme::boutique, QStringLiteral("Biens"), QColor(couleurs::accent::brun), codes({"immobilier.biens.view", "immobilier.biens.manage", "immobilier.locations.view", "immobilier.locations.manage"}), {}},
        {Forme::sablier, QStringLiteral("Projets"), QColor(couleurs::accent::indigo), codes({"projets.view", "projets.manage", "taches.view", "taches.manage"}), {}},
        {Forme::ajoutSociete, QStringLiteral("Équipe"), QColor(couleurs::accent::rose), codes({"rh.employes.view", "rh.employes.manage", "rh.conges.manage", "rh.presences.manage"}), {}},
        {Forme::telecharger, QStringLiteral("Paie"), QColor(couleurs::vert), codes({"rh.paie.manage", "rh.paie.valider", "rh.paie.parametrage", "rh.bulletins.manage"}), {}},
        {Forme::info, QStringLiteral("Compta"), QColor(couleurs::accent::ardoise), codes({"comptabilite.view", "comptabilite.config"}), {}},
        {Forme::serveur, QStringLiteral("Stock"), QColor(couleurs::accent::orange), codes({"stocks.view", "stocks.mouvements", "fournisseurs.view", "commandes.view", "livraisons.view"}), {}},
        {Forme::scanner, QStringLiteral("Produits"), QColor(couleurs::accent::cyan), {droits::products_view, droits::products_create, droits::products_edit},
         fabrique<ProduitsPage>()},
        {Forme::ajoutSociete, QStringLiteral("Clients"), QColor(couleurs::accent::bleu), {droits::clients_view, droits::clients_create, droits::clients_edit},
         fabrique<ClientsPage>()},
        {Forme::supprimer, QStringLiteral("Dépenses"), QColor(couleurs::rouge), codes({"depenses.view", "depenses.create", "tresorerie.view"}), {}},
        {Forme::horloge, QStringLiteral("Rapports"), QColor(couleurs::accent::violet), codes({"dashboard.view", "dashboard.stats", "reports.view", "reports.ventes"}), {}},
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
