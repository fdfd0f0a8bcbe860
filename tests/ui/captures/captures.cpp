// Renders each screen to a PNG of 1280×720 on Qt's offscreen platform, to see
// the screens side by side: captures <output folder>.

#include "gestion/droits.h"
#include "session/services_societe.h"
#include "ui/accueil/accueil_page.h"
#include "ui/commerciaux/document_detail_page.h"
#include "ui/commerciaux/document_form_page.h"
#include "ui/commerciaux/documents_page.h"
#include "commerciaux/documents_service.h"
#include "promotions/promotions_service.h"
#include "ui/listes/choisir_produit_page.h"
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "ui/session/bienvenue_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/confirmer.h"
#include "ui/session/choix_societe_dialogue.h"
#include "ui/session/connexion_page.h"
#include "ui/session/inscription_page.h"
#include "ui/session/verification_page.h"
#include "app/mise_a_jour_page.h"
#include "socle/widgets/navigateur.h"
#include "app/orvantis_mobile_app.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/widgets/orvantis_scanner.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "ui/compte/serveur_indicateur.h"
#include "ui/compte/serveur_page.h"
#include "ui/compte/changer_identifiant_page.h"
#include "ui/compte/changer_mot_de_passe_page.h"
#include "ui/compte/mon_compte_page.h"
#include "ui/compte/mot_de_passe_oublie_page.h"
#include "ui/compte/nouveau_ticket_page.h"
#include "ui/compte/support_page.h"
#include "ui/session/chargement_page.h"
#include "ui/session/erreur_base_page.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/ligne_menu.h"
#include "ui/commun/tour_suivant.h"
#include "app/premieres_pages.h"
#include "ui/selecteurs/selecteur_devise_affichage.h"
#include "ui/selecteurs/selecteur_langue.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"
// The company identity, the settings and the reference lists, as the trial company has them.
#include "sync/appliquer_referentiels.h"
#include "tests/serveur/donnees_demo.h"
#include "ui/parametres/parametres_page.h"
#include "ui/referentiels/devises_page.h"
#include "ui/referentiels/moyens_paiement_page.h"
#include "ui/promotions/promotion_form_page.h"
#include "ui/promotions/promotions_page.h"
#include "ui/referentiels/tva_page.h"
#include "ui/societe/societe_page.h"
// The till's basket chooser and last sales.
#include "ui/caisse/choix_prix_panier.h"
#include "ui/caisse/dernieres_ventes_page.h"
// The labels page and the label model editor.
#include "ui/etiquettes/etiquettes_page.h"
#include "ui/etiquettes/modele_etiquette_page.h"
// The loyalty pages and a client's loyalty block.
#include "ui/clients/client_form_page.h"
#include "ui/fidelite/fidelite_de.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/fidelite/paliers_fidelite.h"
#include "fidelite/fidelite_service.h"
#include <QTabBar>
// The cash journal's pages.
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/journees_vente_page.h"
// The closing corrections.
#include "ui/caisse/correction_cloture_session_page.h"
#include "ui/caisse/corrections_cloture_page.h"
#include "caisse/caisse_service.h"
#include "data/tables/caisse.h"
#include "data/tables/caisse_regularisations.h"
#include <QToolButton>
// The workstation page.
#include "tests/poste/lanceur_essai.h"
#include "ui/poste/poste_page.h"
#include "poste/tiroir_service.h"
// The payment of a till basket.
#include "ui/caisse/paiement_page.h"
#include "caisse/caisse_service.h"
// The ticket page of a sale.
#include "ui/caisse/ticket_page.h"
#include <QScrollArea>
#include <QScrollBar>
// The till page.
#include "ui/caisse/caisse_page.h"
#include "caisse/caisse_service.h"
#include "poste/tiroir_caisse.h"
#include <QSettings>
#include <QTemporaryDir>
// The direct sales and the form of a new one.
#include "ui/caisse/nouvelle_vente_directe_page.h"
#include "ui/caisse/ventes_directes_page.h"
// The audit journal.
#include "ui/audit/journal_audit_page.h"
#include "ui/commun/ligne_compte.h"
#include "stocks/stocks_service.h"
#include "ui/stocks/commande_form_page.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/fournisseur_form_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/stocks/stocks_de.h"
// The online budgets, projects and results.
#include "tests/serveur/budgets_essai.h"
#include "ui/avance_budgets/budget_detail_mobile_page.h"
#include "ui/avance_budgets/budgets_mobile_page.h"
#include "ui/avance_budgets/projets_decision_page.h"
#include "ui/avance_budgets/rendement_mobile_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include "ui/transferts/nouveau_transfert_page.h"
#include "ui/transferts/transfert_detail_page.h"
#include "ui/transferts/transferts_page.h"

#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
// Every page of the side menu, on the trial company with every right.
#include "gestion/catalogue_droits.h"
#include "socle/base/langue.h"
#include "sync/appliquer_changements.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/resto/resto_tables_page.h"
#include "data/tables/resto_tables.h"
#include "ui/commun/bouton_flottant.h"
#include "tests/serveur/notifications_essai.h"
#include "tests/serveur/reserve_essai.h"
#include "tests/serveur/transferts_essai.h"
// The trial server's management records, sales history and reports.
#include "tests/serveur/gestion_demo.h"
#include "tests/serveur/historique_demo.h"
#include "tests/serveur/rapports_demo.h"
#include "rapports/catalogue_rapports.h"
#include <ranges>

