/*
 * Runs the page of one restaurant order, from picking products to kitchen, payment or
 * cancellation. charger reads rights, currency, products and table; construireCorps builds the
 * widgets and follows the order if there is one. Two observers then keep _commande and _lignes
 * current and redraw through _majCommande and _majLignes, so actions call the service through
 * executer and leave the redrawing to them. A new order has an empty _commandeUuid until its first
 * product is added. Coroutines that wait check that the page is still displayed before they act on
 * it.
 */
#include "ui/resto/commande_resto_page.h"

#include "ui/commun/modale.h"
#include "caisse/caisse_service.h"
#include "data/app_database.h"
#include "data/parametres/parametre_de.h"
#include "data/requete_surveillee.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/droits.h"
#include "resto/resto_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "ui/caisse/caisse_de.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/fermeture_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/scanner_page.h"
#include "ui/resto/bon_cuisine_pdf.h"
#include "ui/resto/choisir_dans_liste.h"
#include "ui/resto/choisir_motif.h"
#include "ui/resto/icones_commande.h"
#include "ui/resto/resto_de.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/commun/avec_monnaie.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The product type that is left out of the search results; other types are named before the price.
const QString simple = QStringLiteral("Simple");

bool estEncours(const CommandeRestoLocale &commande)
{
    return commande.statut() == texteDe(CommandeRestoLocaleStatut::encours);
}

QToolButton *boutonLigne(const char *nom, const QIcon &icone, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(QLatin1StringView(nom));
    bouton->setIcon(icone);
    bouton->setIconSize(QSize(20, 20));
    bouton->setAutoRaise(true);
    bouton->setToolTip(infobulle);
    return bouton;
}

// Plain text, so a product name or a reason containing markup is shown as it was typed.
QLabel *texte(const char *nom, const QString &contenu)
{
    auto *label = new QLabel(contenu);
    label->setObjectName(QLatin1StringView(nom));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The ticket of a batch just sent, with its print and share; printed only
// from here, on demand.
QCoro::Task<> montrerBon(QWidget *page, BonCuisinePdf bon)
{
    // From the second batch on, the ticket is an addition to what the kitchen already has.
    const QString titre = bon.bon.numeroLot > 1 ? QStringLiteral("Envoyé en cuisine (ajout)")
                                                : QStringLiteral("Envoyé en cuisine");
    QPointer<QDialog> dialogue(new QDialog(page->window()));
    dialogue->setObjectName(QStringLiteral("bonCuisine"));
    dialogue->setWindowTitle(titre);
    dialogue->setModal(true);
    dialogue->setMinimumWidth(380);
    auto *disposition = new QVBoxLayout(dialogue.data());
    disposition->setContentsMargins(20, 18, 20, 18);
    disposition->setSpacing(12);
    disposition->addWidget(texte("titreDialogue", titre));
    auto *contenu = new QPlainTextEdit(bon.enTexte());
    contenu->setObjectName(QStringLiteral("texteBon"));
    contenu->setReadOnly(true);
    contenu->setFont(QFont(QStringLiteral("monospace")));
    contenu->setMinimumHeight(220);
    disposition->addWidget(contenu, 1);

    auto *boutons = new QHBoxLayout;
    // Adds each button to the row as it is made, so the order of the calls is the order on screen.
    // It captures by reference and is used before the coroutine first suspends.
    const auto ajouter = [&](const char *nom, const QString &libelle, Role role) {
        auto *bouton = new QPushButton(libelle);
        bouton->setObjectName(QLatin1StringView(nom));
        donnerRole(bouton, role);
        bouton->setAutoDefault(false);
        boutons->addWidget(bouton);
        return bouton;
    };
    boutons->addStretch();
    QPushButton *partager = ajouter("partager", QStringLiteral("Partager"), Role::contour);
    QPushButton *imprimer = ajouter("imprimer", QStringLiteral("Imprimer"), Role::contour);
    QPushButton *fermer = ajouter("fermer", QStringLiteral("Fermer"), Role::primaire);
    disposition->addLayout(boutons);
    // Enter closes the ticket, wherever the cursor is in it.
    fermer->setDefault(true);
    fermer->setFocus(Qt::OtherFocusReason);
    QDialog *cadre = dialogue.data();
    QObject::connect(fermer, &QPushButton::clicked, cadre, &QDialog::accept);
    // Each handler keeps its own copy of the ticket. The dialog is both the context of the
    // connection and the parent given to the action, so the share dialog opens from the ticket.
    QObject::connect(partager, &QPushButton::clicked, cadre, [cadre, bon] {
        lancerAction(cadre, [cadre, bon]() -> QCoro::Task<> { co_await bon.partager(cadre); });
    });
    QObject::connect(imprimer, &QPushButton::clicked, cadre, [cadre, bon] {
        lancerAction(cadre, [cadre, bon]() -> QCoro::Task<> { co_await bon.imprimer(cadre); });
    });
    // How the dialog ended does not matter: nothing is done after it.
    co_await modale(cadre);
}

} // namespace

