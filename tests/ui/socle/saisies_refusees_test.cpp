/*
 * Opens entry dialogs and forms, gives each one faulty value and checks that it is refused in
 * place. The functions below each prepare a screen with the data and rights it needs, open the
 * entry, and return a Saisie, which owns the screen, watches the form, confirms it and counts what
 * was sent or queued. The test's table pairs such a function with a field, a text to type and the
 * message expected, and one lambda runs the same steps on each row. A row builds its own screen
 * only when its turn comes and drops it at the end, so rows share no data.
 */
#include "tests/ui/biens/ecran_contrats.h"
#include "tests/ui/caisse_page/ecran_caisse.h"
#include "tests/ui/compte/ecran_compte.h"
#include "tests/ui/fidelite/ecran_fidelite.h"
#include "tests/ui/plats/ecran_plats.h"
#include "tests/ui/projets/ecran_projets.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/ui/resto/ecran_reservations.h"
#include "tests/ui/rh/ecran_rh.h"
#include "tests/ui/tresorerie/ecran_reglements.h"
#include "tests/ui/transferts/ecran_transferts.h"
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_form_page.h"
#include "ui/biens/intervention_form_page.h"
#include "ui/biens/location_form_page.h"
#include "ui/biens/proprietaire_detail_page.h"
#include "ui/biens/proprietaire_form_page.h"
#include "ui/biens/reservation_bien_form_page.h"
#include "ui/biens/saisie_montant.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/biens/vente_form_page.h"
#include "ui/commerciaux/dialogue_ligne.h"
#include "ui/commerciaux/document_form_page.h"
#include "ui/compte/changer_identifiant_page.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/compte/nouveau_ticket_page.h"
#include "ui/etiquettes/modele_etiquette_page.h"
#include "ui/compta/ecriture_manuelle_page.h"
#include "ui/groupes/groupe_form_page.h"
#include "ui/plats/composition_page.h"
#include "ui/produits/dialogue_taux.h"
#include "ui/projets/projet_detail_page.h"
#include "ui/projets/projet_form_page.h"
#include "ui/projets/tache_form_page.h"
#include "ui/promotions/promotion_form_page.h"
#include "ui/resto/reservation_table_form_page.h"
#include "ui/rh/formulaires_paie.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/demarques_page.h"
#include "ui/stocks/dialogue_ligne_bl.h"
#include "ui/stocks/inventaire_creation_page.h"
#include "ui/stocks/inventaire_detail_page.h"
#include "ui/tresorerie/creances_page.h"
#include "ui/tresorerie/depense_form_page.h"
#include "ui/tresorerie/nouveau_versement_page.h"
#include "ui/utilisateurs/utilisateur_form_page.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a row opened: the screen under it, the dialog or form that must stay
// open on a refusal, and how its entry is confirmed.
struct Saisie
{
    // Shared: it deletes the screen as the type it was made.
    std::shared_ptr<void> ecran;
    // Turns null when the widget is deleted, so a form that wrongly closes shows up as a null
    // pointer instead of a dangling one.
    QPointer<QWidget> cadre;
    std::function<void()> confirmer;
    // What the screen sent or queued so far.
    std::function<std::size_t()> envois;
};

// Counts anew at each call, through a bare pointer: the function returned does not keep the screen
// alive and may be called only while the Saisie, or another owner, still holds it.
std::function<std::size_t()> operationsDe(const std::shared_ptr<EcranGestion> &ecran)
{
    return [ecran = ecran.get()] { return ecran->operations().size(); };
}

// Wraps a dialog that is already open. A null ouvert is let through on purpose of the check: it
// becomes a null cadre, which the test asserts against first.
Saisie dialogue(std::shared_ptr<EcranGestion> ecran, QDialog *ouvert, const char *bouton)
{
    QPointer<QDialog> cadre(ouvert);
    // Made before the return, because the braces there are evaluated left to right: by the last
    // member ecran has already been moved from and would be null.
    auto envois = operationsDe(ecran);
    // Confirming after the dialog is gone does nothing, as the watched pointer is then null.
    return {std::move(ecran), ouvert, [cadre, bouton] {
                if (cadre)
                    EcranReferentiels::presser(cadre, bouton);
            }, std::move(envois)};
}

// The awaited result is dropped: these rows look at the dialog only while it is open, and a
// refused entry gives no result yet.
QCoro::Task<> editerLigneBl(QWidget *page)
{
    co_await DialogueLigneBl::demander(page, QStringLiteral("Savon"), 0, LigneBlEditee{}, Monnaie::parDefaut());
}

// The label is given from the start, so the quantity typed by the row is the one fault in the
// line.
QCoro::Task<> editerLigneDocument(QWidget *page)
{
    co_await DialogueLigne::demander(page, LigneSaisie{.libelle = QStringLiteral("Riz")}, true, Monnaie::parDefaut());
}

QCoro::Task<> demanderTaux(QWidget *page)
{
    co_await DialogueTaux::demander(page);
}