namespace {

// One screen: what it shows, on a session bench of its own.
struct Capture
{
    // Becomes the PNG's base name through capturer, which reads it with fromLatin1, so keep it to
    // plain ASCII. It must also differ from the other names: two captures of one name would write
    // to the same file.
    const char *nom;
    // Called by capturer on a new bench, before the window is shown. The widget has no size or
    // place yet, so whatever needs a laid-out page (a click, a scroll, a dialog) is posted with a
    // timer from inside and runs once the event loop turns.
    std::function<QWidget *(BancSession &banc)> page;
};

// Side menu and navigation frame: a ready session whose user holds these codes.
void pretAvecDroits(BancSession &banc, const QStringList &codes)
{
    // The bench must be ready first: the next line dereferences the controller's database.
    banc.pret();
    AppDatabase &db = *banc.controleur().db();
    for (const QString &code : codes)
        db.inserer(db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    // Gives the controller the time to get its synchro object, so that the frame is not built on a
    // session still starting up.
    BancSession::attendreQue([&banc] { return banc.controleur().synchro() != nullptr; });
}

// Every entry opens a blank page, the update is on offer and the groups are open.
QWidget *menuComplet(BancSession &banc)
{
    // These rights decide which entries the menu offers; they are stored before the frame is
    // built, since the frame gets nothing but the controller and the pages.
    pretAvecDroits(banc, {droits::vente_create, droits::tables_view,
                          droits::products_view, droits::reports_view,
                          droits::societe_edit});
    // The answer has to be registered before verifierMiseAJour asks for it, or the request would
    // meet no offered version and the menu would be drawn without the update.
    banc.repondre("GET", QStringLiteral("/mobile/version"),
                  ReponseEssai::json(200, {{"disponible", true}, {"version", "2.6.0"}}));
    attendre(banc.controleur().verifierMiseAJour());
    PagesMenu pages;
    // Stands in for the real pages. It also fills the entries whose page is empty, the ones
    // pagesDuMenu skips, so here an entry opens something whether or not it has a page in the
    // product.
    const auto vide = [](SessionController &) -> QWidget * { return new QWidget; };
    for (GroupeMenu &groupe : pages.groupes) {
        for (RubriqueMenu &rubrique : groupe.rubriques)
            rubrique.page = vide;
    }
    // This factory takes a second argument, a bool, so the one-argument lambda used for the other
    // pages does not fit it.
    pages.miseAJour = [](SessionController &, bool) -> QWidget * { return new QWidget; };
    pages.monCompte = vide;
    pages.support = vide;
    // The frame gets a factory for the home page, not a page, and that lambda holds the bench by
    // reference. This works because capturer declares the bench before the window: locals go in
    // reverse order, so the frame is destroyed first.
    auto *cadre = new CadreNavigation(banc.controleur(), [&banc] { return new AccueilPage(banc.controleur()); },
                                      std::move(pages));
    // After the frame's own deferred steps, the menu among them.
    tour_suivant::plusTard(cadre, [cadre] {
        // Opens at most the first two groups. mid(0, 2) stops at the end of the list, so a menu
        // with one header or none is no special case.
        for (LigneMenu *entete : cadre->findChildren<LigneMenu *>(QStringLiteral("enteteGroupe")).mid(0, 2))
            entete->setChecked(true);
    });
    return cadre;
}

// Shows the shared widgets side by side in their different states. It needs no session, which is
// why its entry in the table ignores the bench.
QWidget *controles()
{
    auto *page = new PageTitree(QStringLiteral("Contrôles"));
    auto *champ = new ChampTexte(QStringLiteral("Identifiant"));
    champ->champ()->setText(QStringLiteral("awa@boutique.ci"));
    auto *erreur = new ChampTexte(QStringLiteral("Code société"));
    // The error is set by hand, without any validation running, so the picture does not depend on
    // the rules of a form.
    erreur->definirErreur(QStringLiteral("Code société requis."));
    auto *motDePasse = new OrvantisPasswordField(QStringLiteral("Mot de passe"),
                                                 OrvantisPasswordField::ActionClavier::termine);
    motDePasse->champ()->setText(QStringLiteral("secret"));
    auto *occupe = new BoutonOccupe(QStringLiteral("Se connecter"));
    // The busy state is set after construction and left on. An idle button with the same text is
    // added just before this one, so that both states can be compared.
    occupe->definirOccupe(true);
    auto *texte = new QLabel(QStringLiteral("Texte d'aide en gris."));
    donnerRole(texte, Role::secondaire);
    auto *chip = new QLabel(QStringLiteral("FCFA"));
    donnerRole(chip, Role::chip);
    // The list spells out QWidget * because its elements are pointers to different classes, from
    // which no common type could be deduced. Its order is the order on the page, and adding a
    // widget to the layout hands it over to the page.
    for (QWidget *w : std::initializer_list<QWidget *>{
             champ, erreur, motDePasse, new BoutonOccupe(QStringLiteral("Se connecter")), occupe,
             new BoutonOccupe(QStringLiteral("Créer ma société"), Role::contour),
             new BoutonOccupe(QStringLiteral("Réinitialiser l'appareil"), Role::destructif),
             new BoutonOccupe(QStringLiteral("Mot de passe oublié ?"), Role::texte), texte})
        page->contenu()->addWidget(w);
    // Added apart from the others for its alignment: with AlignLeft a box layout gives the label
    // its own width, where without it the chip would be stretched across the page.
    page->contenu()->addWidget(chip, 0, Qt::AlignLeft);
    return page;
}

// A version offered by the server, known to the controller.
void offrirVersion(BancSession &banc)
{
    // Must stand before both calls below, since the controller asks the bench's server for it. The
    // notes hold three entries, so the page is drawn with a real list rather than a single line.
    banc.repondre("GET", QStringLiteral("/mobile/version"),
                  ReponseEssai::json(200, {{"disponible", true},
                                           {"version", "2.5.0"},
                                           {"notes", {"Tickets plus rapides", "Export des ventes", "Corrections"}},
                                           {"taille", 13107200},
                                           {"publie_le", "2026-03-20T12:00:00Z"}}));
    // The controller is started before it is asked about the version. Callers build their page
    // after both waits, when the offer is already known to the controller they pass on.
    attendre(banc.controleur().initialiser());
    attendre(banc.controleur().verifierMiseAJour());
}

// A company with three active currencies, the euro chosen for display.
QWidget *selecteurs(BancSession &banc)
{
    banc.pret();
    AppDatabase &db = *banc.controleur().db();
    // The ready bench already holds a company under the code SOC; its row is updated rather than a
    // second one inserted. The condition keeps the change to that row.
    db.mettreAJour(db.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("XOF")},
                   db.societesLocales().code().egal(QStringLiteral("SOC")));
    // Rates count units of the base currency for one unit of the row's own: XOF, the base, has
    // 1.0, and 10 euros at 655.957 are 6559.57 francs. The first entry names std::tuple so that
    // the element type can be deduced; the other two are converted to it, so they must keep the
    // same four fields in the same order.
    for (const auto &[code, symbole, decimales, taux] :
         {std::tuple{"XOF", "F CFA", 0, 1.0}, {"EUR", "€", 2, 655.957}, {"USD", "$", 2, 600.0}})
        db.inserer(db.devisesLocales(), DevisesLocalesCompanion{.codeIso = QString::fromUtf8(code),
                                                                .symbole = QString::fromUtf8(symbole),
                                                                .libelle = QString::fromUtf8(code),
                                                                .decimales = decimales,
                                                                .tauxConversion = taux,
                                                                .actif = true});
    // Written straight into the bench's device store before the selector below is built, so that
    // the choice is there when it looks for it. The value has to be the code of one of the
    // currencies inserted above.
    banc.appareil.store.valeurs[QStringLiteral("devise_affichage")] = QStringLiteral("EUR");
    auto *page = new PageTitree(QStringLiteral("Paramètres"));
    page->contenu()->addWidget(new SelecteurLangue(banc.appareil.secrets));
    page->contenu()->addWidget(new SelecteurDeviseAffichage(banc.controleur(), banc.appareil.secrets));
    return page;
}

// A ready session holding the trial company's identity, lists and settings.
SessionController &societeDemo(BancSession &banc)
{
    // First step of the chains of seeds below. Calls such as
    // avecPanier(avecProduits(societeDemo(banc))) run from the inside out, so the rows of an inner
    // seed are there when an outer one refers to them.
    banc.pret();
    AppDatabase &db = *banc.controleur().db();
    // The ready bench comes with a company row of its own. It is removed before the trial
    // company's lists are applied, so that the table does not end up with two companies.
    db.supprimerTout(db.societesLocales());
    appliquerReferentiels(db, donnees_demo::referentiels());
    // Returns the controller and not the bench, which is what the seeds take and give back. The
    // reference stays good as long as the bench lives, in capturer until the window is gone.
    return banc.controleur();
}

// Four products, two of them with a barcode, each with its purchase price.
SessionController &avecProduits(SessionController &session)
{
    AppDatabase &db = *session.db();
    // The two numbers are the sale price, then the purchase price, in minor units. The franc has
    // no decimals, so 3500 is simply 3500 francs and the rice leaves 3500 - 2900 = 600. Other
    // seeds refer to these rows by uuid, so renaming p-1 to p-4 means changing the baskets, orders
    // and promotions too.
    const std::tuple<const char *, const char *, const char *, qint64, qint64> produits[] = {
        {"p-1", "Riz parfumé 5 kg", "6001234567899", 3500, 2900},
        {"p-2", "Huile de palme 1 L", "6001234500012", 1200, 950},
        {"p-3", "Savon de Marseille", nullptr, 450, 300},
        {"p-4", "Sucre en morceaux 1 kg", "3017620422003", 900, 700}};
    // A null code becomes a missing value and not a string: fromUtf8 on a null pointer would give
    // a null QString, which is not the same as nullopt. The stock is in thousandths, so 12000 is
    // 12 units.
    for (const auto &[uuid, libelle, code, prix, achat] : produits)
        db.inserer(db.produitsLocaux(),
                   ProduitsLocauxCompanion::insert(
                       QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                       {.codebarre = code ? std::optional(QString::fromUtf8(code)) : std::nullopt,
                        .prixAchatMineur = achat, .prixVenteMineur = prix, .stockMilli = 12000}));
    return session;
}

// A quote, a paid invoice and an invoice half paid, which it gives too.
std::pair<SessionController &, QString> avecDocuments(SessionController &session)
{
    DocumentsService &documents = session.services()->documents;
    // Quantities are in thousandths and the rate in hundredths of a percent. The first line is 2 ×
    // 15000 = 30000 and carries no rate; the second is 4 × 5900 = 23600 at 18 %.
    const std::vector<LigneSaisie> lignes = {
        {.libelle = QStringLiteral("Pose de carrelage"), .quantiteMilli = 2000, .prixUnitaireMineur = 15000},
        {.libelle = QStringLiteral("Ciment 50 kg"), .quantiteMilli = 4000, .prixUnitaireMineur = 5900,
         .tvaCentiemes = 1800}};
    documents.creer(QStringLiteral("devis"), std::nullopt, QStringLiteral("Kone SARL"), {}, {}, {}, {}, std::nullopt,
                    lignes);
    // This invoice takes the second line alone, so its amount is that line's 23600. Its uuid is
    // kept because the payment below needs it.
    const QString payee = documents.creer(QStringLiteral("facture"), std::nullopt, QStringLiteral("Awa Traore"),
                                          QStringLiteral("0102030405"), {}, {}, {}, std::nullopt, {lignes[1]});
    // Equal to 4 × 5900, the one line of this invoice. Changing the quantity or the price above
    // without this amount would leave the invoice partly paid, or paid beyond its lines.
    documents.payer(payee, 23600);
    const QString facture = documents.creer(QStringLiteral("facture"), std::nullopt, QStringLiteral("Boutique Yao"),
                                            {}, {}, {}, {}, std::nullopt, lignes);
    // The two lines come to 30000 + 23600 = 53600, so 20000 covers only a part and the invoice
    // stays open for the reminders tab.
    documents.payer(facture, 20000);
    // The first member is a reference, so the session is not copied. Callers may bind the pair
    // with const auto [session, facture] and still pass the session where a non-const reference is
    // asked: that const does not reach through a reference member.
    return {session, facture};
}

// Three suppliers, one deactivated, and two orders of the first: a draft
// and a validated one, whose uuid it gives.
std::pair<SessionController &, QString> avecAchats(SessionController &session)
{
    AppDatabase &db = *session.db();
    // The rights come before the calls to the service, so that both the service and the page built
    // afterwards find them stored.
    for (QLatin1String code : {droits::fournisseurs_create, droits::fournisseurs_desactiver, droits::commandes_create,
                               droits::commandes_valider})
        db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    StocksService &stocks = stocksDe(session);
    // The uuid made by the service is kept, since both orders below are placed with this supplier.
    const QString sodeci = stocks.creerFournisseur({.nom = QStringLiteral("Sodeci Distribution"),
                                                    .commune = QStringLiteral("Cocody"),
                                                    .contact = QStringLiteral("07 08 09 10"),
                                                    .email = QStringLiteral("achats@sodeci.ci")});
    stocks.creerFournisseur({.nom = QStringLiteral("Afrilait"), .commune = QStringLiteral("Yopougon")});
    // The new supplier's uuid goes straight into the status change; nothing else needs it. The
    // other two keep the status the service gave them, so the list shows both kinds.
    stocks.definirStatutFournisseur(stocks.creerFournisseur({.nom = QStringLiteral("Bolloré Import")}), false);
    // Left as it is saved, so it stays a draft beside the validated one. The orders name p-1, p-2
    // and p-3, which is why callers run avecProduits before this seed.
    stocks.enregistrerCommande(QString(), sodeci, {{QStringLiteral("p-3"), 24}}, std::nullopt);
    const QString validee = stocks.enregistrerCommande(
        QStringLiteral("Livrer avant samedi"), sodeci, {{QStringLiteral("p-1"), 10}, {QStringLiteral("p-2"), 6}},
        std::nullopt);
    // An order is saved first and validated by its uuid in a second step; this is the one the
    // caller opens.
    stocks.validerCommande(validee);
    return {session, validee};
}

// A proportional programme with five tiers, one of them waiting for the
// server, and a client who earned points and rewards, whose uuid it gives.
std::pair<SessionController &, QString> avecFidelite(SessionController &session)
{
    AppDatabase &db = *session.db();
    // An upsert and not a plain insert: societeComplete stores the rights of the whole catalogue
    // before it calls this seed, so a code may already have its row.
    for (QLatin1String code : {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_create,
                               droits::fidelite_paliers_edit, droits::fidelite_paliers_delete})
        db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    // The settings sit in one row with a fixed key. In proportional mode the amount for one point
    // is in minor units, so 1000 means one point for 1000 francs.
    db.inserer(db.parametresFideliteLocaux(),
               ParametresFideliteLocauxCompanion::insert(
                   QStringLiteral("reglages"),
                   {.actif = true, .modeGain = QStringLiteral("proportionnel"), .montantParPointMineur = 1000}));
    // What valeur means depends on the type. For a percentage it is in hundredths, so 500 is 5 %;
    // for a fixed reduction it is an amount in minor units, 2500 francs; a raffle or a free
    // product has none, hence the optional. These four are written to the table as rows the server
    // already knows.
    const std::tuple<const char *, const char *, qint64, const char *, std::optional<qint64>, const char *> paliers[] = {
        {"pal-1", "Bienvenue", 50, "reduction_pourcentage", 500, "ac"},
        {"pal-2", "Bon d'achat", 200, "reduction_fixe", 2500, "ac"},
        {"pal-3", "Tirage du mois", 350, "tombola", std::nullopt, "de"},
        {"pal-4", "Riz offert", 500, "produit_offert", std::nullopt, "ac"}};
    for (const auto &[uuid, libelle, seuil, type, valeur, statut] : paliers)
        db.inserer(db.paliersFideliteLocaux(),
                   PaliersFideliteLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), seuil,
                                                          QString::fromUtf8(type),
                                                          {.valeur = valeur, .statut = QString::fromUtf8(statut)}));
    // Goes through the service instead of the table, which makes it a change of this workstation
    // still to be sent, unlike the four rows above. 1250 is 12.5 %, a rate with a decimal to show.
    fideliteDe(session).creerPalier({.libelle = QStringLiteral("Client or"), .seuilPoints = 1000,
                                     .typeRecompense = QStringLiteral("reduction_pourcentage"), .valeur = 1250});
    // The balance of 240 has to agree with the movements below, 0 + 260 - 20. It lies above the
    // thresholds of the two tiers the client was rewarded for, 50 and 200, and below the next one,
    // 350. avecPanier and avecChoixPanier insert a client of this same uuid, so use one of these
    // seeds on a session, not two.
    db.inserer(db.clientsLocaux(),
               ClientsLocauxCompanion::insert(QStringLiteral("cli-1"), QStringLiteral("Awa Traore"),
                                              {.telephone = QStringLiteral("0102030405"),
                                               .codeClient = QStringLiteral("AWA-0042"), .pointsFidelite = 240}));
    // No status is given, so this reward keeps the default one; the next is marked as used. Both
    // name a tier inserted above, pal-2 and pal-1.
    db.inserer(db.clientRecompensesLocales(),
               ClientRecompensesLocalesCompanion::insert(QStringLiteral("rec-1"), QStringLiteral("cli-1"),
                                                         QStringLiteral("pal-2"),
                                                         {.dateObtention = QStringLiteral("2026-03-20")}));
    db.inserer(db.clientRecompensesLocales(),
               ClientRecompensesLocalesCompanion::insert(QStringLiteral("rec-2"), QStringLiteral("cli-1"),
                                                         QStringLiteral("pal-1"),
                                                         {.statut = QStringLiteral("utilisee"),
                                                          .dateObtention = QStringLiteral("2026-02-11")}));
    // The three numbers are the change, the balance before and the balance after: +260 takes the
    // client from 0 to 260.
    db.inserer(db.mouvementsPointsLocaux(),
               MouvementsPointsLocauxCompanion::insert(QStringLiteral("mvt-1"), QStringLiteral("cli-1"), 260, 0, 260,
                                                       QStringLiteral("gain"), {.creeLe = QStringLiteral("2026-03-01")}));
    // Starts where the first movement ended: 260 - 20 = 240, which is also the balance stored on
    // the client. A change to one of these figures has to be carried to the others.
    db.inserer(db.mouvementsPointsLocaux(),
               MouvementsPointsLocauxCompanion::insert(QStringLiteral("mvt-2"), QStringLiteral("cli-1"), -20, 260,
                                                       240, QStringLiteral("annulation"),
                                                       {.creeLe = QStringLiteral("2026-03-05")}));
    return {session, QStringLiteral("cli-1")};
}