// A missing order becomes an empty _commandeUuid, which the rest of the page reads as "not created
// yet". The table, if given, is where the first product will open the order.
CommandeRestoPage::CommandeRestoPage(SessionController &session, std::optional<QString> commandeUuid,
                                     std::optional<QString> tableUuid, QWidget *parent)
    : PageChargee(QStringLiteral("Commande"), parent)
    , _session(session)
    , _commandeUuid(commandeUuid.value_or(QString()))
    , _tableUuid(std::move(tableUuid))
{
    setObjectName(QStringLiteral("commandeResto"));
    _boutonMenu = PageTitree::boutonIcone(icones::Forme::menu, QStringLiteral("menuCommande"),
                                          QStringLiteral("Actions de la commande"));
    // A single click opens the menu, as the button has no action of its own.
    _boutonMenu->setPopupMode(QToolButton::InstantPopup);
    _menu = new QMenu(_boutonMenu);
    _boutonMenu->setMenu(_menu);
    // Hidden until _majMenu finds an order to act on.
    _boutonMenu->hide();
    page()->ajouterAction(_boutonMenu);
}

CommandeRestoPage::~CommandeRestoPage() = default;

QCoro::Task<> CommandeRestoPage::charger()
{
    RestoService &resto = restoDe(_session);
    _droits = resto.mesDroits();
    _monnaie = monnaieSession(_session);
    AppDatabase &db = *_session.db();
    // Emptied first, so that loading again does not keep products that have since gone.
    _produits.clear();
    for (ProduitLocal &produit : db.selectionner(db.produitsLocaux()))
        _produits.insert(produit.uuid(), std::move(produit));
    // Read when the page was given a table. An order opened by its own uuid leaves _table empty
    // and is titled "Commande" if it has a table.
    if (_tableUuid)
        _table = db.tablesRestoLocales().trouver(*_tableUuid);
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

QWidget *CommandeRestoPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("commande"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(10);

    _bandeau = texte("bandeauAttente",
                     QStringLiteral("Commande en attente : reprenez-la pour la modifier ou l'encaisser."));
    _bandeau->setWordWrap(true);
    _bandeau->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 10px; border-radius: 6px;")
                                .arg(QColor(couleurs::fondAvertissement).name(), QColor(couleurs::texteAvertissement).name()));
    disposition->addWidget(_bandeau);

    _recherche = new QWidget;
    auto *blocRecherche = new QVBoxLayout(_recherche);
    blocRecherche->setContentsMargins(0, 0, 0, 0);
    auto *ligneRecherche = new QHBoxLayout;
    _champRecherche = new QLineEdit;
    _champRecherche->setObjectName(QStringLiteral("recherche"));
    _champRecherche->setPlaceholderText(QStringLiteral("Plat, boisson, code-barres"));
    _champRecherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    auto *scanner = boutonLigne("scanner", icones::icone(icones::Forme::scanner, QColor(couleurs::marine)),
                                QStringLiteral("Scanner"));
    // The search runs again at each change of the text, without waiting for Enter.
    connect(_champRecherche, &QLineEdit::textChanged, this, [this](const QString &saisi) { _chercher(saisi); });
    connect(scanner, &QToolButton::clicked, this, [this] { _scanner(); });
    ligneRecherche->addWidget(_champRecherche, 1);
    ligneRecherche->addWidget(scanner);
    blocRecherche->addLayout(ligneRecherche);
    auto *resultats = new QWidget;
    resultats->setObjectName(QStringLiteral("resultats"));
    _listeResultats = new QVBoxLayout(resultats);
    _listeResultats->setContentsMargins(0, 0, 0, 0);
    _listeResultats->setSpacing(2);
    auto *defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setObjectName(QStringLiteral("defilementResultats"));
    defilement->setMinimumHeight(140);
    defilement->setWidget(resultats);
    blocRecherche->addWidget(defilement, 1);
    // The products take two thirds of the height, the order's lines the
    // rest: a list of two rows over an empty page made the waiter scroll for
    // every dish.
    disposition->addWidget(_recherche, 2);

    disposition->addWidget(separateur());
    // Left empty here: _majLignes puts the lines in it and replaces them at each change.
    _zoneLignes = new QVBoxLayout;
    disposition->addLayout(_zoneLignes, 1);

    auto *pied = new QWidget;
    pied->setObjectName(QStringLiteral("piedCommande"));
    auto *barre = new QHBoxLayout(pied);
    barre->setContentsMargins(0, 8, 0, 0);
    _total = texte("total", QString());
    _total->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
    _cuisine = new QPushButton(QIcon(icones_commande::dessin(icones_commande::Forme::grill, 20, QColor(couleurs::surCouleur))),
                               QStringLiteral("Cuisine"));
    _cuisine->setObjectName(QStringLiteral("cuisine"));
    donnerRole(_cuisine, Role::secondaire);
    _encaisserBouton = new QPushButton(QStringLiteral("Encaisser"));
    _encaisserBouton->setObjectName(QStringLiteral("encaisser"));
    donnerRole(_encaisserBouton, Role::primaire);
    // The handler goes through lancerAction because _envoyerEnCuisine is a coroutine that stays
    // suspended while its ticket is shown.
    connect(_cuisine, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _envoyerEnCuisine(); }); });
    connect(_encaisserBouton, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _encaisser(); }); });
    barre->addWidget(_total, 1);
    barre->addWidget(_cuisine);
    barre->addWidget(_encaisserBouton);
    disposition->addWidget(pied);

    // The first drawing uses what is known so far, which for a new order is nothing. It comes
    // after the widgets are made, since these methods write to them.
    _majCommande();
    _majLignes();
    _chercher(_champRecherche->text());
    // An order that already exists is followed from here, a new one from _ajouter. The second test
    // avoids subscribing again if the body is rebuilt.
    if (!_commandeUuid.isEmpty() && !_suiviCommande)
        _suivre();
    return corps;
}