// A dialog opened straight over an empty page.
Saisie surPage(std::function<QCoro::Task<>(QWidget *)> ouvrir, const char *nom, const char *bouton)
{
    auto ecran = std::make_shared<EcranReferentiels>();
    auto *page = new QWidget;
    ecran->afficher(page);
    // The coroutine stays suspended on its dialog after surPage has returned, so page and ouvrir
    // are captured by value and not by reference to this frame.
    lancerAction(page, [page, ouvrir] { return ouvrir(page); });
    // Fetched in its own statement, since ecran is moved in the next one and the order in which
    // call arguments are evaluated is not fixed. The other functions here keep to the same
    // pattern.
    QDialog *ouvert = ecran->dialogue(nom);
    return dialogue(std::move(ecran), ouvert, bouton);
}

// Opening and closing the till take the same steps, and the flag picks the names: false clicks
// ouvrirCaisse and expects ouvertureCaisse, true clicks fermerSession and expects fermetureCaisse.
Saisie caisse(bool sessionOuverte)
{
    auto ecran = std::make_shared<EcranCaisse>();
    if (sessionOuverte)
        ecran->sessionOuverte();
    // Comes after the session is set up, so that the screen opens with the button clicked below.
    ecran->ouvrir();
    const char *bouton = sessionOuverte ? "fermerSession" : "ouvrirCaisse";
    EcranReferentiels::cliquer(ecran->fenetre.findChild<QAbstractButton *>(QString::fromLatin1(bouton)));
    QDialog *ouvert = ecran->dialogue(sessionOuverte ? "fermetureCaisse" : "ouvertureCaisse");
    return dialogue(std::move(ecran), ouvert, "confirmer");
}