// The trial company's store with its till session open, three products in
// the basket and a client who may buy on credit.
SessionController &avecPanier(SessionController &session)
{
    AppDatabase &db = *session.db();
    db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::vente_create));
    db.inserer(db.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-plt"),
                                                                    QStringLiteral("Magasin Plateau"),
                                                                    {.code = QStringLiteral("PLT")}));
    const QDateTime ouverture(QDate(2026, 3, 29), QTime(8, 0));
    // Written as a row rather than through ouvrirSession, which lets the seed fix the uuid and the
    // opening time. The store code must be that of the store inserted above.
    db.inserer(db.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QStringLiteral("s-1"),
                                                                .magasinCode = QStringLiteral("PLT"),
                                                                .deviseCode = QStringLiteral("XOF"),
                                                                .fondInitialMineur = 20000,
                                                                .statut = QStringLiteral("ouverte"),
                                                                .ouverteLe = ouverture}));
    db.inserer(db.clientsLocaux(), ClientsLocauxCompanion::insert(QStringLiteral("cli-1"), QStringLiteral("Awa Traore"),
                                                                  {.codeClient = QStringLiteral("AWA-0042")}));
    // The product p-2 comes twice, so the basket holds two of it: 3500 + 2 × 1200 + 900 = 6800 at
    // the list prices. The products must already be there, so avecProduits runs before this seed.
    for (const char *produit : {"p-1", "p-2", "p-2", "p-4"})
        session.services()->caisse.ajouterAuPanier(QString::fromUtf8(produit));
    return session;
}

// The payment of that basket, its summary in view: part by mobile money, the
// rest in cash with change to give.
QWidget *pagePaiement(BancSession &banc)
{
    auto *page = new PaiementPage(avecPanier(avecProduits(societeDemo(banc))));
    // Once the page has read the basket.
    QTimer::singleShot(60, page, [page] {
        // Types an amount into the payment card of this rank. The cards share one object name and
        // are told apart by their order alone; a rank beyond the last card is skipped, so a
        // shorter list of payment means leaves the amount out instead of reading past the end.
        const auto saisir = [page](int carte, const QString &texte) {
            const auto cartes = page->findChildren<QWidget *>(QStringLiteral("moyen"));
            if (carte < cartes.size())
                cartes[carte]->findChild<ChampTexte *>(QStringLiteral("montant"))->champ()->setText(texte);
        };
        // With the basket at 6800, 3000 by mobile money leaves 3800 to pay. The 5000 typed in the
        // cash card on the next line then gives 1200 in change.
        saisir(1, QStringLiteral("3000"));
        saisir(0, QStringLiteral("5000"));
        // Down to the summary and the button, once laid out.
        QTimer::singleShot(30, page, [page] {
            // The amounts typed above change the height of the page, so the bar's maximum is read
            // in a second timer. The two delays add up to 60 + 30 = 90 ms, which has to stay under
            // the 150 ms ecrire waits before it takes the picture.
            QScrollBar *barre = page->findChild<QScrollArea *>()->verticalScrollBar();
            barre->setValue(barre->maximum());
        });
    });
    return page;
}

// The loyalty page on the tab given.
QWidget *pageFidelite(BancSession &banc, int onglet)
{
    // The seed also gives the client's uuid, which this page has no use for, so just the session
    // is taken from the pair.
    auto *page = new FidelitePage(avecFidelite(societeDemo(banc)).first);
    page->onglets()->setCurrentIndex(onglet);
    return page;
}

// The trial company's till: its store, the cashier's rights and the drawer;
// with a session open, a basket of two lines, one with a discount.
SessionController &avecCaisse(SessionController &session, bool ouverte)
{
    AppDatabase &db = *session.db();
    for (QLatin1String code : {droits::vente_create, droits::ventes_remise, droits::ventes_attente,
                               droits::ventes_reprendre})
        db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    db.inserer(db.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Boutique Demo"),
                                                                    {.code = QStringLiteral("MAG-1")}));
    // The call gives a reference to a replaceable function, and what is put there serves the whole
    // program, not this bench alone. The replacement answers at once with a fixed message, so the
    // till page can ask for the drawer without any device.
    ouvrirTiroirCaisse() = []() -> QCoro::Task<QString> { co_return QStringLiteral("Tiroir-caisse ouvert."); };
    // The closed till stops here, with its store, rights and drawer but no session. The basket
    // needs p-1 and p-2, so a caller passing true has to run avecProduits first; the capture of
    // the closed till does without it.
    if (!ouverte)
        return session;
    // The session has to be open before the basket is filled. Going through the service, unlike
    // avecPanier, leaves it to choose the uuid and the time; 5000 is the cash put in at opening.
    session.services()->caisse.ouvrirSession(5000);
    for (const char *produit : {"p-1", "p-2", "p-2"})
        session.services()->caisse.ajouterAuPanier(QString::fromUtf8(produit));
    // The basket is read back because the discount is given to a line by its uuid, which the
    // service made when the product was added. The local copy also keeps the line at hand while
    // the basket itself is changed.
    const std::vector<LignePanier> lignes = session.services()->caisse.panier();
    session.services()->caisse.appliquerRemiseLigne(lignes.front().uuid(), 500);
    return session;
}

// Three closed sessions, the first corrected once; the requests of the
// trial server wait for a decision, the user may take it.
SessionController &avecSessionsCorrigees(BancSession &banc, SessionController &session)
{
    AppDatabase &db = *session.db();
    for (QLatin1String code : {droits::caisse_regularisation_view, droits::caisse_regularisation_demander,
                               droits::caisse_regularisation_approuver})
        db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    // After the day come the declared amount and the gap, which is declared minus expected: 152000
    // with 2000 over means 150000 expected, and 98500 with 1500 short means 100000. The three rows
    // show a surplus, a shortage and an exact count.
    const std::tuple<const char *, int, qint64, qint64> sessions[] = {
        {"s-1", 28, 152000, 2000}, {"s-2", 27, 98500, -1500}, {"s-3", 26, 120000, 0}};
    for (const auto &[uuid, jour, declare, ecart] : sessions) {
        // Closing is fixed at 19:30 and opening is taken from it, ten hours earlier, at 09:30, so
        // a session stays within one day.
        const QDateTime fermeeLe(QDate(2026, 3, jour), QTime(19, 30));
        db.inserer(db.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QString::fromUtf8(uuid),
                                                                    .magasinCode = QStringLiteral("PLT"),
                                                                    .deviseCode = QStringLiteral("XOF"),
                                                                    .fondInitialMineur = 20000,
                                                                    .statut = QStringLiteral("fermee"),
                                                                    .ouverteLe = fermeeLe.addSecs(-10 * 3600),
                                                                    .fermeeLe = fermeeLe,
                                                                    .declareMineur = declare,
                                                                    .ecartMineur = ecart}));
    }
    // Adds one step to the history of a correction, always on session s-1. The fields that differ
    // from step to step come in a companion taken by value and moved into the row.
    const auto etape = [&db](const char *uuid, const char *regularisation, const char *action,
                             RegularisationsHistoriqueLocalesCompanion autres) {
        db.inserer(db.regularisationsHistoriqueLocales(),
                   RegularisationsHistoriqueLocalesCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("s-1"),
                                                                     QString::fromUtf8(regularisation),
                                                                     QString::fromUtf8(action), std::move(autres)));
    };
    // The correction lowers the declared amount from 152000 to 150000 and so the gap from 2000 to
    // 0; the expected 150000 does not change. The amounts before must repeat those of s-1 in the
    // table above.
    etape("h-1", "r-1", "demande",
          {.montantAvantMineur = 152000, .montantApresMineur = 150000, .ecartAvantMineur = 2000,
           .ecartApresMineur = 0, .motif = QStringLiteral("Billet de 2 000 compté deux fois"),
           .auteur = QStringLiteral("Awa Kone"), .origine = QStringLiteral("caisse"),
           .appareil = QStringLiteral("Caisse 1"), .creeLe = QStringLiteral("2026-03-28T20:05:00")});
    // Shares the id r-1 with the request, which is what joins the two steps into one correction.
    // The amounts are repeated because a step carries its own before and after.
    etape("h-2", "r-1", "approbation",
          {.montantAvantMineur = 152000, .montantApresMineur = 150000, .ecartAvantMineur = 2000,
           .ecartApresMineur = 0, .auteur = QStringLiteral("Gérant"), .origine = QStringLiteral("gestion"),
           .creeLe = QStringLiteral("2026-03-28T21:40:00")});
    // Online answer for the list of requests, registered on the bench while the rows above go to
    // the local database. That is why this seed takes both the bench and the session; the page is
    // built after it returns.
    banc.repondre("GET", QStringLiteral("/regularisations-cloture"),
                  ReponseEssai::json(200, {{"regularisations", donnees_demo::regularisations()}}));
    return session;
}

// The same, the first session's correction asked again on this workstation.
SessionController &avecCorrections(BancSession &banc)
{
    SessionController &session = avecSessionsCorrigees(banc, societeDemo(banc));
    // Asked through the service, so it is a request of this workstation beside those the server
    // lists. The session expected 150000, so a declared amount of 151000 would leave a gap of
    // 1000, the coin the reason speaks of.
    session.services()->caisse.demanderCorrectionCloture(151000, QStringLiteral("Pièce de 1 000 retrouvée au coffre"),
                                                QStringLiteral("s-1"));
    return session;
}

// The closing corrections on the tab given.
QWidget *pageCorrections(BancSession &banc, int onglet)
{
    // The tab is chosen right after construction, before the window is shown, so the picture is
    // taken on that tab. Index 1 is the list to approve, on which the refusal capture clicks.
    auto *page = new CorrectionsCloturePage(avecCorrections(banc));
    page->onglets()->setCurrentIndex(onglet);
    return page;
}

// Four promotions as the pull stores them, and one saved here and waiting
// for the server; the user may switch and delete them.
SessionController &avecPromotions(SessionController &session)
{
    AppDatabase &db = *session.db();
    for (QLatin1String code : {droits::promotions_view, droits::promotions_edit, droits::promotions_delete})
        db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
    const auto &table = db.promotionsLocales();
    // The rows differ on purpose in what the list has to draw: dates or none, a number or none, a
    // status given or left at its default. This one has both dates and the default status.
    db.inserer(table, PromotionsLocalesCompanion::insert(
                          QStringLiteral("pr-1"), QStringLiteral("Trois savons pour 1 200"),
                          QStringLiteral("quantite_prix_fixe"),
                          {.numero = QStringLiteral("PRM-0003"), .dateDebut = QStringLiteral("2026-03-01"),
                           .dateFin = QStringLiteral("2026-04-30")}));
    // A permanent promotion carries no dates, so the list has to draw it without a period. Its
    // status is given, as the default would show it as running.
    db.inserer(table, PromotionsLocalesCompanion::insert(QStringLiteral("pr-2"), QStringLiteral("10 % des 20 000"),
                                                         QStringLiteral("seuil_montant_reduction"),
                                                         {.numero = QStringLiteral("PRM-0002"),
                                                          .estPermanente = true,
                                                          .statut = QStringLiteral("inactif")}));
    db.inserer(table, PromotionsLocalesCompanion::insert(QStringLiteral("pr-3"), QStringLiteral("Fêtes de fin d'année"),
                                                         QStringLiteral("achat_x_offert_y"),
                                                         {.numero = QStringLiteral("PRM-0001"),
                                                          .dateDebut = QStringLiteral("2025-12-15"),
                                                          .dateFin = QStringLiteral("2025-12-31"),
                                                          .statut = QStringLiteral("expire")}));
    // Has no number, unlike the three rows before it, and a start date without an end.
    db.inserer(table, PromotionsLocalesCompanion::insert(QStringLiteral("pr-4"), QStringLiteral("Duo petit-déjeuner"),
                                                         QStringLiteral("combinaison_articles"),
                                                         {.dateDebut = QStringLiteral("2026-04-01")}));
    // The row must exist before it is switched. The change goes through the service and not the
    // table, so it is recorded as one made here and still to be sent.
    session.services()->promotions.changerStatut(QStringLiteral("pr-4"), false);
    return session;
}