// True as well when there is no order yet; otherwise the search would be hidden and no first
// product could be added.
bool CommandeRestoPage::_modifiable() const
{
    return !_commande || estEncours(*_commande);
}

// Looks in the rights read by charger, so a right changed since then counts after the next load.
bool CommandeRestoPage::_droit(const QString &code) const
{
    return _droits.contains(code);
}

void CommandeRestoPage::_suivre()
{
    RestoService &resto = restoDe(_session);
    // The subscriptions are kept in members, and their callbacks use this page. Each callback
    // stores the new value before redrawing, because the drawing methods read the members and take
    // no argument.
    _suiviCommande = resto.observerCommande(_commandeUuid, [this](const std::optional<CommandeRestoLocale> &commande) {
        _commande = commande;
        _majCommande();
        // What a line offers depends on the order's state.
        _majLignes();
    });
    // Redraws the lines alone: the total and the buttons depend on the order, which the other
    // observer brings.
    _suiviLignes = resto.observerLignes(_commandeUuid, [this](const std::vector<CommandeRestoLigneLocale> &lignes) {
        _lignes = lignes;
        _majLignes();
    });
}

void CommandeRestoPage::_majCommande()
{
    // The body may not be built yet, in which case construireCorps draws this state later.
    if (!_total)
        return;
    // Either source is enough: a page opened on a table has _table before any order exists, and an
    // existing order carries its own tableUuid.
    const bool aTable = (_commande && _commande->tableUuid()) || _table;
    if (aTable)
        definirTitre(_table ? RestoService::libelleTable(*_table) : QStringLiteral("Commande"));
    else
        definirTitre(QStringLiteral("À emporter"));
    const bool modifiable = _modifiable();
    _bandeau->setVisible(_commande && _commande->statut() == texteDe(CommandeRestoLocaleStatut::attente));
    _recherche->setVisible(modifiable);
    _total->setText(QStringLiteral("Total ") + _monnaie.formater(_commande ? _commande->totalMineur() : 0));
    // _modifiable() is true without an order, so the order itself is tested too: a new page has
    // both buttons disabled. Payment also needs a total above zero, while the kitchen does not.
    _cuisine->setEnabled(_commande && modifiable);
    _encaisserBouton->setEnabled(_commande && modifiable && _commande->totalMineur() > 0);
    _majMenu();
}