// A dialog over a page, for the product Lait holding 4 units, chosen
// after the page's button of that name.
Saisie surProduitChoisi(const QStringList &droits, const std::function<QWidget *(SessionController &)> &page,
                        const char *bouton, const char *nom, const char *confirmer)
{
    auto ecran = std::make_shared<EcranReferentiels>();
    ecran->accorder(droits);
    // stockMilli counts thousandths, so 4000 is 4 units, and the row that types 50 asks for more
    // than the stock.
    ecran->db().inserer(ecran->db().produitsLocaux(),
                        ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Lait"), {.stockMilli = 4000}));
    ecran->afficher(page(ecran->banc.controleur()));
    // Searched again at each call: the button may not exist yet when the wait below starts.
    const auto choisir = [&] { return ecran->trouver<QAbstractButton>(QLatin1StringView(bouton)); };
    attendreQue([&] { return choisir() != nullptr; }, "la page");
    EcranReferentiels::cliquer(choisir());
    auto *choix = ecran->page<ChoisirProduitPage>();
    // The signal is emitted directly, so the choice does not depend on how the list shows its
    // rows. That alone does not close the chooser, hence the explicit close before the dialog is
    // looked for.
    Q_EMIT choix->produitChoisi(QStringLiteral("p-1"));
    fermerPage(choix);
    QDialog *ouvert = ecran->dialogue(nom);
    return dialogue(std::move(ecran), ouvert, confirmer);
}

// Serves two rows that mark the same field for different reasons: 0 is no valid quantity at all,
// while 50 is valid but exceeds the 4 units held.
Saisie demarque()
{
    return surProduitChoisi({droits::demarque_create},
                            [](SessionController &s) { return new DemarquesPage(s); }, "nouveau", "dialogueDemarque",
                            "enregistrer");
}

// The booking form, filled but for the field under test.
Saisie reservation()
{
    auto ecran = std::make_shared<EcranReservations>();
    // No existing booking is passed, so the form starts blank and the fields not under test have
    // to be filled here.
    auto *form = new ReservationTableFormPage(ecran->banc.controleur(), std::nullopt);
    ecran->empiler(form);
    ecran->champ("nomClient")->champ()->setText(QStringLiteral("Awa"));
    EcranReferentiels::cliquer(ecran->trouver<QWidget>(QStringLiteral("date"))->findChild<QPushButton *>(QStringLiteral("jour")));
    QDialog *jour = ecran->dialogue("choixJour");
    // Counted from today, so the day is in the future whenever the test runs and the refusal can
    // only concern the hour or the amount.
    jour->findChild<QCalendarWidget *>()->setSelectedDate(QDate::currentDate().addDays(2));
    EcranReferentiels::presser(jour, "ok");
    // Taken before ecran is moved into the result. The confirm function uses this bare pointer,
    // which stays valid as long as the Saisie owns the screen.
    EcranReservations *vue = ecran.get();
    auto envois = operationsDe(ecran);
    return {std::move(ecran), form, [vue] { EcranReferentiels::cliquer(vue->bouton("enregistrer")); }, std::move(envois)};
}

QCoro::Task<> encaisserLoyer(QWidget *page)
{
    // The dialog is given 100000 as its amount; the row replaces it with words, which must still
    // be there after the refusal.
    co_await saisirMontant(page, Monnaie::parDefaut(), QStringLiteral("Encaisser le loyer"), 100000);
}

// A form on a page, confirmed by its button of that name, found anew at each
// press since some forms rebuild themselves.
Saisie formulaire(std::shared_ptr<void> ecran, QWidget *cadre, const char *bouton, std::function<std::size_t()> envois)
{
    // Since ecran arrives here as a void pointer, the screen's operations cannot be counted from
    // it: callers prepare envois themselves, before they move ecran in.
    QPointer<QWidget> suivi(cadre);
    // bouton is kept as a bare pointer, which holds because the callers pass string literals. The
    // search covers only the form's own children, so a button of the same name elsewhere on the
    // screen is not clicked.
    return {std::move(ecran), cadre, [suivi, bouton] {
                if (suivi)
                    EcranReferentiels::cliquer(suivi->findChild<QPushButton *>(QLatin1StringView(bouton)));
            }, std::move(envois)};
}

// An account page, on the local test server: what it sends goes to chemin.
template<class Page>
Saisie compte(const char *chemin, const char *bouton)
{
    auto ecran = std::make_shared<EcranCompte>();
    // The test server is started before the page is built, so that the page has it to talk to from
    // the outset.
    ecran->demarrer();
    auto *page = ecran->ouvrir(new Page(ecran->banc.controleur()));
    // The count below needs the screen's concrete type, which is lost once ecran becomes a void
    // pointer, so this pointer is kept aside first.
    EcranCompte *vue = ecran.get();
    // These pages are measured by the requests that reach chemin, not by queued operations: a
    // refused entry must add none there.
    return formulaire(std::move(ecran), page, bouton,
                      [vue, chemin] { return vue->banc.requetesVers(QString::fromLatin1(chemin)).size(); });
}

// The final cost asked when an open maintenance is marked finished.
Saisie coutMaintenance()
{
    auto ecran = std::make_shared<EcranContrats>();
    ecran->bien("b-1", "Villa Cocody");
    // Inserted before the page is built, with the status ouverte. It is the only intervention in
    // the data, so the first row of the list is this one.
    ecran->db().inserer(ecran->db().interventionsBiensLocales(),
                        InterventionsBiensLocalesCompanion::insert(
                            QStringLiteral("i-1"), QStringLiteral("b-1"), QStringLiteral("maintenance"),
                            QStringLiteral("Toiture"), QStringLiteral("2026-03-01"), QStringLiteral("ouverte"), {}));
    ecran->ouvrirListe(new SuiviBiensPage(ecran->banc.controleur()));
    auto *actions = EcranReferentiels::controle<QToolButton>(ecran->lignes().front(), "actions");
    // Triggers the action without popping the menu up, which would need a mouse and could block
    // the test. The cost dialog opens from it.
    actions->menu()->findChild<QAction *>(QStringLiteral("statut-terminee"))->trigger();
    QDialog *ouvert = ecran->dialogue("saisieCout");
    return dialogue(std::move(ecran), ouvert, "confirmer");
}

// The payout to an owner whose property's first rent was collected.
Saisie reversement()
{
    auto ecran = std::make_shared<EcranContrats>();
    ecran->proprietaire("pr-1", "Zadi");
    ecran->client("c-1", "Awa");
    // The property carries the owner's identifier: through it the rent paid on the lease counts
    // towards pr-1, whose page is opened below.
    ecran->bien("b-1", "Studio Marcory", {.proprietaireUuid = QStringLiteral("pr-1")});
    const QString location = ecran->service().louer({.bienUuid = QStringLiteral("b-1"),
                                                      .clientUuid = QStringLiteral("c-1"),
                                                      .debut = ecran->aujourdhui(),
                                                      .loyerMineur = 100000});
    const auto &echeances = ecran->db().echeancesLoyerLocales();
    // The lease service has created the instalments. They are sorted by ascending number, so
    // front() is the first one due.
    const auto premiere = ecran->db().selectionner(
        echeances, {.condition = echeances.locationUuid().egal(location), .ordre = {echeances.numeroEcheance().croissant()}});
    // Paid in full, 100000 against a rent of 100000, and before the owner's page is built, so that
    // there is money to pay out when it opens.
    ecran->service().payerEcheance(premiere.front().uuid(), 100000);
    ecran->empiler(new ProprietaireDetailPage(ecran->banc.controleur(), QStringLiteral("pr-1")));
    ecran->appuyer("reverser");
    QDialog *ouvert = ecran->dialogue("dialogueReversement");
    return dialogue(std::move(ecran), ouvert, "valider");
}

// The payment sheet of a customer's credit sale.
Saisie feuillePaiement()
{
    // The row types 25OO with two capital letters O, which looks like a number but must not be
    // read as 25.
    auto ecran = std::make_shared<EcranReglements>();
    ecran->creance(QStringLiteral("a-1"), QStringLiteral("inconnu"), 12500, 0);
    ecran->afficher(new CreancesPage(ecran->banc.controleur()));
    // Waits for exactly one header, as calling front() on an empty list would be undefined
    // behaviour.
    attendreQue([&] { return ecran->lignesNommees("entete").size() == 1; }, "la créance");
    EcranReferentiels::cliquer(ecran->lignesNommees("entete").front());
    EcranReferentiels::cliquer(ecran->trouver<QPushButton>(QStringLiteral("payer")));
    QDialog *ouvert = ecran->dialogue("feuillePaiement");
    return dialogue(std::move(ecran), ouvert, "enregistrer");
}

Saisie mouvementProjet()
{
    auto ecran = std::make_shared<EcranProjets>();
    ecran->projet("p-1", "Immeuble");
    ecran->empiler(new ProjetDetailPage(ecran->banc.controleur(), QStringLiteral("p-1")));
    EcranReferentiels::cliquer(ecran->trouver<QPushButton>(QStringLiteral("depense")));
    QDialog *ouvert = ecran->dialogue("dialogueMouvement");
    // The label is filled so that the amount typed by the row is what gets refused, not an empty
    // label.
    EcranReferentiels::saisir(ouvert, "libelle", QStringLiteral("Ciment"));
    return dialogue(std::move(ecran), ouvert, "ajouter");
}

// A new reward tier, its label typed.
Saisie palier()
{
    auto ecran = std::make_shared<EcranFidelite>();
    // Index 1 brings up the reward tiers; programmeFidelite uses index 0 for the settings on the
    // same screen.
    ecran->ouvrir(1);
    // The button appears only once the tiers are shown, and clicking a null pointer would end the
    // whole run instead of this row.
    attendreQue([&] { return ecran->trouver<QToolButton>(QStringLiteral("nouveauPalier")) != nullptr; }, "les paliers");
    EcranReferentiels::cliquer(ecran->trouver<QToolButton>(QStringLiteral("nouveauPalier")));
    QDialog *ouvert = ecran->formulaire();
    EcranReferentiels::saisir(ouvert, "libelle", QStringLiteral("Bronze"));
    return dialogue(std::move(ecran), ouvert, "enregistrer");
}

// The loyalty programme's settings, in the fixed points mode.
Saisie programmeFidelite()
{
    auto ecran = std::make_shared<EcranFidelite>();
    ecran->ouvrir(0);
    QWidget *programme = ecran->programme();
    // The points field goes with this mode, so the mode is chosen before the test looks the field
    // up.
    EcranReferentiels::cliquer(programme->findChild<QPushButton *>(QStringLiteral("fixe")));
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), programme, "enregistrer", std::move(envois));
}