// Two days of two stores as the pull brought them, one session corrected
// after its closing, and today's session opened here with a sale not sent yet.
SessionController &avecJourneesDeCaisse(BancSession &banc)
{
    SessionController &session = societeDemo(banc);
    AppDatabase &db = *session.db();
    db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::reports_ventes));
    // Marks that a pull normally leaves behind: the list of the tables it brought and, in the loop
    // below, a mark for each history read to its end. The journal pages are given them with the
    // rows, so that these count as a complete history. The two lists of tables must stay the same.
    db.ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral(R"(["sessions_caisse","ventes","vente_paiements"])"));
    for (const char *table : {"sessions_caisse", "ventes", "vente_paiements"})
        db.ecrireEtat(QStringLiteral("historique.") + QString::fromUtf8(table), QStringLiteral("ok"));
    db.ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-29T09:05:00.000"));
    // Days are taken from the bench's clock, while the sale numbers and a few stamps below carry
    // theirs as plain text. Moving that clock means changing those texts too.
    const QDate aujourdhui = banc.maintenant.date();
    const auto le = [](const QDate &jour, int heure, int minute) { return QDateTime(jour, QTime(heure, minute)); };
    // The gap is worked out here and not passed in, so it cannot disagree with the two amounts:
    // 64500 declared for 66500 expected gives -2000.
    const auto sessionFermee = [&](const char *uuid, const QDateTime &ouverte, const char *magasin,
                                   const char *caissier, qint64 fond, qint64 declare, qint64 attendu,
                                   const QDateTime &fermee) {
        db.inserer(db.sessionsSocieteLocales(),
                   SessionsSocieteLocalesCompanion::insert(
                       QString::fromUtf8(uuid), ouverte,
                       {.magasinCode = QString::fromUtf8(magasin), .caissierNom = QString::fromUtf8(caissier),
                        .fondInitialMineur = fond, .statut = QStringLiteral("fermee"), .fermeeLe = fermee,
                        .declareMineur = declare, .attenduMineur = attendu, .ecartMineur = declare - attendu}));
    };
    // Writes a sale and its payments together, the total being the sum of the payments: 18000 by
    // card and 7000 in cash make a sale of 25000. An empty list would give a sale of 0 without
    // payment rows.
    const auto vente = [&](const char *uuid, const char *numero, const char *sessionUuid, const QDateTime &quand,
                           std::vector<std::pair<const char *, qint64>> paiements) {
        qint64 total = 0;
        int rang = 0;
        for (const auto &[moyen, montant] : paiements) {
            total += montant;
            // The rank is raised before it is used, so the payments of v-12 get the uuids v-12-1
            // and v-12-2. Without it two payments of one sale would share a uuid.
            db.inserer(db.ventePaiementsSocieteLocaux(),
                       VentePaiementsSocieteLocauxCompanion::insert(
                           QString::fromUtf8(uuid) + QStringLiteral("-%1").arg(++rang), QString::fromUtf8(uuid),
                           QString::fromUtf8(moyen), montant));
        }
        db.inserer(db.ventesSocieteLocales(),
                   VentesSocieteLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(numero), total,
                                                         quand, {.sessionUuid = QString::fromUtf8(sessionUuid)}));
    };
    const QDate hier = aujourdhui.addDays(-1);
    // Expected is the opening cash plus the cash sales of the session: 20000 + 12500 + 7000 +
    // 27000 = 66500. Card and mobile payments stay out of it. With 64500 declared the till is 2000
    // short, so a change to a cash payment below has to be carried to this line.
    sessionFermee("s-hier-1", le(hier, 7, 30), "MAG-1", "Awa Kone", 20000, 64500, 66500, le(hier, 13, 0));
    vente("v-11", "MAG1-AB12-260328-0001", "s-hier-1", le(hier, 8, 12), {{"especes", 12500}});
    vente("v-12", "MAG1-AB12-260328-0002", "s-hier-1", le(hier, 9, 40), {{"carte", 18000}, {"especes", 7000}});
    vente("v-13", "MAG1-AB12-260328-0003", "s-hier-1", le(hier, 11, 5), {{"especes", 27000}, {"mobile", 4000}});
    // Raises the declared amount of the first session from 64500 to 66500, its expected amount, so
    // the gap falls from -2000 to 0. The session row above keeps the amount declared at closing.
    db.inserer(db.regularisationsHistoriqueLocales(),
               RegularisationsHistoriqueLocalesCompanion::insert(
                   QStringLiteral("h-1"), QStringLiteral("s-hier-1"), QStringLiteral("r-1"),
                   QStringLiteral("approbation"),
                   {.montantApresMineur = 66500, .creeLe = QStringLiteral("2026-03-28T18:00:00Z")}));
    // Second session of the same store, opened a quarter of an hour after the first one closed.
    // Expected is 15000 + 25500 = 40500, so 41000 declared leaves 500 over.
    sessionFermee("s-hier-2", le(hier, 13, 15), "MAG-1", "Yao Kouassi", 15000, 41000, 40500, le(hier, 19, 30));
    vente("v-14", "MAG1-CD34-260328-0001", "s-hier-2", le(hier, 15, 20), {{"especes", 25500}});
    // A session of the other store without a single sale: the amount expected is the opening cash,
    // 10000, and the gap is zero.
    sessionFermee("s-hier-3", le(hier, 8, 0), "MAG-2", "Fatou Diallo", 10000, 10000, 10000, le(hier, 18, 0));
    // Goes to the table of this workstation's own sessions, not to the company's as the three
    // above. The journal has to bring the two sources together.
    db.inserer(db.sessionsCaisseLocales(), SessionCaisseLocale({.uuid = QStringLiteral("s-ici"),
                                                                .magasinCode = QStringLiteral("MAG-1"),
                                                                .deviseCode = QStringLiteral("XOF"),
                                                                .fondInitialMineur = 20000,
                                                                .statut = QStringLiteral("ouverte"),
                                                                .ouverteLe = le(aujourdhui, 7, 45)}));
    // Also in the workstation's own table, and tied to the session above by its uuid. The total of
    // 8500 equals the amount before tax, as there is no tax, and the one payment below.
    db.inserer(db.ventesLocales(), VenteLocale({.uuid = QStringLiteral("v-ici"),
                                                .numero = QStringLiteral("MAG1-AB12-260329-0001"),
                                                .sessionUuid = QStringLiteral("s-ici"),
                                                .magasinCode = QStringLiteral("MAG-1"),
                                                .deviseCode = QStringLiteral("XOF"),
                                                .tauxDevise = 1.0,
                                                .totalMineur = 8500,
                                                .montantHtMineur = 8500,
                                                .montantTvaMineur = 0,
                                                .monnaieRendueMineur = 1500,
                                                .remiseMineur = 0,
                                                .statut = QStringLiteral("valide"),
                                                .venduLe = le(aujourdhui, 8, 30),
                                                .opUuid = QStringLiteral("op-ici")}));
    db.inserer(db.ventePaiementsLocaux(), VentePaiementLocal({.uuid = QStringLiteral("p-ici"),
                                                              .venteUuid = QStringLiteral("v-ici"),
                                                              .moyenCode = QStringLiteral("especes"),
                                                              .montantMineur = 8500}));
    return session;
}

// A basket of two articles at 12.5 % off, open for changes.
std::pair<SessionController &, QString> avecCombinaison(SessionController &session)
{
    AppDatabase &db = *session.db();
    db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::promotions_create));
    // The reduction is in hundredths of a percent, so 1250 is 12.5 %: on two bags of rice, 2 ×
    // 3500 = 7000, it takes off 875. The maximum is an amount in minor units instead. The products
    // are those of avecProduits, which has to run first.
    const QString uuid = session.services()->promotions.creer(
        {.titre = QStringLiteral("Riz et huile ensemble"),
         .typePromotion = QStringLiteral("combinaison_articles"),
         .description = QStringLiteral("Le panier de la semaine"),
         .estPermanente = true,
         .jourSemaine = QStringLiteral("6"),
         .valeurReduction = 1250,
         .valeurMaxMineur = 2000,
         .produits = {{.produitUuid = QStringLiteral("p-1"), .quantiteRequise = 2,
                       .typeProduit = QStringLiteral("combinaison")},
                      {.produitUuid = QStringLiteral("p-2"), .typeProduit = QStringLiteral("combinaison")}}});
    // The page gets this uuid and so opens the form on a saved promotion rather than an empty one.
    return {session, uuid};
}

// Two sales contexts, one of them chosen, and a client chosen for the basket,
// under price rules that use both.
SessionController &avecChoixPanier(SessionController &session)
{
    AppDatabase &db = *session.db();
    // Price rules are switched on in the settings, which hold text: the value is the string true,
    // not a boolean.
    db.inserer(db.parametresLocaux(),
               ParametresLocauxCompanion::insert(QStringLiteral("prix_regles_actif"), QStringLiteral("true")));
    // The first pair names its type so that the list can be deduced. The first uuid is the one
    // stored below as the context chosen.
    for (const auto &[uuid, libelle] : {std::pair("ctx-1", "Sur place"), std::pair("ctx-2", "Emporter")})
        db.inserer(db.contextesVenteLocaux(),
                   ContextesVenteLocauxCompanion{.uuid = QString::fromUtf8(uuid), .libelle = QString::fromUtf8(libelle),
                                                 .actif = true});
    const std::pair<const char *, const char *> clients[] = {{"cli-1", "Awa Traore"}, {"cli-2", "Bamba Kone"},
                                                             {"cli-3", "Kouassi Jean"}, {"cli-4", "Yao Adjoua"}};
    for (const auto &[uuid, nom] : clients)
        db.inserer(db.clientsLocaux(), ClientsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                                      {.telephone = QStringLiteral("0102030405")}));
    // The basket's choices are kept in the state as uuids alone. Both must belong to rows inserted
    // above, or the chips would have no name to show.
    db.ecrireEtat(QStringLiteral("panier_contexte_uuid"), QStringLiteral("ctx-1"));
    db.ecrireEtat(QStringLiteral("panier_client_uuid"), QStringLiteral("cli-1"));
    return session;
}

// Four sales of the day on this workstation, the second one cancelled.
SessionController &avecDernieresVentes(SessionController &session)
{
    AppDatabase &db = *session.db();
    // Taken from the machine's clock, where most other seeds fix their dates, because these have
    // to be sales of today.
    const QDateTime matin(QDate::currentDate(), QTime(8, 30));
    // The first number is the minutes after 08:30: the four sales fall at 08:30, 09:17, 10:05 and
    // 11:30. The cancelled one stands between valid ones, so its look can be compared with theirs.
    const std::tuple<int, qint64, const char *> ventes[] = {
        {0, 12500, "valide"}, {47, 3500, "annulee"}, {95, 27800, "valide"}, {180, 6400, "valide"}};
    // The index is needed for the uuids and numbers, which start at 1. The bound is written by
    // hand and has to follow the table above when a sale is added or removed.
    for (int i = 0; i < 4; ++i) {
        const auto &[minutes, total, statut] = ventes[i];
        const QString uuid = QStringLiteral("v-%1").arg(i + 1);
        // The last part of the number is padded to four digits, so the second sale ends in 0002;
        // the part before it is the day as yyMMdd.
        db.inserer(db.ventesLocales(),
                   VentesLocalesCompanion{.uuid = uuid,
                                          .numero = QStringLiteral("MAG-1-AB12-%1-%2")
                                                        .arg(matin.toString(QStringLiteral("yyMMdd")))
                                                        .arg(i + 1, 4, 10, QLatin1Char('0')),
                                          .sessionUuid = QStringLiteral("s-1"),
                                          .magasinCode = QStringLiteral("MAG-1"),
                                          .deviseCode = QStringLiteral("XOF"),
                                          .totalMineur = total,
                                          .montantHtMineur = total,
                                          .montantTvaMineur = 0,
                                          .statut = QString::fromUtf8(statut),
                                          .venduLe = matin.addSecs(minutes * 60),
                                          .opUuid = QStringLiteral("op-") + uuid});
    }
    return session;
}

// A store and the right to record direct sales.
SessionController &pretAuxVentesDirectes(SessionController &session)
{
    AppDatabase &db = *session.db();
    db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::ventedirecte_create));
    // The code is what the direct sales below refer to. avecCaisse and avecVente insert a store of
    // this same uuid, so do not put them on one session with this seed.
    db.inserer(db.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Plateau"),
                                                                    {.code = QStringLiteral("PLT")}));
    return session;
}