void CommandeRestoPage::_majLignes()
{
    // Same guard as in _majCommande: without the body there is no layout to fill.
    if (!_zoneLignes)
        return;
    // A click may still be running in the former lines.
    if (_contenuLignes) {
        // Hidden at once because deleteLater waits for the event loop, and the old lines would
        // otherwise show beside the new ones.
        _contenuLignes->hide();
        _contenuLignes->deleteLater();
    }
    QWidget *contenu;
    // Two different empty states: no order has been created, or the order exists and has no line.
    if (_commandeUuid.isEmpty()) {
        contenu = ecranVide(QStringLiteral("Cliquez sur un article pour démarrer la commande."));
    } else if (_lignes.empty()) {
        contenu = ecranVide(QStringLiteral("Aucun article."));
    } else {
        contenu = new QWidget;
        auto *pile = new QVBoxLayout(contenu);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->setSpacing(0);
        for (std::size_t i = 0; i < _lignes.size(); ++i) {
            if (i > 0)
                pile->addWidget(separateur());
            pile->addWidget(_ligne(_lignes[i]));
        }
    }
    contenu->setObjectName(QStringLiteral("lignes"));
    // Remembered so that the next call can remove it.
    _contenuLignes = contenu;
    _zoneLignes->addWidget(contenu);
    contenu->show();
}

// Builds the row of one line: its mark, its text, its total and the buttons its state and the
// user's rights allow. The two early returns cut the row short for a cancelled line and for an
// order that cannot be changed.
QWidget *CommandeRestoPage::_ligne(const CommandeRestoLigneLocale &ligne)
{
    const bool annulee = ligne.statut() == texteDe(CommandeRestoLigneLocaleStatut::annulee);
    QPixmap marque;
    QString etat;
    // The order of the tests matters. A cancelled line may have been sent, and a served one can
    // still be marked as sent, so the latest stage is looked for first.
    if (annulee) {
        marque = icones::dessin(icones::Forme::bloque, 24, QColor(couleurs::rouge));
        etat = QStringLiteral("annulee");
    } else if (ligne.servie()) {
        marque = icones::dessin(icones::Forme::valider, 24, QColor(couleurs::vert));
        etat = QStringLiteral("servie");
    } else if (ligne.envoye()) {
        marque = icones_commande::dessin(icones_commande::Forme::flamme, 24, QColor(couleurs::aTraiter));
        etat = QStringLiteral("envoyee");
    } else {
        marque = icones_commande::dessin(icones_commande::Forme::note, 24, QColor(couleurs::gris));
        etat = QStringLiteral("nouvelle");
    }
    const auto produit = _produits.constFind(ligne.produitUuid());
    // A product that is not in the map read by charger still gets a row, under a general name.
    const QString libelle = produit != _produits.cend() ? produit->libelle() : QStringLiteral("Produit");
    // A line served from the second batch reads "Cuisine lot 2  -  servi"; the same line before
    // serving reads "Cuisine lot 2".
    QString sousTitre;
    if (annulee)
        sousTitre = QStringLiteral("Annulé : ") + ligne.motifAnnulation().value_or(QString());
    else if (ligne.envoye())
        sousTitre = QStringLiteral("Cuisine lot ") + QString::number(ligne.lotCuisine().value_or(0))
            + (ligne.servie() ? QStringLiteral("  -  servi") : QString());
    else
        sousTitre = QStringLiteral("Pas encore envoyé");

    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("ligne"));
    rangee->setProperty("uuid", ligne.uuid());
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(4, 8, 4, 8);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("etat"));
    icone->setProperty("etat", etat);
    icone->setPixmap(marque);
    disposition->addWidget(icone);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    QLabel *titre = texte("titreLigne", QString::number(ligne.quantite()) + QStringLiteral(" x ") + libelle);
    if (annulee) {
        QFont barree = titre->font();
        barree.setStrikeOut(true);
        titre->setFont(barree);
    }
    textes->addWidget(titre);
    QLabel *sous = texte("sousTitreLigne", sousTitre);
    sous->setWordWrap(true);
    textes->addWidget(sous);
    disposition->addLayout(textes, 1);
    // A cancelled line shows no total and offers nothing more.
    if (annulee)
        return rangee;

    QLabel *total = texte("totalLigne", _monnaie.formater(ligne.totalMineur()));
    total->setStyleSheet(QStringLiteral("font-weight: 700;"));
    disposition->addWidget(total);
    // An order on hold or paid shows its totals but no buttons.
    if (!_modifiable())
        return rangee;
    // Copied, since the handlers run long after the reference to the line has gone.
    const QString uuid = ligne.uuid();
    if (!ligne.envoye()) {
        // The handlers send a full quantity, worked out from the one drawn: at 3, minus asks for 2
        // and plus for 4. A change redraws the row with new handlers. At 1, minus is disabled, so
        // a line leaves the order through "Retirer" and not by reaching zero.
        const qint64 quantite = ligne.quantite();
        QToolButton *moins = boutonLigne("moins", icones::icone(icones::Forme::moins, QColor(couleurs::marine)),
                                         QStringLiteral("Moins"));
        moins->setEnabled(quantite > 1);
        QToolButton *plus = boutonLigne("plus", icones::icone(icones::Forme::ajout, QColor(couleurs::marine)),
                                        QStringLiteral("Plus"));
        connect(moins, &QToolButton::clicked, this, [this, uuid, quantite] { _changerQuantite(uuid, quantite - 1); });
        connect(plus, &QToolButton::clicked, this, [this, uuid, quantite] { _changerQuantite(uuid, quantite + 1); });
        disposition->addWidget(moins);
        disposition->addWidget(plus);
    } else if (!ligne.servie()) {
        QToolButton *servi = boutonLigne("servi", icones::icone(icones::Forme::valider, QColor(couleurs::vert)),
                                         QStringLiteral("Servi"));
        connect(servi, &QToolButton::clicked, this, [this, uuid] {
            executer(this, _session, [this, uuid] { restoDe(_session).marquerLigneServie(uuid); });
        });
        disposition->addWidget(servi);
    }
    // Taking off a line the kitchen has already received needs a different right from taking off
    // one it has not.
    const bool peutRetirer = ligne.envoye() ? _droit(droits::resto_ventes_annuler_apres_preparation)
                                            : _droit(droits::resto_ventes_supprimer_ligne);
    if (peutRetirer) {
        QToolButton *retirer = boutonLigne("retirer", icones::icone(icones::Forme::supprimer, QColor(couleurs::rouge)),
                                           QStringLiteral("Retirer"));
        // The whole line is copied: _retirer may wait for a reason while the observer replaces
        // _lignes.
        connect(retirer, &QToolButton::clicked, this,
                [this, ligne] { lancerAction(this, [this, ligne] { return _retirer(ligne); }); });
        disposition->addWidget(retirer);
    }
    return rangee;
}