// A promotion of a percentage off from a quantity on.
Saisie promotion()
{
    auto ecran = std::make_shared<EcranReferentiels>();
    ecran->accorder({droits::promotions_view, droits::promotions_create});
    // An empty page is shown first, to give the navigation something to stack the form on.
    ecran->afficher(new QWidget);
    auto *page = new PromotionFormPage(ecran->banc.controleur());
    NavigationGlobale::empiler(page);
    attendreQue([&] { return ecran->trouver<QWidget>(QStringLiteral("formulaire")) != nullptr; }, "le formulaire");
    auto *type = page->findChild<QComboBox *>(QStringLiteral("type"));
    // Found by the data attached to the entry, not by its label, so a change of wording does not
    // break the test.
    const int index = type->findData(QStringLiteral("seuil_quantite_reduction"));
    type->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand to let the form react as to a real choice.
    Q_EMIT type->activated(index);
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "enregistrer", std::move(envois));
}

// A form page stacked on a property or project screen, the fields named in
// remplis typed first.
Saisie formeBiens(std::shared_ptr<EcranBiens> ecran, QWidget *page,
                  std::initializer_list<std::pair<const char *, QString>> remplis = {}, const char *bouton = "enregistrer")
{
    ecran->empiler(page);
    // Typed once the page is stacked. These values satisfy the other required fields: with Villa
    // as the name, for example, a surface of "grand" is the only thing left to refuse. Each name
    // must match a ChampTexte of the page, or the search gives null.
    for (const auto &[nom, texte] : remplis)
        EcranBiens::remplacer(page->findChild<ChampTexte *>(QLatin1StringView(nom)), texte);
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, bouton, std::move(envois));
}

// The property screen with its property b-1, and the form made on it.
Saisie surBien(const std::function<QWidget *(SessionController &)> &page,
               std::initializer_list<std::pair<const char *, QString>> remplis = {})
{
    auto ecran = std::make_shared<EcranContrats>();
    ecran->bien("b-1", "Studio Marcory");
    // The page comes from a function because it needs the controller, which exists only once the
    // screen does. It is built before ecran is moved away on the next line.
    QWidget *forme = page(ecran->banc.controleur());
    return formeBiens(std::move(ecran), forme, remplis);
}

Saisie employe()
{
    auto ecran = std::make_shared<EcranRh>();
    ecran->ouvrirFormulaire(std::nullopt);
    // Filled so that the name is not refused before the salary.
    EcranRh::remplacer(ecran->champ("nom"), QStringLiteral("Koné"));
    // The screen builds the form itself, so the page is picked up from the top of the stack.
    QWidget *page = ecran->sommet();
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "enregistrer", std::move(envois));
}