// Two direct sales made here and waiting for the server, one of them
// cancelled, and three of the company's.
SessionController &avecVentesDirectes(SessionController &session)
{
    AppDatabase &db = *session.db();
    // Reference day of both lists, whose second field is an offset in days from it: +2 and +1 for
    // the sales made here, 0, -1 and -2 for the company's. The five sales thus fall on five days
    // in a row, those made here being the most recent.
    const QDateTime matin(QDate(2026, 3, 27), QTime(9, 15));
    const std::tuple<const char *, int, qint64, const char *> locales[] = {
        {"PLT-AB12-260329-0004", 2, 8200, "valide"}, {"PLT-AB12-260328-0002", 1, 1500, "annulee"}};
    // The number serves as uuid too, so it must be unique across the list. The word direct in
    // place of a session uuid sets these apart from the sales of a till session.
    for (const auto &[numero, jours, total, statut] : locales)
        db.inserer(db.ventesLocales(),
                   VentesLocalesCompanion{.uuid = QString::fromUtf8(numero),
                                          .numero = QString::fromUtf8(numero),
                                          .sessionUuid = QStringLiteral("direct"),
                                          .magasinCode = QStringLiteral("PLT"),
                                          .deviseCode = QStringLiteral("XOF"),
                                          .totalMineur = total,
                                          .montantHtMineur = total,
                                          .montantTvaMineur = 0,
                                          .statut = QString::fromUtf8(statut),
                                          .venduLe = matin.addDays(jours),
                                          .opUuid = QStringLiteral("op-") + QString::fromUtf8(numero)});
    const std::tuple<const char *, int, qint64, const char *> societe[] = {
        {"PLT-CD34-260327-0011", 0, 23500, "valide"},
        {"PLT-AB12-260326-0001", -1, 4800, "valide"},
        {"PLT-CD34-260325-0007", -2, 12000, "annulee"}};
    // In the company's table a direct sale is told by the type of till, directe, and not by the
    // session as in the table above.
    for (const auto &[numero, jours, total, statut] : societe)
        db.inserer(db.ventesSocieteLocales(),
                   VentesSocieteLocalesCompanion::insert(QString::fromUtf8(numero), QString::fromUtf8(numero), total,
                                                         matin.addDays(jours),
                                                         {.statut = QString::fromUtf8(statut),
                                                          .typeCaisse = QStringLiteral("directe")}));
    return session;
}

// The rice taken twice, the oil once, and a search under way.
QWidget *nouvelleVenteDirecte(BancSession &banc)
{
    auto *page = new NouvelleVenteDirectePage(pretAuxVentesDirectes(avecProduits(societeDemo(banc))));
    // A delay of zero runs this at the first turn of the event loop, once the page is in the
    // window. The page is the timer's context, so nothing runs if it has been destroyed by then.
    QTimer::singleShot(0, page, [page] {
        auto *recherche = page->findChild<QLineEdit *>(QStringLiteral("vd-recherche"));
        // Picks a product as a user would: types in the search, then clicks the first result. The
        // result is looked for right after the text is set, so it relies on the list being rebuilt
        // within setText. Without a result nothing is added.
        const auto choisir = [&](const QString &texte) {
            recherche->setText(texte);
            if (auto *resultat = page->findChild<LigneCompte *>(QStringLiteral("resultat")))
                resultat->click();
        };
        choisir(QStringLiteral("Riz"));
        // The same product a second time, so that the form shows a quantity of two on a line.
        choisir(QStringLiteral("Riz"));
        choisir(QStringLiteral("Huile"));
        // Left typed without a click, so the picture keeps the open results. Among the four
        // products the letter s occurs in the soap and the sugar, not in the two already taken.
        recherche->setText(QStringLiteral("s"));
    });
    return page;
}

// A sale of the till certified for e-invoicing, its operation still
// waiting; the user may cancel it. It gives the sale's uuid.
std::pair<SessionController &, QString> avecVente(SessionController &session)
{
    AppDatabase &db = *session.db();
    db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::ventes_annuler));
    db.inserer(db.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-1"), QStringLiteral("Plateau"),
                                                                    {.code = QStringLiteral("PLT"),
                                                                     .telephone = QStringLiteral("0102030405")}));
    // The amounts hold together and have to be changed together. The lines below add up to 7000 +
    // 3600 + 850 + 0 = 11450, less the discount of 500 gives 10950; before tax and tax give the
    // same, 9280 + 1670; and 12000 in cash less 1050 in change does too.
    db.inserer(db.ventesLocales(), VenteLocale({.uuid = QStringLiteral("v-1"),
                                                .numero = QStringLiteral("PLT-AB12-260329-0007"),
                                                .sessionUuid = QStringLiteral("s-1"),
                                                .magasinCode = QStringLiteral("PLT"),
                                                .deviseCode = QStringLiteral("XOF"),
                                                .tauxDevise = 1,
                                                .vendeurNom = QStringLiteral("Awa Kone"),
                                                .totalMineur = 10950,
                                                .montantHtMineur = 9280,
                                                .montantTvaMineur = 1670,
                                                .monnaieRendueMineur = 1050,
                                                .remiseMineur = 500,
                                                .statut = QStringLiteral("valide"),
                                                .venduLe = QDateTime(QDate(2026, 3, 29), QTime(9, 42)),
                                                .opUuid = QStringLiteral("op-1")}));
    // After the name come the quantity in thousandths, the line's total and whether it is given
    // away. The offered soap has a total of 0, which shows how the receipt prints a free line.
    const std::tuple<const char *, qint64, qint64, bool> lignes[] = {
        {"Riz parfumé 5 kg", 2000, 7000, false}, {"Huile de palme 1 L", 3000, 3600, false},
        {"Sucre en morceaux 1 kg", 1000, 850, false}, {"Savon de Marseille", 1000, 0, true}};
    int numero = 0;
    // The unit price is worked back from the total: 7000 × 1000 / 2000 = 3500 for the rice. It is
    // an integer division, so a total must divide evenly to give an exact price, and a quantity
    // must not be 0. The fields of a braced list are evaluated in order, so the rank raised for
    // the line's uuid is the one its product uses: l-1 goes with p-1.
    for (const auto &[libelle, quantite, total, offerte] : lignes)
        db.inserer(db.venteLignesLocales(), VenteLigneLocale({.uuid = QStringLiteral("l-%1").arg(++numero),
                                                              .venteUuid = QStringLiteral("v-1"),
                                                              .produitUuid = QStringLiteral("p-%1").arg(numero),
                                                              .libelle = QString::fromUtf8(libelle),
                                                              .quantiteMilli = quantite,
                                                              .prixUnitaireMineur = total * 1000 / quantite,
                                                              .remiseMineur = 0,
                                                              .tvaBp = 1800,
                                                              .totalMineur = total,
                                                              .offerte = offerte}));
    // The cash received, change included: 12000 for a sale of 10950, the difference being the
    // change stored on the sale.
    db.inserer(db.ventePaiementsLocaux(), VentePaiementLocal({.uuid = QStringLiteral("pa-1"),
                                                              .venteUuid = QStringLiteral("v-1"),
                                                              .moyenCode = QStringLiteral("especes"),
                                                              .montantMineur = 12000}));
    // Carries the uuid stored as opUuid on the sale, op-1. This shared uuid is what ties the sale
    // to its waiting operation, so the two must be changed together.
    db.inserer(db.outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-1"), QStringLiteral("vente.creer"),
                                                          QStringLiteral("{}"),
                                                          QDateTime(QDate(2026, 3, 29), QTime(9, 42))));
    // Tied to the sale by its uuid; its status tells of a certification that succeeded, so the
    // receipt has a reference to print.
    db.inserer(db.fneCertificationsLocales(),
               FneCertificationsLocalesCompanion{.uuid = QStringLiteral("c-1"),
                                                 .venteUuid = QStringLiteral("v-1"),
                                                 .reference = QStringLiteral("FNE-2026-000123"),
                                                 .token = QStringLiteral("https://fne.exemple/v/000123"),
                                                 .statut = QStringLiteral("succes")});
    return {session, QStringLiteral("v-1")};
}