void CommandeRestoPage::_chercher(const QString &texteSaisi)
{
    // Trimmed, so that spaces around a typed or pasted code do not spoil the search.
    _resultats = caisseDe(_session).rechercher(texteSaisi.trimmed());
    _montrerResultats();
}

void CommandeRestoPage::_montrerResultats()
{
    // takeAt hands over the layout item but not its widget, so each is deleted separately. The
    // closing stretch is an item without a widget, hence the test.
    while (QLayoutItem *element = _listeResultats->takeAt(0)) {
        if (QWidget *ancien = element->widget()) {
            ancien->hide();
            ancien->deleteLater();
        }
        delete element;
    }
    for (const ProduitLocal &produit : _resultats) {
        const QString type = produit.typeProduit();
        // A "Simple" product shows its price alone; another type comes first, then the separator
        // and the price.
        const QString sousTitre = (type == simple ? QString() : type + QStringLiteral("  -  "))
            + _monnaie.formater(produit.prixVenteMineur());
        auto *ligne = new LigneCompte(QPixmap(), produit.libelle(), sousTitre);
        ligne->setObjectName(QStringLiteral("resultat"));
        ligne->setProperty("uuid", produit.uuid());
        auto *plus = new QLabel;
        plus->setPixmap(icones::dessin(icones::Forme::ajout, 20, QColor(couleurs::marine)));
        ligne->ajouterFin(plus);
        // Copied, because _resultats is replaced by the next search while this handler may still
        // be connected.
        const QString uuid = produit.uuid();
        connect(ligne, &LigneCompte::clicked, this, [this, uuid] { _ajouter(uuid); });
        _listeResultats->addWidget(ligne);
        ligne->show();
    }
    // Keeps a few results at the top of the area; the next call removes it with the rows.
    _listeResultats->addStretch();
}

void CommandeRestoPage::_scanner()
{
    auto *scanner = new ScannerPage;
    connect(scanner, &ScannerPage::codeLu, this, [this](const QString &code) {
        // The code arrives later from another page, so this one may no longer be on display.
        if (!estAffichee(QPointer<QWidget>(this)))
            return;
        std::optional<ProduitLocal> produit;
        // A lookup that fails stops here. One that succeeds without finding a product goes on to
        // the message about an unknown code.
        if (!reussir(this, [&] { produit = caisseDe(_session).parCodeBarres(code); }))
            return;
        if (!produit) {
            afficherSnack(this, QStringLiteral("Code inconnu : ") + code, Role::erreur);
            return;
        }
        // From here a scanned product follows the same path as a clicked one, including the
        // creation of the order.
        _ajouter(produit->uuid());
    });
    NavigationGlobale::empiler(scanner);
}