Saisie depense()
{
    auto ecran = std::make_shared<EcranReglements>();
    auto *page = new DepenseFormPage(ecran->banc.controleur());
    ecran->afficher(page);
    // Lets the loading finish first, so that it cannot overwrite what the row types afterwards.
    ecran->attendreChargement();
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "enregistrer", std::move(envois));
}

Saisie versement()
{
    // The right to create deposits is the only one granted, as the form needs no other for this
    // case.
    auto ecran = std::make_shared<EcranTresorerie>(QStringList{QStringLiteral("versements.create")});
    ecran->donnees.coffre("c1", "Principal", 0);
    // A closed till session with cash to deposit.
    const QDateTime matin(QDate(2026, 3, 2), QTime(8, 0));
    ecran->donnees.sessionLocale({.uuid = "s1", .ouverteLe = matin});
    // The sale belongs to session s1 and takes place 600 seconds after its opening at 8:00, so at
    // 8:10, with 15000 paid in cash. That cash is what the form has to deposit.
    ecran->donnees.venteLocale({"v1", "s1", matin.addSecs(600), {{"especes", 15000}}});
    auto *page = new NouveauVersementPage(ecran->banc.controleur());
    ecran->afficher(page);
    // The safe and the session are read from the data inserted above, so the form is usable only
    // after this wait.
    ecran->attendreChargement();
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "versementEnregistrer", std::move(envois));
}

// A payroll settings form, new, over an empty page.
template<class Form>
Saisie formePaie(const char *nom)
{
    auto ecran = std::make_shared<EcranReferentiels>();
    auto *page = new QWidget;
    ecran->afficher(page);
    // Form::ouvrir hands nothing back that is used here, so the dialog is then found by the name
    // the caller gives, which has to match the Form type.
    Form::ouvrir(page, ecran->banc.controleur(), Monnaie::parDefaut());
    QDialog *ouvert = ecran->dialogue(nom);
    return dialogue(std::move(ecran), ouvert, "enregistrer");
}

// An inventory being counted, of one product.
Saisie comptageInventaire()
{
    auto ecran = std::make_shared<EcranReferentiels>();
    ecran->accorder({droits::inventaire_create, droits::inventaire_ajuster});
    AppDatabase &db = ecran->db();
    // Product, then inventory, then the detail line that refers to both: each record exists before
    // another one points to it.
    db.inserer(db.produitsLocaux(), ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Sucre"), {}));
    db.inserer(db.inventairesLocaux(), InventairesLocauxCompanion::insert(QStringLiteral("inv-1"), QStringLiteral("2026-03-20"),
                                                                          {.statut = QStringLiteral("encours")}));
    db.inserer(db.inventaireDetailsLocaux(),
               InventaireDetailsLocauxCompanion::insert(QStringLiteral("l-1"), QStringLiteral("inv-1"), QStringLiteral("p-1"), {}));
    ecran->afficher(new QWidget);
    auto *page = new InventaireDetailPage(ecran->banc.controleur(), QStringLiteral("inv-1"));
    NavigationGlobale::empiler(page);
    // The count fields exist only for loaded lines, so waiting for the page alone would not be
    // enough before the test looks for compte.
    attendreQue([&] { return page->estChargee(); }, "l'inventaire");
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "enregistrer", std::move(envois));
}

// The one-product count of an inventory.
Saisie comptageProduit()
{
    // Follows the same path as demarque with other rights, page and names, so the product counted
    // is again Lait.
    return surProduitChoisi({droits::inventaire_create, droits::inventaire_ajuster},
                            [](SessionController &s) { return new InventaireCreationPage(s); }, "inventorierProduit",
                            "dialogueComptage", "valider");
}

// A new line on a quote, its label typed.
Saisie ligneDevis()
{
    auto ecran = std::make_shared<EcranReferentiels>();
    ecran->accorder({droits::devis_create});
    ecran->afficher(new QWidget);
    NavigationGlobale::empiler(new DocumentFormPage(ecran->banc.controleur(), QStringLiteral("devis")));
    // A lambda, since the button is looked for repeatedly until the form has loaded, then once
    // more for the click.
    const auto bouton = [&] { return ecran->trouver<QPushButton>(QStringLiteral("ligneLibre")); };
    attendreQue([&] { return bouton() != nullptr; }, "le formulaire");
    EcranReferentiels::cliquer(bouton());
    QDialog *ouvert = ecran->dialogue("dialogueLigne");
    // With the label filled, only the price can be at fault. The row types 1000000000000000, which
    // reads as a valid amount, so the refusal has to come from the total and still be shown on the
    // price.
    EcranReferentiels::saisir(ouvert, "designation", QStringLiteral("Chantier"));
    return dialogue(std::move(ecran), ouvert, "ok");
}

// A product whose stock at the chosen store is not known: no maximum bounds the quantity.
Saisie quantiteTransfert()
{
    auto ecran = std::make_shared<EcranTransferts>();
    ecran->magasin("m-1", "Plateau");
    ecran->produit("p-1", "Riz", 10000);
    ecran->ouvrirNouveau();
    QComboBox *source = ecran->liste("source");
    // Chosen by its visible text, after the list has been filled on opening. A text not found
    // would give -1 and leave no store selected.
    source->setCurrentIndex(source->findText(QStringLiteral("Plateau")));
    // Only one product was created, so the first result is Riz. The row then types 1e30, a
    // readable number but far above the 9.2e18 or so that a 64-bit integer can hold.
    EcranReferentiels::cliquer(ecran->rangees("resultat").front());
    QDialog *ouvert = ecran->dialogue("dialogueQuantite");
    return dialogue(std::move(ecran), ouvert, "valider");
}