// Run by main in this order, each entry on a bench of its own, so no entry sees the rows of
// another. The table can be built before main creates the QApplication, so widgets must be made
// inside the lambdas and not beside them.
const std::vector<Capture> captures = {
    {"initialisation",
     [](BancSession &banc) { return new OrvantisMobileApp(banc.controleur(), [](EtatApp, SessionController &) {
                                 // The app is given a blank widget for whatever state it reaches,
                                 // so the picture holds what the app draws by itself.
                                 return new QWidget;
                             }); }},
    {"bienvenue", [](BancSession &banc) { return new BienvenuePage(banc.controleur()); }},
    {"connexion", [](BancSession &banc) { return new ConnexionPage(banc.controleur()); }},
    {"inscription", [](BancSession &banc) { return new InscriptionPage(banc.controleur()); }},
    {"verification",
     [](BancSession &banc) { return new VerificationPage(banc.controleur(), QStringLiteral("awa@boutique.ci")); }},
    {"choix_societe",
     [](BancSession &) {
         // The dialog is a child of the page, where ecrire looks for it. It is shown with open,
         // which returns at once; exec would hold this function until an answer that does not
         // come.
         auto *page = new QWidget;
         const std::vector<SocieteChoix> societes = {{QStringLiteral("A"), QStringLiteral("Boutique Awa")},
                                                     {QStringLiteral("B"), QStringLiteral("Awa Plateau")}};
         (new ChoixSocieteDialogue(societes, page))->open();
         return page;
     }},
    {"accueil",
     [](BancSession &banc) {
         banc.pret();
         AppDatabase &db = *banc.controleur().db();
         const QDate aujourdhui = QDate::currentDate();
         // Days back from today, then the amount. Nothing is sold four days ago, so a day without
         // sales appears, and today has two sales to add up: 15600 + 22400 = 38000.
         const std::vector<std::pair<int, qint64>> ventes = {{6, 42000}, {5, 18500}, {3, 61000}, {2, 27500},
                                                             {1, 35000}, {0, 15600}, {0, 22400}};
         for (size_t i = 0; i < ventes.size(); ++i) {
             const QString uuid = QStringLiteral("v-%1").arg(i);
             // Stamped ten hours after the start of its day (36000 s), well away from midnight, so
             // that a sale cannot slip into the neighbouring day.
             db.inserer(db.ventesLocales(),
                        VentesLocalesCompanion{.uuid = uuid, .numero = uuid, .sessionUuid = QStringLiteral("s-1"),
                                               .magasinCode = QStringLiteral("M1"), .deviseCode = QStringLiteral("XOF"),
                                               .totalMineur = ventes[i].second, .montantHtMineur = ventes[i].second,
                                               .montantTvaMineur = 0,
                                               .venduLe = aujourdhui.addDays(-ventes[i].first).startOfDay().addSecs(36000),
                                               .opUuid = QStringLiteral("op-") + uuid});
         }
         // The stock is under its alert level, 8 units for an alert at 10 in thousandths, so the
         // home page has a low stock to report.
         db.inserer(db.produitsLocaux(), ProduitsLocauxCompanion::insert(
                                             QStringLiteral("p-1"), QStringLiteral("Riz 5 kg"),
                                             {.prixAchatMineur = 3500, .quantiteAlerteMilli = 10000, .stockMilli = 8000}));
         return new AccueilPage(banc.controleur());
     }},
    {"mise_a_jour",
     [](BancSession &banc) {
         // The page receives nothing but the controller, so the requirement and its address must
         // be given to the controller first.
         banc.controleur().exigerMiseAJour(QStringLiteral("https://orvantis.app/telecharger"));
         return new MiseAJourPage(banc.controleur());
     }},
    {"chargement",
     [](BancSession &banc) {
         // The bench is connected but not made ready as elsewhere: this page belongs to the first
         // load, which a ready session has behind it.
         banc.connecte();
         attendre(banc.controleur().initialiser());
         banc.synchro.retenir({{QStringLiteral("catalogue"), 1500}});
         return new ChargementPage(banc.controleur());
     }},
    {"chargement_erreur",
     [](BancSession &banc) {
         banc.connecte();
         // The connection is cut instead of answered. It has to be registered before initialiser,
         // so that the load started there meets it and the page is drawn with its error.
         banc.repondre("GET", QStringLiteral("/sync/referentiels"), {.couper = true});
         attendre(banc.controleur().initialiser());
         return new ChargementPage(banc.controleur());
     }},
    {"erreur_base",
     [](BancSession &banc) {
         banc.connecte();
         // Overwrites the session's database file with 8192 bytes of the letter x, which no
         // database engine can read. It must be done before initialiser, so that opening the
         // database there fails.
         QFile base(banc.chemin(QStringLiteral("orvantis.db")));
         if (base.open(QIODevice::WriteOnly))
             base.write(QByteArray(8192, 'x'));
         // Closing writes the bytes out; until then they may still be in the buffer and the
         // controller could find an empty file.
         base.close();
         attendre(banc.controleur().initialiser());
         return new ErreurBasePage(banc.controleur());
     }},
    {"serveur",
     [](BancSession &banc) {
         banc.pret();
         return new ServeurPage(banc.controleur());
     }},
    {"serveur_indicateur",
     [](BancSession &banc) {
         // Started but not signed in: the indicator is shown here on the sign-up page, which a
         // user sees before having a session.
         attendre(banc.controleur().initialiser());
         auto *page = new PageTitree(QStringLiteral("Inscription"));
         page->contenu()->addWidget(new ServeurIndicateur(banc.controleur()));
         return page;
     }},
    {"mise_a_jour_app",
     [](BancSession &banc) {
         offrirVersion(banc);
         return new MiseAJourAppPage(banc.controleur());
     }},
    {"proposition_mise_a_jour",
     [](BancSession &banc) {
         offrirVersion(banc);
         auto *page = new PageTitree(QStringLiteral("Accueil"));
         // The offer is made once the page has been returned and placed, so that it has a window
         // to open over. The bench is held by reference, which is sound as capturer destroys it
         // after the window.
         QTimer::singleShot(0, page, [page, &banc] { proposerMiseAJour(page, banc.controleur()); });
         return page;
     }},
    {"selecteurs", [](BancSession &banc) { return selecteurs(banc); }},
    {"mon_compte",
     [](BancSession &banc) {
         banc.pret();
         return new MonComptePage(banc.controleur());
     }},
    {"changer_mot_de_passe",
     [](BancSession &banc) {
         banc.pret();
         return new ChangerMotDePassePage(banc.controleur());
     }},
    {"changer_identifiant",
     [](BancSession &banc) {
         banc.pret();
         return new ChangerIdentifiantPage(banc.controleur());
     }},
    {"mot_de_passe_oublie",
     [](BancSession &banc) {
         attendre(banc.controleur().initialiser());
         return new MotDePasseOubliePage(banc.controleur(), QStringLiteral("awa@boutique.ci"));
     }},
    {"support",
     [](BancSession &banc) {
         // One ticket has an answer and the other a null one, so both forms of a row are drawn.
         // Their statuses and categories differ too.
         const Json tickets = {{{"sujet", "Imprimante de tickets muette"}, {"categorie", "incident"},
                                {"statut", "resolu"}, {"message", "Plus rien ne sort depuis ce matin."},
                                {"reponse", "Le pilote a ete mis a jour."}},
                               {{"sujet", "Ajouter un second magasin"}, {"categorie", "demande"},
                                {"statut", "en_cours"}, {"message", "Comment ouvrir un magasin ?"},
                                {"reponse", nullptr}}};
         banc.repondre("GET", QStringLiteral("/support/tickets"), ReponseEssai::json(200, {{"tickets", tickets}}));
         banc.pret();
         return new SupportPage(banc.controleur());
     }},
    {"nouveau_ticket",
     [](BancSession &banc) {
         banc.pret();
         return new NouveauTicketPage(banc.controleur());
     }},
    {"scanner", [](BancSession &) { return new OrvantisScanner([](const QString &) {}, true); }},
    {"controles", [](BancSession &) { return controles(); }},
    {"confirmation",
     [](BancSession &) {
         auto *page = new PageTitree(QStringLiteral("Serveur"));
         // Asked from a timer because the page has to be in the window before a dialog is opened
         // over it. ecrire then finds the dialog among the window's children and paints it onto
         // the picture.
         QTimer::singleShot(0, page, [page] {
             confirmer(page, QStringLiteral("Changer de serveur"),
                       QStringLiteral("3 opérations non envoyées seront perdues. Continuer ?"),
                       QStringLiteral("Changer"));
         });
         return page;
     }},
    // Side menu and navigation frame.
    {"menu",
     [](BancSession &banc) {
         pretAvecDroits(banc, {droits::societe_edit});
         // Unlike the next capture, this takes the app's own frame for a ready session, with its
         // real pages behind the entries, seen by a user with a single right.
         return premierePage(EtatApp::pret, banc.controleur());
     }},
    {"menu_complet", menuComplet},
    // The workstation page: a stored printer among three, the drawer opened.
    {"poste",
     [](BancSession &) {
         // The page keeps working with these after this function has returned, and the bench does
         // not own them, so they are static. The service is declared last: statics are destroyed
         // in reverse order, so it goes before the launcher and the folder it uses.
         static QTemporaryDir dossier;
         static LanceurEssai windows;
         // What the launcher pretends to have read: exit code 0 and one printer name on each line,
         // with Windows line ends. The last name has typographic quotes, so characters beyond
         // ASCII are seen on the page.
         windows.issue = LanceurEssai::sortie(0, "EPSON TM-T20II Receipt\r\nMicrosoft Print to PDF\r\nCaisse ’2”\r\n");
         static TiroirService tiroir(
             windows, std::make_shared<QSettings>(dossier.filePath(QStringLiteral("poste.ini")), QSettings::IniFormat));
         // Has to be spelled as in the list above, so that the stored printer is one of those
         // found.
         tiroir.definirImprimante(QStringLiteral("EPSON TM-T20II Receipt"));
         auto *page = new PostePage(tiroir);
         // Leaves the page 50 ms to read the printers before the click, and the rest of ecrire's
         // 150 ms to show the result of the test.
         QTimer::singleShot(50, page, [page] {
             if (auto *tester = page->findChild<QPushButton *>(QStringLiteral("tester-tiroir")))
                 tester->click();
         });
         return page;
     }},
    {"societe", [](BancSession &banc) { return new SocietePage(societeDemo(banc)); }},
    {"parametres", [](BancSession &banc) { return new ParametresPage(societeDemo(banc)); }},
    {"tva", [](BancSession &banc) { return new TvaPage(societeDemo(banc)); }},
    {"moyens_paiement", [](BancSession &banc) { return new MoyensPaiementPage(societeDemo(banc)); }},
    {"devises", [](BancSession &banc) { return new DevisesPage(societeDemo(banc)); }},
    {"etiquettes",
     [](BancSession &banc) {
         // Two products that have a barcode, so the labels have one to draw.
         return new EtiquettesPage(avecProduits(societeDemo(banc)), {QStringLiteral("p-1"), QStringLiteral("p-4")});
     }},
    {"choisir_produit",
     [](BancSession &banc) {
         return new ChoisirProduitPage(avecProduits(societeDemo(banc)), QStringLiteral("Choisir un produit"));
     }},
    {"devis_factures",
     [](BancSession &banc) { return new DocumentsPage(avecDocuments(societeDemo(banc)).first, 1); }},
    {"relances", [](BancSession &banc) { return new DocumentsPage(avecDocuments(societeDemo(banc)).first, 2); }},
    {"promotions", [](BancSession &banc) { return new PromotionsPage(avecPromotions(societeDemo(banc))); }},
    {"caisse_fermee", [](BancSession &banc) { return new CaissePage(avecCaisse(societeDemo(banc), false)); }},
    {"caisse_ouverte",
     [](BancSession &banc) { return new CaissePage(avecCaisse(avecProduits(societeDemo(banc)), true)); }},
    {"promotion_form",
     [](BancSession &banc) {
         const auto [session, uuid] = avecCombinaison(avecProduits(societeDemo(banc)));
         return new PromotionFormPage(session, uuid);
     }},
    // The till: the basket's client and context chips, and the last sales.
    {"choix_prix_panier",
     [](BancSession &banc) {
         auto *page = new QWidget;
         auto *disposition = new QVBoxLayout(page);
         // The stretch added after the strip takes up the free height, which keeps the strip at
         // the top at its own size instead of spreading it over the page.
         disposition->addWidget(new ChoixPrixPanier(avecChoixPanier(societeDemo(banc))));
         disposition->addStretch(1);
         return page;
     }},
    // The client picker, drawn over the middle of the page like every dialog.
    {"choix_client",
     [](BancSession &banc) {
         auto *page = new QWidget;
         auto *disposition = new QVBoxLayout(page);
         auto *bande = new ChoixPrixPanier(avecChoixPanier(societeDemo(banc)));
         disposition->addWidget(bande);
         disposition->addStretch(1);
         // The click opens the picker as a user would, and ecrire then paints it over the page. If
         // the button is missing the page is drawn without the dialog.
         QTimer::singleShot(0, bande, [bande] {
             if (auto *puce = bande->findChild<QPushButton *>(QStringLiteral("choix-client")))
                 puce->click();
         });
         return page;
     }},
    {"dernieres_ventes",
     [](BancSession &banc) { return new DernieresVentesPage(avecDernieresVentes(societeDemo(banc))); }},
    {"facture",
     [](BancSession &banc) {
         const auto [session, facture] = avecDocuments(societeDemo(banc));
         return new DocumentDetailPage(session, facture);
     }},
    {"nouvelle_facture",
     [](BancSession &banc) { return new DocumentFormPage(societeDemo(banc), QStringLiteral("facture")); }},
    {"modele_etiquette",
     [](BancSession &banc) {
         // Starts from a copy of the last predefined model. The new id makes it a model of its
         // own, so that the editor does not work under the identity of the predefined one.
         ModeleEtiquette planche = ModeleEtiquette::predefinis().back();
         planche.id = ModeleEtiquette::nouvelId();
         planche.nom = QStringLiteral("Nouveau modèle");
         return new ModeleEtiquettePage(societeDemo(banc), planche, false);
     }},
    {"ventes_directes",
     [](BancSession &banc) {
         return new VentesDirectesPage(avecVentesDirectes(pretAuxVentesDirectes(societeDemo(banc))));
     }},
    {"nouvelle_vente_directe", nouvelleVenteDirecte},
    {"fidelite", [](BancSession &banc) { return pageFidelite(banc, 0); }},
    {"fidelite_paliers", [](BancSession &banc) { return pageFidelite(banc, 1); }},
    {"palier",
     [](BancSession &banc) {
         // Opens on the tab of the tiers, the one that stays visible behind the form.
         QWidget *page = pageFidelite(banc, 1);
         AppDatabase &db = *banc.controleur().db();
         // Read after pageFidelite, whose seed writes pal-2; before that call value() would have
         // nothing to give. The tier is then copied into the timer, which runs when this function
         // has ended.
         const PalierFideliteLocal palier = db.paliersFideliteLocaux().trouver(QStringLiteral("pal-2")).value();
         QTimer::singleShot(0, page, [page, palier] {
             // Opens the form directly instead of clicking through the list. The widget is found
             // by its object name and then cast to its class, so that name must stay the one the
             // page gives it.
             dynamic_cast<PaliersFidelite *>(page->findChild<QWidget *>(QStringLiteral("paliers")))->_form(palier);
         });
         return page;
     }},
    {"client_fidelite",
     [](BancSession &banc) {
         const auto [session, client] = avecFidelite(societeDemo(banc));
         return new ClientFormPage(session, client);
     }},
    {"client_fidelite_historique",
     [](BancSession &banc) {
         const auto [session, client] = avecFidelite(societeDemo(banc));
         // The history is folded at first. Opening it means clicking its title, found by object
         // name, and the 60 ms leave room for the unfolding within ecrire's wait.
         auto *page = new ClientFormPage(session, client);
         // Once the form has read its client.
         QTimer::singleShot(60, page, [page] {
             if (auto *titre = page->findChild<QPushButton *>(QStringLiteral("titreHistorique")))
                 titre->click();
         });
         return page;
     }},
    {"paiement", pagePaiement},
    // The days with yesterday's first store unfolded, and the corrected session's journal.
    {"journees_vente",
     [](BancSession &banc) {
         auto *page = new JourneesVentePage(avecJourneesDeCaisse(banc));
         QTimer::singleShot(50, page, [page] {
             // The headers share one name and come in the order of the page, so rank 1 is the
             // second one. The check on the size leaves the page folded when there is just one
             // header.
             const auto entetes = page->findChildren<QAbstractButton *>(QStringLiteral("enteteJournee"));
             if (entetes.size() > 1)
                 entetes.at(1)->click();
         });
         return page;
     }},
    {"brouillard_caisse",
     [](BancSession &banc) {
         // The session with the most to show: cash, card and mobile sales, a shortage at closing
         // and its correction.
         return new BrouillardCaissePage(avecJourneesDeCaisse(banc), QStringLiteral("s-hier-1"));
     }},
    {"ticket",
     [](BancSession &banc) {
         const auto [session, vente] = avecVente(societeDemo(banc));
         return new TicketPage(session, vente);
     }},
    {"ticket_fin",
     [](BancSession &banc) {
         const auto [session, vente] = avecVente(societeDemo(banc));
         auto *page = new TicketPage(session, vente);
         // Once read and laid out: the actions under the receipt.
         QTimer::singleShot(60, page, [page] {
             // The maximum of the bar is known only after layout, hence the delay. Scrolled
             // earlier, the page would stay at the top and give the same picture as the capture
             // before.
             auto *defilement = page->findChild<QScrollArea *>(QStringLiteral("defilement"));
             defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum());
         });
         return page;
     }},
    {"corrections_cloture", [](BancSession &banc) { return pageCorrections(banc, 0); }},
    {"corrections_cloture_a_approuver", [](BancSession &banc) { return pageCorrections(banc, 1); }},
    {"corrections_cloture_motif_refus",
     [](BancSession &banc) {
         QWidget *page = pageCorrections(banc, 1);
         // Once the list has come.
         QTimer::singleShot(80, page, [page] {
             if (auto *refuser = page->findChild<QToolButton *>(QStringLiteral("refuser")))
                 refuser->click();
         });
         return page;
     }},
    {"correction_cloture",
     [](BancSession &banc) { return new CorrectionClotureSessionPage(avecCorrections(banc), QStringLiteral("s-1")); }},
    {"journal_audit",
     [](BancSession &banc) {
         // Registered before the page is built, as the page asks for the journal on its own.
         banc.repondre("GET", QStringLiteral("/gestion/audit"), ReponseEssai::json(200, donnees_demo::journalAudit()));
         return new JournalAuditPage(societeDemo(banc));
     }},
    {"fournisseurs", [](BancSession &banc) { return new FournisseursPage(avecAchats(avecProduits(societeDemo(banc))).first); }},
    {"fournisseur",
     [](BancSession &banc) {
         // Taking the reference out of a temporary pair is sound: the pair goes at the end of the
         // line, but the controller it refers to belongs to the bench.
         SessionController &session = avecAchats(avecProduits(societeDemo(banc))).first;
         const auto &fournisseurs = session.db()->fournisseursLocaux();
         // The seed gives the uuid of the order, not of the supplier, so the supplier is looked up
         // by name. The result is used without a check, so the name must match the one in
         // avecAchats to the letter.
         const auto sodeci = session.db()->premier(
             fournisseurs, {.condition = fournisseurs.nom().egal(QStringLiteral("Sodeci Distribution"))});
         return new FournisseurFormPage(session, sodeci->uuid());
     }},
    {"commandes",
     [](BancSession &banc) { return new CommandesPage(avecAchats(avecProduits(societeDemo(banc))).first); }},
    {"commande",
     [](BancSession &banc) {
         // The uuid is that of the validated order, so the form is seen on an order past its
         // draft.
         const auto [session, commande] = avecAchats(avecProduits(societeDemo(banc)));
         return new CommandeFormPage(session, commande);
     }},
    // The stock transfers as the demo server lists them, one with its lines,
    // and the new-transfer form over the demo catalogue.
    {"transferts",
     [](BancSession &banc) {
         banc.repondre("GET", QStringLiteral("/transferts"),
                       ReponseEssai::json(200, {{"transferts", donnees_demo::transferts()}, {"peut_gerer", true}}));
         return new TransfertsPage(societeDemo(banc));
     }},
    {"transfert",
     [](BancSession &banc) {
         // The second transfer of the list; its own uuid goes into both the route and the page, so
         // the request of the page meets the answer registered here.
         const nlohmann::ordered_json transfert = donnees_demo::transferts().at(1);
         const QString uuid = QString::fromStdString(transfert.at("uuid").get<std::string>());
         banc.repondre("GET", QStringLiteral("/transferts/") + uuid,
                       ReponseEssai::json(200, {{"transfert", transfert}, {"peut_gerer", true}}));
         return new TransfertDetailPage(societeDemo(banc), uuid);
     }},
    {"nouveau_transfert", [](BancSession &banc) { return new NouveauTransfertPage(avecProduits(societeDemo(banc))); }},
    {"snack",
     [](BancSession &) {
         auto *page = new PageTitree(QStringLiteral("Mot de passe"));
         // Shown once the page is in the window. ecrire takes its picture 150 ms after it starts
         // waiting, while the message is still to be seen.
         QTimer::singleShot(0, page, [page] { afficherSnack(page, QStringLiteral("Mot de passe modifié.")); });
         return page;
     }},
};