// Adds one product, creating the order if needed. The first call passes no order along with the
// table, and the uuid that comes back becomes the page's order; later calls pass that uuid.
void CommandeRestoPage::_ajouter(const QString &produitUuid)
{
    const std::optional<QString> commande =
        _commandeUuid.isEmpty() ? std::nullopt : std::optional<QString>(_commandeUuid);
    QString obtenue;
    // On failure _commandeUuid is unchanged, so a first product that was refused can simply be
    // tried again.
    if (!executer(this, _session,
                  [&] { obtenue = restoDe(_session).ajouterProduit(commande, produitUuid, _tableUuid); }))
        return;
    // Done for the first product alone; the observers then stay on the same order, and later
    // products reach the page through them.
    if (_commandeUuid.isEmpty()) {
        _commandeUuid = obtenue;
        _suivre();
    }
}

void CommandeRestoPage::_changerQuantite(const QString &ligneUuid, qint64 quantite)
{
    // quantite is the new quantity of the line, not a difference.
    executer(this, _session, [this, ligneUuid, quantite] { restoDe(_session).changerQuantite(ligneUuid, quantite); });
}

void CommandeRestoPage::_majMenu()
{
    // An entry may still be running its action.
    for (QAction *ancienne : _menu->actions()) {
        _menu->removeAction(ancienne);
        ancienne->deleteLater();
    }
    // Set before the early return, so the button also disappears if the observer reports that the
    // order has gone.
    _boutonMenu->setVisible(_commande.has_value());
    if (!_commande)
        return;
    const QString statut = _commande->statut();
    const QString cuisine = _commande->statutCuisine().value_or(QString());
    const bool payee = statut == texteDe(CommandeRestoLocaleStatut::payee);
    // For entries that run their own course, usually with a dialog. operation, below, is for those
    // that make a single service call and show a message.
    const auto entree = [this](const char *nom, const QString &libelle, std::function<void()> action) {
        QAction *element = _menu->addAction(libelle);
        element->setObjectName(QLatin1StringView(nom));
        connect(element, &QAction::triggered, this, std::move(action));
    };
    const auto operation = [this](const char *nom, const QString &libelle, const QString &succes,
                                  std::function<void(RestoService &, const QString &)> faire, bool fermer = false) {
        // The uuid is fixed when the menu is built, and the handler copies whatever it needs
        // because it runs after this method has returned.
        const QString uuid = _commandeUuid;
        QAction *element = _menu->addAction(libelle);
        element->setObjectName(QLatin1StringView(nom));
        connect(element, &QAction::triggered, this, [this, uuid, succes, faire, fermer] {
            // The page closes when the call succeeded and the entry asks for it; after a failure
            // it stays open on the order.
            if (executer(this, _session, [&] { faire(restoDe(_session), uuid); }, succes) && fermer)
                fermerPage(this);
        });
    };
    // Putting on hold closes the page, resuming leaves it open. The status has one value at a
    // time, so the two entries are not offered together.
    if (statut == texteDe(CommandeRestoLocaleStatut::encours) && _droit(droits::resto_ventes_attente))
        operation("attente", QStringLiteral("Mettre en attente"), QStringLiteral("Commande mise en attente"),
                  [](RestoService &resto, const QString &uuid) { resto.mettreEnAttente(uuid); }, true);
    if (statut == texteDe(CommandeRestoLocaleStatut::attente) && _droit(droits::resto_ventes_reprendre))
        operation("reprendre", QStringLiteral("Reprendre"), QStringLiteral("Commande reprise"),
                  [](RestoService &resto, const QString &uuid) { resto.reprendre(uuid); });
    // Needs an order that has a table, so a takeaway order does not get this entry.
    if (_commande->tableUuid() && !payee)
        entree("changerTable", QStringLiteral("Changer de table"),
               [this] { lancerAction(this, [this] { return _changerTable(); }); });
    if (_droit(droits::resto_ventes_transferer_serveur) && !payee)
        entree("transferer", QStringLiteral("Transférer à un autre serveur"),
               [this] { lancerAction(this, [this] { return _transferer(); }); });
    // Makes the service call for one kitchen step. The code is captured by value, since the entry
    // is triggered after etape has gone.
    const auto etape = [](const QString &code) {
        return [code](RestoService &resto, const QString &uuid) { resto.changerStatutCuisine(uuid, code); };
    };
    using Etats = RestoCommandesEtats;
    // The kitchen steps follow the current one. In preparation, the order can be marked ready or
    // directly served; once ready, served; once served, to be settled.
    if (cuisine == Etats::enPreparation)
        operation("prete", QStringLiteral("Marquer prête"), QStringLiteral("Commande prête"), etape(QStringLiteral("pret")));
    if (cuisine == Etats::enPreparation || cuisine == Etats::prete)
        operation("servie", QStringLiteral("Marquer servie"), QStringLiteral("Commande servie"),
                  etape(QStringLiteral("servi")));
    if (cuisine == Etats::servie)
        operation("aEncaisser", QStringLiteral("Marquer à encaisser"), QStringLiteral("Table à encaisser"),
                  etape(QStringLiteral("a_encaisser")));
    // Either of the two rights is enough to be offered the cancellation.
    if (_droit(droits::resto_ventes_annuler) || _droit(droits::resto_ventes_supprimer))
        entree("annuler", QStringLiteral("Annuler la commande"),
               [this] { lancerAction(this, [this] { return _annuler(); }); });
}