// A management form, once loaded, for a user holding droits.
template<class Page, class... Arguments>
Saisie formeGestion(const QStringList &droits, const char *bouton, Arguments... arguments)
{
    auto ecran = std::make_shared<EcranReferentiels>();
    // Rights are granted before the page is built, because a form may settle what it offers when
    // it is created.
    ecran->accorder(droits);
    ecran->afficher(new QWidget);
    // The extra arguments follow the controller in the page's constructor. They are taken by
    // value, so callers can pass temporaries.
    auto *page = new Page(ecran->banc.controleur(), arguments...);
    NavigationGlobale::empiler(page);
    // The wait is for the very button that will confirm the form, so a form that never offers it
    // fails here under a clear name.
    attendreQue([&] { return ecran->trouver<QPushButton>(QLatin1StringView(bouton)) != nullptr; }, "le formulaire");
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, bouton, std::move(envois));
}

// A new label model on the first built-in one, a roll.
Saisie modeleEtiquette()
{
    auto ecran = std::make_shared<EcranReferentiels>();
    ModeleEtiquette modele = ModeleEtiquette::predefinis().front();
    // A fresh identifier sets the copy apart from the built-in model it starts from; only the
    // contents are shared.
    modele.id = ModeleEtiquette::nouvelId();
    auto *page = new ModeleEtiquettePage(ecran->banc.controleur(), modele, false);
    ecran->afficher(page);
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "enregistrer", std::move(envois));
}

// The dish made of rice and oil.
Saisie composition()
{
    auto ecran = std::make_shared<EcranPlats>();
    // The dish has two components but the row expects a message naming Riz, so the field found
    // under the name quantite must be the rice's.
    auto *page = new CompositionPage(ecran->banc.controleur(), QStringLiteral("plat"));
    ecran->empiler(page);
    auto envois = operationsDe(ecran);
    return formulaire(std::move(ecran), page, "enregistrer", std::move(envois));
}

} // namespace