// The demo server's budgets, projects and results behind the page, for as
// long as it lives.
QWidget *surBudgetsDemo(BancSession &banc, const std::function<QWidget *(SessionController &)> &page)
{
    const int annee = QDate::currentDate().year();
    // Answers on the bench's server, so it must outlast this function: the page may ask again
    // later. It is filled before the page is built, which then finds the data at its first
    // request.
    auto *serveur = new BudgetsEssai(banc.serveur);
    for (const nlohmann::ordered_json &budget : donnees_demo::budgets(annee))
        serveur->ajouterBudget(annee, budget);
    for (const nlohmann::ordered_json &projet : donnees_demo::projets())
        serveur->ajouterProjet(projet);
    serveur->definirRendement(donnees_demo::rendement());
    // The company is seeded here and the page built on it, so callers just say which page to make
    // from a session.
    QWidget *vue = page(societeDemo(banc));
    // Frees the answering object with the page. The bench is still there at that moment, since
    // capturer destroys the window first, so the server the object was made on still exists.
    QObject::connect(vue, &QObject::destroyed, [serveur] { delete serveur; });
    return vue;
}

const Capture capturesBudgets[] = {
    {"budgets", [](BancSession &banc) {
         return surBudgetsDemo(banc, [](SessionController &session) { return new BudgetsMobilePage(session); });
     }},
    {"budget_detail", [](BancSession &banc) {
         return surBudgetsDemo(banc, [](SessionController &session) {
             const auto uuid = donnees_demo::budgets(2026).at(1).at("budget").at("uuid").get<std::string>();
             return new BudgetDetailMobilePage(session, QString::fromStdString(uuid));
         });
     }},
    {"projets_decision", [](BancSession &banc) {
         return surBudgetsDemo(banc, [](SessionController &session) { return new ProjetsDecisionPage(session); });
     }},
    {"rendement", [](BancSession &banc) {
         return surBudgetsDemo(banc, [](SessionController &session) { return new RendementMobilePage(session); });
     }},
};

// What the trial server hands out: its pull's changes with its management
// records, and the rows of its history tables, the last 30 days of sales
// among them.
struct DonneesCompletes
{
    using Json = nlohmann::ordered_json;

    DonneesCompletes()
        : changements(donnees_demo::changements())
    {
        // Worked out from the pull's changes before they are extended, then appended to them. It
        // is also kept apart, because societeComplete derives the payslips from these records
        // alone.
        gestion = gestion_demo::changements(changements);
        changements.insert(changements.end(), gestion.begin(), gestion.end());
        // Comes after the append, so the sales are drawn from the pull's changes and the
        // management records together. They end on the machine's date, not on the bench's clock.
        historiques = historique_demo::ventes(changements, QDate::currentDate());
        historiques[donnees_demo::tableStocks] = donnees_demo::stocks();
        historiques[donnees_demo::tableCommandesClients] = donnees_demo::commandesClients();
        for (const char *table : donnees_demo::tablesTresorerie)
            historiques[table] = donnees_demo::tresorerie(table);
        // An empty array still makes a key. societeComplete marks the history of each key as
        // loaded, so a table without rows counts as read to its end and not as missing.
        for (const char *table : donnees_demo::tablesSansLignes)
            historiques[table] = Json::array();
        // What the trial company has not set up, for its pages to show rows:
        // the e-invoicing settings and three inventory mandates.
        changements.push_back({{"table", "fne_parametres"},
                               {"uuid", "fne-1"},
                               {"operation", "upsert"},
                               {"data",
                                {{"environnement", "test"},
                                 {"url_test", "https://fne.exemple/api/test"},
                                 {"cle_test_definie", true}}}});
        // Three mandates in three different statuses. Rows have the shape of the other histories,
        // a uuid and its data, which societeComplete turns into changes. Gaps are given on the
        // closed one alone.
        historiques["mandats_inventaire"] = Json::array(
            {{{"uuid", "mi-1"},
              {"data",
               {{"code", "MAN-0003"}, {"date_debut", "2026-12-27"}, {"date_fin", "2026-12-29"},
                {"motif", "Inventaire de fin d'année"}, {"statut", "demande"}, {"demandeur_nom", "Awa Kone"},
                {"compteur_nom", "Yao Kouassi"}, {"valeur_stock", 1250000}}}},
             {{"uuid", "mi-2"},
              {"data",
               {{"code", "MAN-0002"}, {"date_debut", "2026-11-30"}, {"date_fin", "2026-11-30"},
                {"motif", "Rayon boissons"}, {"statut", "valide"}, {"compteur_nom", "Awa Kone"},
                {"valideur_nom", "Gérant"}, {"valeur_stock", 480000}}}},
             {{"uuid", "mi-3"},
              {"data",
               {{"code", "MAN-0001"}, {"date_debut", "2026-10-31"}, {"date_fin", "2026-10-31"},
                {"motif", "Contrôle mensuel"}, {"statut", "clos"}, {"compteur_nom", "Yao Kouassi"},
                {"valeur_stock", 910000}, {"ecart_positif", 3500}, {"ecart_negatif", 12000}}}}});
    }

    // Must stay declared first: members are initialised in the order of declaration, and the
    // constructor's body builds the other two from this one.
    Json changements;
    Json gestion;
    // Table name to rows. A map keeps its keys sorted, so the histories are applied by table name
    // and not in the order they were filled in.
    std::map<std::string, Json> historiques;
};

const DonneesCompletes &donneesCompletes()
{
    // Built at the first call and shared by the captures that follow, so the data are made once
    // and not for each page of the menu. It is const because of that sharing; who needs more rows
    // adds them to a copy.
    static const DonneesCompletes donnees;
    return donnees;
}

// The trial company with every right of the catalogue and everything the
// trial server hands out, as its first load writes it, with the payslips of
// the month the session's clock is in.
SessionController &societeComplete(BancSession &banc)
{
    SessionController &session = societeDemo(banc);
    AppDatabase &db = *session.db();
    // The catalogue is read from the file itself, so a right added to it is given here without any
    // change. The upsert allows for codes the session may already hold.
    for (const SectionDroits &section :
         chargerCatalogueDroits(QStringLiteral(ORVANTIS_CATALOGUE_DROITS))) {
        for (const auto &code : section.codes)
            db.insererOuMettreAJour(db.droitsLocaux(), DroitsLocauxCompanion::insert(code.first));
    }
    using Json = nlohmann::ordered_json;
    // A copy, since the payslips and the history rows are appended below and the shared data must
    // stay the same for the next page.
    Json changements = donneesCompletes().changements;
    // Made for the month of the bench's clock, which the session goes by, whereas the shared data
    // are built once and know nothing of a bench. That is why they are added here.
    const Json bulletins = gestion_demo::bulletins(donneesCompletes().gestion,
                                                   banc.maintenant.toString(QStringLiteral("yyyy-MM")));
    changements.insert(changements.end(), bulletins.begin(), bulletins.end());
    // Gives the history rows the same shape as the pull's changes, an upsert of a uuid with its
    // data, so that one call applies both kinds.
    for (const auto &[table, lignes] : donneesCompletes().historiques) {
        for (const Json &ligne : lignes)
            changements.push_back(
                {{"table", table}, {"uuid", ligne.at("uuid")}, {"operation", "upsert"}, {"data", ligne.at("data")}});
    }
    // One transaction for the whole load, so that the rows and the marks saying they are complete
    // are written together.
    db.transaction([&] {
        // Signed in as the trial's user, who holds tasks of the project.
        db.ecrireEtat(QStringLiteral("utilisateur_uuid"),
                      QString::fromStdString(donnees_demo::utilisateur().at("uuid").get<std::string>()));
        db.ecrireEtat(QStringLiteral("utilisateur_nom"),
                      QString::fromStdString(donnees_demo::utilisateur().at("nom").get<std::string>()));
        // Comes before the marks below, which state that the histories have been read to their
        // end.
        appliquerChangements(db, changements);
        // Loaded to their end, as the pages that read the history ask.
        for (const auto &historique : donneesCompletes().historiques)
            db.ecrireEtat(QStringLiteral("historique.") + QString::fromStdString(historique.first), QStringLiteral("ok"));
    });
    // What only this workstation writes: the loyalty programme switched on,
    // direct sales and corrected closings.
    avecFidelite(session);
    // Run without pretAuxVentesDirectes, which would insert a store again: here the stores come
    // with the changes, and the right comes with the catalogue.
    avecVentesDirectes(session);
    // Last, as it also registers the online list of correction requests on the bench. The page is
    // built by the caller after this returns.
    return avecSessionsCorrigees(banc, session);
}