// Removes one line. The line is taken by value because the coroutine can be suspended while the
// list it came from is rebuilt.
QCoro::Task<> CommandeRestoPage::_retirer(CommandeRestoLigneLocale ligne)
{
    const QPointer<QWidget> moi(this);
    MotifChoisi motif;
    // A reason is asked for when the kitchen already has the article. Otherwise motif stays as
    // constructed and the line is removed without a question.
    if (ligne.envoye()) {
        const QString titre = QStringLiteral("Annuler un article déjà envoyé en cuisine");
        const std::optional<MotifChoisi> choisi = co_await choisirMotif(this, _session, titre);
        // Stops if the user dismissed the dialog or if the page was left while it was open.
        if (!choisi || !estAffichee(moi))
            co_return;
        motif = *choisi;
    }
    const QString uuid = ligne.uuid();
    // Capturing locals by reference is fine here: executer gives its result directly, before the
    // coroutine ends.
    executer(this, _session, [this, &uuid, &motif] { restoDe(_session).supprimerLigne(uuid, motif); });
}

QCoro::Task<> CommandeRestoPage::_envoyerEnCuisine()
{
    std::optional<BonCuisine> bon;
    const QString uuid = _commandeUuid;
    // A failed call ends here, which keeps it apart from a call that worked but had nothing new to
    // send, tested next.
    if (!executer(this, _session, [&] { bon = restoDe(_session).envoyerEnCuisine(uuid); }))
        co_return;
    if (!bon) {
        afficherSnack(this, QStringLiteral("Rien de nouveau à envoyer en cuisine."), Role::texte);
        co_return;
    }
    // Read at each sending, so a changed paper width applies from the next ticket. Without the
    // setting, "80" is used.
    const QString largeur =
        parametreDe<QString>(*_session.db(), QStringLiteral("ticket_largeur_mm"), QStringLiteral("80"));
    BonCuisinePdf imprimable(std::move(*bon), largeur);
    co_await montrerBon(this, std::move(imprimable));
}

// Opens the payment page, waits for it and for a receipt that may replace it, then leaves the
// order if it has been settled.
QCoro::Task<> CommandeRestoPage::_encaisser()
{
    const QPointer<QWidget> moi(this);
    const QString uuid = _commandeUuid;
    QWidget *paiement = pageOuverte(PageOuverte::paiementCommande, _session, uuid);
    // Guarded before the page is pushed: from then on it can be closed and destroyed at any
    // moment.
    const QPointer<QWidget> ouverte(paiement);
    NavigationGlobale::empiler(paiement);
    co_await fermeture(ouverte);
    // A validated sale puts its receipt in the payment page's place, right
    // above this one; going back from the payment leaves this one on top.
    if (Navigateur *pile = NavigationGlobale::navigateur) {
        // With the room plan at 0 and this page at 1, a receipt on top makes the depth 3, and 3 -
        // 2 = 1 matches. Without a receipt the depth is 2 and 0 does not match, so there is
        // nothing more to wait for.
        if (moi && pile->indexOf(moi) == pile->profondeur() - 2) {
            const QPointer<QWidget> recu(pile->sommet());
            co_await fermeture(recu);
        }
    }
    if (!estAffichee(moi))
        co_return;
    // Read again from the database rather than from _commande, which depends on the observer
    // having run. An order that is paid or no longer there closes the page; an unpaid one stays
    // open.
    const auto commande = _session.db()->commandesRestoLocales().trouver(uuid);
    if (!commande || commande->statut() == texteDe(CommandeRestoLocaleStatut::payee))
        fermerPage(this);
}