// Every entry dialog and form, refused: it stays open with what was typed,
// the faulty field marked with a message that names it, and the cursor there.
TEST(SaisiesRefusees, ChaqueDialogueGardeCeQuiEstTapeEtDesigneLeChampFautif)
{
    struct Cas
    {
        // Printed by SCOPED_TRACE with a failure, since the rows share the same assertions and
        // could not be told apart otherwise.
        const char *nom;
        // Called when the row's turn comes, not when the table is built, so only one screen is
        // open at a time.
        std::function<Saisie()> ouvrir;
        // The object name of the ChampTexte that receives the text and must carry the error.
        const char *champ;
        // Must still be in the field after the refusal exactly as typed, even when it is only
        // spaces.
        QString tape;
        QString message;
    };
    // Several values sit just outside the limit they test: 101 for a rate of 0 to 100, two letters
    // where three are needed, one where two are. Others have the right shape and the wrong
    // meaning, such as 25:99 for an hour.
    const Cas cas[] = {
        {"quantité d'une ligne de livraison",
         [] { return surPage(editerLigneBl, "dialogueLigneBl", "valider"); }, "quantite", QStringLiteral("douze"),
         QStringLiteral("Quantité invalide.")},
        {"prix d'une ligne de livraison", [] { return surPage(editerLigneBl, "dialogueLigneBl", "valider"); }, "prix",
         QStringLiteral("dix"), QStringLiteral("Prix invalide.")},
        {"fond de caisse à l'ouverture", [] { return caisse(false); }, "champ", QStringLiteral("dix mille"),
         QStringLiteral("Montant invalide.")},
        {"espèces comptées à la fermeture", [] { return caisse(true); }, "champ", QStringLiteral("mille"),
         QStringLiteral("Montant invalide.")},
        {"quantité démarquée illisible", demarque, "quantite", QStringLiteral("0"), QStringLiteral("Quantité invalide.")},
        // More than the stock: the stock's refusal, on the quantity.
        {"quantité démarquée impossible", demarque, "quantite", QStringLiteral("50"),
         QStringLiteral("Stock insuffisant pour cette démarque.")},
        {"taux de TVA", [] { return surPage(demanderTaux, "dialogueTaux", "ajouter"); }, "taux", QStringLiteral("101"),
         QStringLiteral("Taux invalide (0 à 100).")},
        // Written HH:MM, but no hour of the day.
        {"heure d'une réservation", reservation, "heure", QStringLiteral("25:99"),
         QStringLiteral("L'heure n'est pas valide.")},
        {"montant estimé d'une réservation", reservation, "montant", QStringLiteral("douze"),
         QStringLiteral("Montant estimé invalide.")},
        {"coût final d'une maintenance", coutMaintenance, "champ", QStringLiteral("douze"),
         QStringLiteral("Montant invalide.")},
        {"loyer encaissé", [] { return surPage(encaisserLoyer, "saisieMontant", "confirmer"); }, "champ",
         QStringLiteral("cent mille"), QStringLiteral("Montant invalide.")},
        {"reversement au propriétaire", reversement, "montant", QStringLiteral("1500,5"),
         QStringLiteral("Montant invalide.")},
        {"paiement d'une créance", feuillePaiement, "montant", QStringLiteral("25OO"),
         QStringLiteral("Montant ou mode de paiement invalide.")},
        {"mouvement d'un projet", mouvementProjet, "montant", QStringLiteral("douze"), QStringLiteral("Montant invalide.")},
        {"seuil d'un palier de fidélité", palier, "seuil", QStringLiteral("cent"),
         QStringLiteral("Le seuil de points doit être au moins 1.")},
        {"points par vente du programme de fidélité", programmeFidelite, "points", QStringLiteral("trois"),
         QStringLiteral("Saisissez le nombre de points par vente (au moins 1).")},
        {"valeur de la réduction d'une promotion", promotion, "valeurReduction", QStringLiteral("dix"),
         QStringLiteral("Saisissez la valeur de la réduction.")},
        {"nouvel identifiant", [] { return compte<ChangerIdentifiantPage>("/compte/identifiant", "enregistrer"); },
         "identifiant", QStringLiteral("awa k"),
         QStringLiteral("Identifiant : 3 à 60 caractères (lettres, chiffres, . _ - @), sans espace.")},
        {"salaire d'un employé", employe, "salaireBase", QStringLiteral("douze"), QStringLiteral("Salaire invalide.")},
        {"surface d'un bien",
         [] { return surBien([](SessionController &s) { return new BienFormPage(s); }, {{"nom", QStringLiteral("Villa")}}); },
         "surface", QStringLiteral("grand"), QStringLiteral("Surface invalide.")},
        {"loyer d'une location",
         [] { return surBien([](SessionController &s) { return new LocationFormPage(s, QStringLiteral("b-1")); }); },
         "loyer", QStringLiteral("cent"), QStringLiteral("Loyer invalide.")},
        {"prix d'une vente de bien",
         [] { return surBien([](SessionController &s) { return new VenteFormPage(s, QStringLiteral("b-1")); }); }, "prix",
         QStringLiteral("cher"), QStringLiteral("Prix de vente invalide.")},
        {"nom d'un propriétaire",
         [] { return surBien([](SessionController &s) { return new ProprietaireFormPage(s); }); }, "nom",
         QStringLiteral("  "), QStringLiteral("Le nom est obligatoire.")},
        {"commission d'un propriétaire",
         [] {
             // The owner's name is filled here, whereas the row before leaves it as two spaces to
             // have the name itself refused.
             return surBien([](SessionController &s) { return new ProprietaireFormPage(s); },
                            {{"nom", QStringLiteral("Zadi")}});
         },
         "taux", QStringLiteral("dix"), QStringLiteral("Commission invalide (0 à 100 %).")},
        {"montant d'une intervention sur un bien",
         [] {
             return surBien(
                 [](SessionController &s) {
                     // The form is made for an intervention of the kind maintenance on b-1, and
                     // its subject is filled below, which leaves the amount as the only fault.
                     return new InterventionFormPage(s, QStringLiteral("b-1"), QStringLiteral("maintenance"),
                                                     Monnaie::parDefaut());
                 },
                 {{"objet", QStringLiteral("Toiture")}});
         },
         "montant", QStringLiteral("douze"), QStringLiteral("Montant invalide.")},
        {"acompte d'une réservation de bien",
         [] { return surBien([](SessionController &s) { return new ReservationBienFormPage(s, Monnaie::parDefaut()); }); },
         "acompte", QStringLiteral("dix"), QStringLiteral("Acompte invalide.")},
        {"budget d'un projet",
         [] {
             auto ecran = std::make_shared<EcranProjets>();
             // Built while ecran is still held here: the next line moves it into the call. Unlike
             // the property forms, this one needs no existing record.
             auto *page = new ProjetFormPage(ecran->banc.controleur());
             return formeBiens(std::move(ecran), page, {{"nom", QStringLiteral("Immeuble")}});
         },
         "budget", QStringLiteral("abc"), QStringLiteral("Budget prévu invalide.")},
        {"durée d'une tâche",
         [] {
             auto ecran = std::make_shared<EcranProjets>();
             auto *page = new TacheFormPage(ecran->banc.controleur());
             // This form is confirmed by a button named creer, so the default name enregistrer is
             // replaced.
             return formeBiens(std::move(ecran), page, {{"titreTache", QStringLiteral("Coffrage")}}, "creer");
         },
         "duree", QStringLiteral("abc"), QStringLiteral("Durée estimée invalide.")},
        {"montant d'une dépense", depense, "montant", QStringLiteral("douze"),
         QStringLiteral("Saisissez un montant supérieur à zéro.")},
        {"montant d'un versement", versement, "versementMontant", QStringLiteral("abc"), QStringLiteral("Montant invalide.")},
        {"sujet d'un ticket au support", [] { return compte<NouveauTicketPage>("/support/tickets", "envoyer"); }, "sujet",
         QStringLiteral("ab"), QStringLiteral("Indiquez un sujet (3 caractères minimum).")},
        {"montant d'une écriture manuelle",
         [] {
             // A fixed moment is passed instead of the current time, so the form does not change
             // with the day the test runs.
             return formeGestion<EcritureManuellePage>({droits::comptabilite_config}, "enregistrer",
                                                       QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
         }, "montant", QStringLiteral("douze"),
         QStringLiteral("Montant invalide.")},
        {"début d'une tranche d'impôt", [] { return formePaie<FormTranche>("formTranche"); }, "de",
         QStringLiteral("mille"), QStringLiteral("Début de tranche invalide.")},
        {"plafond d'une cotisation sociale", [] { return formePaie<FormCotisation>("formCotisation"); }, "plafond",
         QStringLiteral("mille"), QStringLiteral("Plafond invalide.")},
        {"quantité comptée sur la page d'un inventaire", comptageInventaire, "compte", QStringLiteral("-1"),
         QStringLiteral("Quantité invalide.")},
        {"quantité comptée d'un seul produit", comptageProduit, "quantite", QStringLiteral("beaucoup"),
         QStringLiteral("Quantité invalide.")},
        // Read whole, but the line's tax no longer holds in an amount.
        {"ligne d'un devis au total trop grand", ligneDevis, "prix", QStringLiteral("1000000000000000"),
         QStringLiteral("Total trop grand : réduisez la quantité ou le prix.")},
        {"quantité d'un transfert qu'aucun nombre ne tient", quantiteTransfert, "quantite", QStringLiteral("1e30"),
         QStringLiteral("Quantité trop grande.")},
        {"nom d'un utilisateur",
         [] { return formeGestion<UtilisateurFormPage>({droits::users_create, droits::users_assign_group}, "enregistrer"); },
         "nom", QStringLiteral("K"), QStringLiteral("2 caractères minimum")},
        {"nom d'un groupe de droits",
         [] {
             // The empty optional means no existing group, so the form creates one.
             // CATALOGUE_DROITS has to be a string literal, as QStringLiteral accepts nothing
             // else.
             return formeGestion<GroupeFormPage>({droits::groups_create}, "enregistrer", std::optional<QString>(),
                                                 QStringLiteral(CATALOGUE_DROITS));
         },
         "nom", QStringLiteral("A"), QStringLiteral("2 caractères minimum")},
        {"quantité d'une ligne de devis", [] { return surPage(editerLigneDocument, "dialogueLigne", "ok"); }, "quantite",
         QStringLiteral("deux"), QStringLiteral("Quantité invalide.")},
        {"largeur d'un modèle d'étiquettes", modeleEtiquette, "largeur", QStringLiteral("large"),
         QStringLiteral("Largeur invalide.")},
        {"quantité d'un composant d'un plat", composition, "quantite", QStringLiteral("abc"),
         QStringLiteral("Quantité invalide pour Riz.")},
    };
    // A row's fatal failure ends that row only: the next ones still say theirs.
    const auto verifier = [](const Cas &c) {
        // Lives until the lambda returns, on a failed assertion too, and takes its screen down
        // with it before the next row begins.
        Saisie saisie = c.ouvrir();
        ASSERT_NE(saisie.cadre, nullptr);
        // Looked up at each use because some forms rebuild their fields, which would leave a
        // stored pointer dangling.
        const auto champ = [&] { return saisie.cadre->findChild<ChampTexte *>(QString::fromLatin1(c.champ)); };
        ASSERT_NE(champ(), nullptr);
        EcranReferentiels::retaper(champ()->champ(), c.tape);
        // Some screens queue their set-up's own operations.
        const std::size_t envois = saisie.envois();
        saisie.confirmer();
        // The order of the conditions matters: the form still exists, then the field, then its
        // error. If the form accepts the value and closes, the wait fails here instead of reading
        // a deleted widget.
        ASSERT_TRUE(attendreQue([&] { return saisie.cadre && champ() && champ()->erreur(); }, "le refus"));
        EXPECT_TRUE(saisie.cadre->isVisible());
        EXPECT_EQ(champ()->texte(), c.tape);
        // The whole message is compared, so one meant for another field does not pass.
        EXPECT_EQ(champ()->erreur(), c.message);
        // The inner line edit carries its own erreur property, apart from the message. If it was
        // never set, toBool gives false and the check fails.
        EXPECT_TRUE(champ()->champ()->property("erreur").toBool());
        // Asks the window which child holds its focus, not the application. This answer does not
        // need the window to be active, so no wait for activation is necessary.
        EXPECT_EQ(champ()->champ()->window()->focusWidget(), champ()->champ());
        // Compared with the count taken just before confirming, so operations queued while the
        // screen was set up do not matter and a refusal must add none.
        EXPECT_EQ(saisie.envois(), envois);
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifier(c);
    }
}