// What the demo server answers online beside the pull: budgets, projects
// and results, transfers, notifications, the reserve, the audit journal and
// the reports.
struct EssaisDemo
{
    // The first four answer on the bench's server. The reports are given the same data that
    // societeComplete stores locally, so that the figures online and on the workstation come from
    // one source.
    explicit EssaisDemo(BancSession &banc)
        : budgets(banc.serveur)
        , transferts(banc.serveur)
        , notifications(banc.serveur)
        , reserve(banc.serveur)
        , rapports(donnees_demo::referentiels(), donneesCompletes().changements, donneesCompletes().historiques)
    {
        using Json = nlohmann::ordered_json;
        const int annee = QDate::currentDate().year();
        for (const Json &budget : donnees_demo::budgets(annee))
            budgets.ajouterBudget(annee, budget);
        for (const Json &projet : donnees_demo::projets())
            budgets.ajouterProjet(projet);
        budgets.definirRendement(donnees_demo::rendement());
        // Transfers carry the uuids of stores and products; their names are learnt here from the
        // pull's changes. at() throws when a key is absent, so a change must have a table, a uuid
        // and data, while a missing name gives an empty text.
        for (const Json &changement : donnees_demo::changements()) {
            const QString table = QString::fromStdString(changement.at("table").get<std::string>());
            const QString uuid = QString::fromStdString(changement.at("uuid").get<std::string>());
            const Json &data = changement.at("data");
            if (table == QLatin1String("magasins"))
                transferts.nommerMagasin(uuid, QString::fromStdString(data.value("nom", std::string())));
            else if (table == QLatin1String("produits"))
                transferts.nommerProduit(uuid, QString::fromStdString(data.value("libelle", std::string())));
        }
        for (const Json &transfert : donnees_demo::transferts() | std::views::reverse)
            transferts.ajouter(transfert);
        for (const Json &notification : donnees_demo::notifications())
            notifications.ajouter(notification);
        for (const Json &ligne : donnees_demo::reserve())
            reserve.ajouterLigne(ligne);
        // Taken by value because the entry is altered: mienne says whether the authorisation is
        // the user's own, false when absent. It is read, then removed, and goes to the reserve as
        // an argument of its own and not as part of the record.
        for (Json autorisation : donnees_demo::autorisations()) {
            const bool mienne = autorisation.value("mienne", false);
            autorisation.erase("mienne");
            reserve.ajouterAutorisation(std::move(autorisation), mienne);
        }
        banc.repondre("GET", QStringLiteral("/gestion/audit"), ReponseEssai::json(200, donnees_demo::journalAudit()));
        // One route for each report of the catalogue. The key is copied into the handler, as the
        // loop's entry is gone when a request comes. The handler also keeps this, so the object
        // must not be moved or freed while requests may arrive; surSocieteComplete holds it
        // through a shared pointer.
        for (const EntreeRapport &entree : catalogueRapports())
            banc.serveur.repondreSelon("GET", QStringLiteral("/api/v1/rapports/") + entree.cle,
                                       [this, cle = entree.cle](const RequeteRecue &requete) {
                                           return rapports.reponse(cle, requete);
                                       });
    }

    BudgetsEssai budgets;
    TransfertsEssai transferts;
    NotificationsEssai notifications;
    ReserveEssai reserve;
    RapportsDemo rapports;
};

// The page on the complete trial company, the demo server's online answers
// behind it for as long as it lives.
QWidget *surSocieteComplete(BancSession &banc, const FabriquePage &page)
{
    // Made before the page, whose first requests would otherwise come before the routes are
    // registered.
    auto essais = std::make_shared<EssaisDemo>(banc);
    QWidget *vue = page(societeComplete(banc));
    // The empty body is enough: what matters is the copy of the pointer kept by the connection.
    // The local copy goes when this function returns, and the connection's goes with the view,
    // which then frees the answers.
    QObject::connect(vue, &QObject::destroyed, [essais] {});
    return vue;
}

// "Trésorerie & compta" gives "tresorerie_compta".
QString nomDeFichier(const QString &titre)
{
    QString nom;
    // Decomposition splits é into e and a combining mark. The letter is kept, and the mark is
    // dropped without leaving an underscore. Any other character gives one underscore, unless the
    // name is empty or already ends with one: the space, the & and the space in the example above
    // make a single underscore.
    for (QChar c : titre.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            nom += c;
        else if (!nom.isEmpty() && !nom.endsWith(u'_') && c.category() != QChar::Mark_NonSpacing)
            nom += u'_';
    }
    // A title ending in a sign leaves an underscore behind, so "Fin !" is first fin_ and then fin.
    // A title without any Latin letter or digit gives an empty name.
    while (nom.endsWith(u'_'))
        nom.chop(1);
    return nom;
}

// Each page of the side menu, then, for a list, the form its floating
// button opens.
std::vector<std::pair<QString, FabriquePage>> pagesDuMenu()
{
    std::vector<std::pair<QString, FabriquePage>> pages;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            // Entries without a page are left out, as there would be nothing to build. The group
            // goes into the name beside the entry, so two groups may hold entries of the same
            // title without sharing a file.
            if (rubrique.page)
                pages.emplace_back(QStringLiteral("menu_") + nomDeFichier(groupe.titre) + u'_'
                                       + nomDeFichier(rubrique.titre),
                                   rubrique.page);
        }
    }
    return pages;
}

// Waits for the page to settle, then writes it, a dialog drawn over it at its place.
void ecrire(QWidget &fenetre, const QString &nom, const QDir &sortie)
{
    // The condition is false for good, so this simply lets the event loop run for 150 ms. The
    // timers set while a page is built must all have done their work by then; the longest of them,
    // in pagePaiement, needs 90 ms.
    BancSession::attendreQue([] { return false; }, std::chrono::milliseconds(150));
    // Draws the window and the widgets inside it. A dialog is not among them, even as a child,
    // which is why it is painted separately below.
    QPixmap image = fenetre.grab();
    // A dialog is a window of its own: drawn over the page at its place.
    if (auto *dialogue = fenetre.findChild<QDialog *>()) {
        // The painter lives in this block alone and so has finished with the image before it is
        // saved. The page is first darkened with black at 80 of 255, about a third, to set the
        // dialog off.
        QPainter peintre(&image);
        peintre.fillRect(image.rect(), QColor(0, 0, 0, 80));
        const QPixmap boite = dialogue->grab();
        // Centres the dialog whatever its own position on the screen: a box of 400×200 on 1280×720
        // goes to (440, 260).
        peintre.drawPixmap((image.width() - boite.width()) / 2, (image.height() - boite.height()) / 2, boite);
    }
    const QString fichier = sortie.filePath(nom + QStringLiteral(".png"));
    // A picture that cannot be written is reported on the error stream, and the run goes on with
    // the next one. The paths of those written go to the standard output.
    if (!image.save(fichier))
        std::fprintf(stderr, "captures: %s not written\n", qPrintable(fichier));
    else
        std::printf("%s\n", qPrintable(fichier));
}

// The page in a window of 1280 × 720; with avecFormulaire, then the form
// its floating button opens, when it has one.
void capturer(const QString &nom, const std::function<QWidget *(BancSession &banc)> &page, const QDir &sortie,
              bool avecFormulaire = false)
{
    // Declared before the window, and the order matters: locals are destroyed in reverse, so the
    // pages go while the controller, database and server they refer to still exist.
    BancSession banc;
    QWidget fenetre;
    fenetre.resize(1280, 720);
    // Pages are placed in a navigator as in the app, so a page can open another over itself; its
    // depth tells below whether a form was opened. Adding it to the layout gives it to the window.
    auto *pile = new Navigateur;
    auto *disposition = new QVBoxLayout(&fenetre);
    // Without margins the page gets the full 1280×720 of the window.
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(pile);
    // Seeds the bench and builds the page while the window is still hidden, so the first thing
    // shown is the page on its data.
    pile->definirPremiere(page(banc));
    fenetre.show();
    ecrire(fenetre, nom, sortie);
    if (!avecFormulaire)
        return;
    // The floating button of a list, or the "new ..." button of a page of tabs.
    for (QAbstractButton *ajout : pile->premiere()->findChildren<QAbstractButton *>()) {
        // Two ways to tell a button that creates: its class, or an object name starting with
        // nouveau. A new page whose button follows neither gets no picture of its form.
        const bool cree = dynamic_cast<BoutonFlottant *>(ajout) || ajout->objectName().startsWith(u"nouveau");
        // Skips the buttons a user could not press, such as those on a tab that is not in front,
        // and goes on to the next.
        if (!cree || !ajout->isVisibleTo(&fenetre) || !ajout->isEnabled())
            continue;
        // The click can change the page and its buttons, so the list is not used any further: the
        // function returns after this first button, whatever came of it.
        ajout->click();
        // The form may be a page, which makes the navigator deeper than 1, or a dialog, which is
        // looked for after up to 500 ms. When neither comes, no second picture is written.
        if (BancSession::attendreQue([pile] { return pile->profondeur() > 1; }, std::chrono::milliseconds(500))
            || fenetre.findChild<QDialog *>())
            ecrire(fenetre, nom + QStringLiteral("_formulaire"), sortie);
        return;
    }
}

void capturer(const Capture &capture, const QDir &sortie)
{
    capturer(QString::fromLatin1(capture.nom), capture.page, sortie);
}

} // namespace

// captures [--anglais] [output folder]: the English run writes the same
// files with the interface in English.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Set before any widget exists, so that the pages are built with the fonts and colours of the
    // app.
    appliquerTheme(application, QStringLiteral(ORVANTIS_ASSETS));
    // Taken from the application and not from argv: Qt has already removed its own options there,
    // such as the platform. The first element is the program's name.
    QStringList arguments = application.arguments().mid(1);
    // removeAll gives the number removed, so this both reads the option and takes it out. It may
    // therefore stand before or after the folder, which is then the first argument left.
    const bool anglais = arguments.removeAll(QStringLiteral("--anglais")) > 0;
    const QDir sortie(arguments.value(0, QStringLiteral("captures")));
    // Creates the missing parent folders too, and is content with a folder that already exists.
    // Saving a picture would not create it.
    QDir().mkpath(sortie.path());
    if (anglais) {
        // Needed just for its device store, where the language is written. The choice itself is
        // held by the single Langue instance, so it outlasts this bench and serves the pages built
        // below.
        BancSession banc;
        attendre(Langue::instance().definir(QStringLiteral("en"), banc.appareil.secrets));
    }
    for (const auto &capture : captures)
        capturer(capture, sortie);
    for (const auto &capture : capturesBudgets)
        capturer(capture, sortie);
    // The one group captured with the forms as well, hence the true: a list gives up to two files,
    // the second ending in _formulaire.
    for (const auto &[nom, page] : pagesDuMenu()) {
        capturer(nom, [page](BancSession &banc) { return surSocieteComplete(banc, page); }, sortie, true);
    }
    // The dining room's tables at the width of the window, one with a long
    // name and zone.
    capturer(QStringLiteral("salle"), [](BancSession &banc) {
        // The page is reached directly and not through pagesDuMenu, because a row has to be added
        // between the seeding of the company and the building of the page.
        return surSocieteComplete(banc, [](SessionController &session) {
            session.db()->inserer(session.db()->tablesRestoLocales(),
                                  TablesRestoLocalesCompanion::insert(
                                      QStringLiteral("table-jardin"), QStringLiteral("4"),
                                      {.nom = QStringLiteral("Terrasse couverte côté jardin"), .capacite = 12,
                                       .statut = QStringLiteral("libre"), .zone = QStringLiteral("Terrasse")}));
            return new RestoTablesPage(session);
        });
    }, sortie);
    // Requests may still be under way when the last window is gone. They are given up to ten
    // seconds to end while the QApplication, which their replies need, still exists.
    ApiV1::laisserFinir(std::chrono::seconds(10));
    return 0;
}