QCoro::Task<> CommandeRestoPage::_changerTable()
{
    const QPointer<QWidget> moi(this);
    std::vector<TableRestoLocale> libres;
    {
        // The observer serves as a single read: it has to call back at once, and the braces end
        // its life before the list is used. The callback clears first, since each call brings the
        // whole list of tables.
        const auto lecture = restoDe(_session).observerTables([&libres](const std::vector<TableRestoLocale> &tables) {
            libres.clear();
            for (const TableRestoLocale &table : tables)
                if (table.statut() == RestoTablesEtats::libre)
                    libres.push_back(table);
        });
    }
    if (libres.empty()) {
        afficherSnack(this, QStringLiteral("Aucune table libre."), Role::texte);
        co_return;
    }
    // Built in the order of libres, so the rank chosen in the dialog is also the index of the
    // table.
    QStringList libelles;
    for (const TableRestoLocale &table : libres)
        libelles << RestoService::libelleTable(table);
    const std::optional<int> rang = co_await choisirDansListe(this, QStringLiteral("choixTable"),
                                                              QStringLiteral("Changer de table"), libelles);
    // No rank means the dialog was closed without a choice; the order then keeps its table.
    if (!rang || !estAffichee(moi))
        co_return;
    const QString commande = _commandeUuid;
    const QString table = libres.at(static_cast<std::size_t>(*rang)).uuid();
    executer(this, _session, [this, &commande, &table] { restoDe(_session).changerTable(commande, table); },
             QStringLiteral("Table changée"));
}

QCoro::Task<> CommandeRestoPage::_transferer()
{
    const QPointer<QWidget> moi(this);
    AppDatabase &db = *_session.db();
    const auto &utilisateurs = db.utilisateursLocaux();
    // Offers the users whose status is ac. The rows are kept in actifs because the dialog returns
    // a rank, which is turned back into a uuid below.
    const std::vector<UtilisateurLocal> actifs = db.selectionner(
        utilisateurs, {.condition = utilisateurs.statut().egal(texteDe(UtilisateurLocalStatut::ac))});
    QStringList noms;
    for (const UtilisateurLocal &utilisateur : actifs)
        noms << utilisateur.name();
    const std::optional<int> rang = co_await choisirDansListe(
        this, QStringLiteral("choixServeur"), QStringLiteral("Transférer à un autre serveur"), noms);
    if (!rang || !estAffichee(moi))
        co_return;
    const QString commande = _commandeUuid;
    const QString serveur = actifs.at(static_cast<std::size_t>(*rang)).uuid();
    executer(this, _session, [this, &commande, &serveur] { restoDe(_session).transfererServeur(commande, serveur); },
             QStringLiteral("Commande transférée"));
}

// Cancels the whole order, after a reason if the kitchen is concerned and a plain confirmation if
// not, and closes the page on success.
QCoro::Task<> CommandeRestoPage::_annuler()
{
    const QPointer<QWidget> moi(this);
    const QString uuid = _commandeUuid;
    std::vector<CommandeRestoLigneLocale> lignes;
    // The lines are read afresh, so the question asked does not depend on what the observer last
    // delivered.
    if (!reussir(this, [&] { lignes = restoDe(_session).lignes(uuid); }))
        co_return;
    // Counts the lines that were sent and are still in progress. With one sent line already
    // cancelled and one line not yet sent, the result is false and a confirmation is enough.
    const bool envoyees = std::any_of(lignes.begin(), lignes.end(), [](const CommandeRestoLigneLocale &ligne) {
        return ligne.envoye() && ligne.statut() == texteDe(CommandeRestoLigneLocaleStatut::encours);
    });
    MotifChoisi motif;
    if (envoyees) {
        const QString titre = QStringLiteral("Annuler une commande déjà envoyée en cuisine");
        const std::optional<MotifChoisi> choisi = co_await choisirMotif(this, _session, titre);
        if (!choisi || !estAffichee(moi))
            co_return;
        motif = *choisi;
    } else {
        // On this path motif stays as constructed and is passed to the service that way.
        const bool confirme = co_await confirmer(this, QStringLiteral("Annuler la commande ?"),
                                                 QStringLiteral("Les articles seront retirés et la table libérée."),
                                                 QStringLiteral("Annuler la commande"));
        if (!confirme || !estAffichee(moi))
            co_return;
    }
    if (executer(this, _session, [this, &uuid, &motif] { restoDe(_session).annuler(uuid, motif); },
                 QStringLiteral("Commande annulée")))
        fermerPage(this);
}
