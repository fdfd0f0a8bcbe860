/*
 * Shows the dining room as a grid of table cards and runs the actions on them. Two watches on the
 * service refill _tables and _commandes, and each then has _contenu rebuild the grid through
 * _corps, which pairs a table with its active order. A tap goes through _toucher to the order
 * page; a card's menu goes through _actions to a form, a dialog or a service call. The page does
 * not update the grid itself after an action: changes come back through the watches. Rights are
 * read once, on construction, and decide which buttons and entries exist.
 */
#include "ui/resto/resto_tables_page.h"

#include "data/requete_surveillee.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/droits.h"
#include "resto/resto_service.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/resto/carte_table.h"
#include "ui/resto/commande_resto_page.h"
#include "ui/resto/commandes_en_cours_page.h"
#include "ui/resto/dialogue_choix.h"
#include "ui/resto/dialogue_fusion.h"
#include "ui/resto/dialogue_table.h"
#include "ui/resto/etats_table.h"
#include "ui/resto/grille_cartes.h"
#include "ui/commun/icones_salle.h"
#include "ui/resto/menu_plus_resto.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/avec_monnaie.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Etats = RestoTablesEtats;

constexpr int hauteurBarre = 44;
constexpr int largeurCarte = 180, ecartCartes = 10;
constexpr double ratioCarte = 1.05;

// One right among the codes is enough; they are not all required.
bool tient(const QSet<QString> &droits, std::initializer_list<QLatin1String> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](QLatin1String code) { return droits.contains(code); });
}

// The states a user sets by hand, in the chooser's order.
const QLatin1String etatsManuels[] = {Etats::libre, Etats::occupee, Etats::reservee, Etats::inactive, Etats::fusionnee};

// A table's active order: the first of the active orders on it.
std::optional<CommandeRestoLocale> commandeDeTable(const std::vector<CommandeRestoLocale> &actives,
                                                   const QString &tableUuid)
{
    // The first match wins, so the order of the list decides if a table has several active orders.
    // The result is a copy and stays valid when the watch replaces the list.
    const auto trouvee = std::find_if(actives.begin(), actives.end(),
                                      [&](const CommandeRestoLocale &commande) { return commande.tableUuid() == tableUuid; });
    if (trouvee == actives.end())
        return std::nullopt;
    return *trouvee;
}

} // namespace

RestoTablesPage::RestoTablesPage(SessionController &session, bool, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _droits(restoDe(session).mesDroits())
    , _page(new PageTitree(QStringLiteral("Salle")))
    , _hote(new QWidget)
{
    setObjectName(QStringLiteral("restoTables"));
    // The bar is found by its object name and used unchecked: PageTitree must contain a widget
    // called "barreTitre", as well as the "defilement" hidden below.
    _page->findChild<QWidget *>(QStringLiteral("barreTitre"))->setFixedHeight(hauteurBarre);
    _page->ajouterAction(boutonPlusResto(session, _droits));
    QToolButton *enCours = PageTitree::boutonIcone(icones::Forme::recu, QStringLiteral("commandesEnCours"),
                                                   QStringLiteral("Commandes en cours"));
    connect(enCours, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new CommandesEnCoursPage(_session, false)); });
    _page->ajouterAction(enCours);
    if (_droits.contains(droits::tables_create)) {
        QToolButton *nouvelle = PageTitree::boutonIcone(icones::Forme::ajout, QStringLiteral("nouvelleTable"),
                                                        QStringLiteral("Nouvelle table"));
        connect(nouvelle, &QToolButton::clicked, this, [this] { _formulaire(std::nullopt); });
        _page->ajouterAction(nouvelle);
    }

    // The cards take the whole width, not the page's centred column.
    _page->findChild<QWidget *>(QStringLiteral("defilement"))->hide();
    // The content is rebuilt whole by calling _corps again. It must exist before the watches
    // start, because their callbacks use it.
    _contenu = new AvecMonnaie(session, [this](const Monnaie &monnaie) { return _corps(monnaie); });
    auto *defilement = new QScrollArea;
    defilement->setObjectName(QStringLiteral("defilementSalle"));
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(_contenu);
    auto *pile = new QVBoxLayout(_hote);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->addWidget(defilement);
    _page->layout()->addWidget(_hote);
    // The cast holds only while PageTitree's layout is a QVBoxLayout. The stretch gives the room
    // the height left under the title bar.
    static_cast<QVBoxLayout *>(_page->layout())->setStretchFactor(_hote, 1);

    // Either right brings the take-away button. It is a child of _hote but in no layout, so that
    // it floats over the cards; its place has to be computed by _placerEmporter.
    if (tient(_droits, {droits::resto_vente_create, droits::resto_caisse_operation})) {
        _emporter = new QPushButton(icones_salle::icone(icones_salle::Forme::emporter, QColor(couleurs::surCouleur)),
                                    QStringLiteral("À emporter"), _hote);
        _emporter->setObjectName(QStringLiteral("emporter"));
        donnerRole(_emporter, Role::primaire);
        _emporter->setCursor(Qt::PointingHandCursor);
        connect(_emporter, &QPushButton::clicked, this, [this] { _ouvrirCommande(std::nullopt, std::nullopt); });
        // Installed only when the button exists, which is why _placerEmporter can use _emporter
        // without testing it.
        _hote->installEventFilter(this);
    }

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);

    RestoService &resto = restoDe(session);
    // The list is copied, as the callback only receives a reference. Each watch rebuilds with the
    // latest list of the other, so the two may report in either order.
    _surveillanceTables = resto.observerTables([this](const std::vector<TableRestoLocale> &tables) {
        _tables = tables;
        _contenu->reconstruire();
    });
    _surveillanceCommandes = resto.observerCommandesActives([this](const std::vector<CommandeRestoLocale> &commandes) {
        _commandes = commandes;
        _contenu->reconstruire();
    });
}

RestoTablesPage::~RestoTablesPage() = default;

void RestoTablesPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // The room is a first screen of its own, never a way back.
    _page->boutonRetour()->hide();
}

// Being in no layout, the button must be moved each time its host is resized or shown. The event
// is only observed, then passed on to the base class.
bool RestoTablesPage::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == _hote && (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Show))
        _placerEmporter();
    return QWidget::eventFilter(objet, evenement);
}

void RestoTablesPage::_placerEmporter()
{
    // The size comes first, since the position depends on it. In a host of 800 by 600, a button of
    // 140 by 44 goes to x = 800 - 140 - 20 = 640 and y = 600 - 44 - 20 = 536.
    _emporter->adjustSize();
    _emporter->move(_hote->width() - _emporter->width() - 20, _hote->height() - _emporter->height() - 20);
    // Puts the button above the scroll area, its sibling, which could otherwise cover it.
    _emporter->raise();
}

// Called at each rebuild with the currency to show. With no table it returns a hint instead of a
// grid, worded by whether the user may create one.
QWidget *RestoTablesPage::_corps(const Monnaie &monnaie)
{
    if (_tables.empty()) {
        const QString suite = _droits.contains(droits::tables_create)
                                  ? QStringLiteral("Ajoutez-en avec le bouton + en haut.")
                                  : QStringLiteral("Demandez à un responsable d'en créer.");
        return ecranVide(QStringLiteral("Aucune table. ") + suite);
    }
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("grilleTables"));
    auto *grille = new GrilleCartes(nullptr, largeurCarte, ecartCartes, ratioCarte);
    for (const TableRestoLocale &table : _tables) {
        // Both callbacks hold their own copy of the table, because the watch may replace _tables
        // while the card is still on screen.
        grille->addWidget(new CarteTable(table, commandeDeTable(_commandes, table.uuid()), monnaie,
                                         {.toucher = [this, table] { _toucher(table); },
                                          .menu = [this, table] { lancerAction(this, [this, table] { return _actions(table); }); }}));
    }
    auto *marges = new QVBoxLayout(corps);
    // Room under the last row for the floating button.
    marges->setContentsMargins(16, 16, 16, 80);
    marges->addLayout(grille);
    marges->addStretch();
    return corps;
}

// Merged and inactive tables stop at a message. For the others the order is looked up at the
// moment of the tap, and opened if there is one; without one the order page gets the table alone.
void RestoTablesPage::_toucher(const TableRestoLocale &table)
{
    if (table.statut() == Etats::fusionnee) {
        afficherSnack(this, QStringLiteral("Table fusionnée : utilisez la table principale."), Role::succes);
        return;
    }
    if (table.statut() == Etats::inactive) {
        afficherSnack(this, QStringLiteral("Table inactive."), Role::succes);
        return;
    }
    const std::optional<CommandeRestoLocale> commande = commandeDeTable(_commandes, table.uuid());
    _ouvrirCommande(commande ? std::optional(commande->uuid()) : std::nullopt, table.uuid());
}

// The two options tell the cases apart: both set is a table's active order, a table alone has no
// active order yet, and neither is a take-away sale.
void RestoTablesPage::_ouvrirCommande(const std::optional<QString> &commandeUuid, const std::optional<QString> &tableUuid)
{
    NavigationGlobale::empiler(new CommandeRestoPage(_session, commandeUuid, tableUuid));
}

// The table is taken by value: the coroutine goes on after the dialog, when the card and the
// lambda that started it may be gone.
QCoro::Task<> RestoTablesPage::_actions(TableRestoLocale table)
{
    const QPointer<QWidget> moi(this);
    std::vector<DialogueChoix::Entree> entrees;
    if (_droits.contains(droits::tables_edit))
        entrees.push_back({QStringLiteral("modifier"), QStringLiteral("Modifier")});
    if (tient(_droits, {droits::tables_edit, droits::resto_caisse_operation}))
        entrees.push_back({QStringLiteral("statut"), QStringLiteral("Changer le statut")});
    // Merging is offered from a free table only, while separating is offered whatever the status.
    if (_droits.contains(droits::resto_tables_fusionner) && table.statut() == Etats::libre)
        entrees.push_back({QStringLiteral("fusionner"), QStringLiteral("Fusionner avec d'autres tables")});
    if (_droits.contains(droits::resto_tables_fusionner))
        entrees.push_back({QStringLiteral("separer"), QStringLiteral("Séparer les tables fusionnées")});
    if (_droits.contains(droits::tables_delete))
        entrees.push_back({QStringLiteral("supprimer"), QStringLiteral("Supprimer"), true});
    const DialogueChoix::Question question{.nom = QStringLiteral("actionsTable"),
                                           .titre = RestoService::libelleTable(table),
                                           .sousTitre = etats_table::libelle(table.statut()),
                                           .entrees = std::move(entrees),
                                           .enBas = true};
    // The page stays live during the wait and may be closed or left. The pointer is therefore
    // checked before this is used again; a cancelled dialog returns no choice.
    const std::optional<QString> choix = co_await DialogueChoix::demander(this, question);
    if (!choix || !estAffichee(moi))
        co_return;
    if (*choix == QLatin1String("modifier")) {
        _formulaire(table);
    } else if (*choix == QLatin1String("statut")) {
        co_await _changerStatut(table);
    } else if (*choix == QLatin1String("fusionner")) {
        co_await _fusionner(table);
    } else if (*choix == QLatin1String("separer")) {
        executer(this, _session, [&] { restoDe(_session).separer(table.uuid()); }, QStringLiteral("Tables séparées"));
    } else {
        // Reached for the one key left, "supprimer". An entry added to the menu needs its own
        // branch above, or choosing it would lead to the deletion.
        co_await _supprimer(table);
    }
}

QCoro::Task<> RestoTablesPage::_changerStatut(TableRestoLocale table)
{
    const QPointer<QWidget> moi(this);
    std::vector<DialogueChoix::Entree> entrees;
    // The state's code is the key and its label only the text shown, so the chosen key can go to
    // the service unchanged.
    for (const QLatin1String etat : etatsManuels)
        entrees.push_back({QString(etat), etats_table::libelle(QString(etat))});
    const DialogueChoix::Question question{
        .nom = QStringLiteral("statutTable"), .titre = QStringLiteral("Statut de la table"), .sousTitre = {}, .entrees = std::move(entrees)};
    const std::optional<QString> etat = co_await DialogueChoix::demander(this, question);
    if (!etat || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { restoDe(_session).changerStatutTable(table.uuid(), *etat); },
             QStringLiteral("Statut modifié"));
}

QCoro::Task<> RestoTablesPage::_fusionner(TableRestoLocale table)
{
    const QPointer<QWidget> moi(this);
    std::vector<TableRestoLocale> candidates;
    // Keeps the free tables other than this one. Opened from table 1, with 2 occupied and 3 free,
    // the dialog proposes only 3.
    std::copy_if(_tables.begin(), _tables.end(), std::back_inserter(candidates), [&](const TableRestoLocale &autre) {
        return autre.uuid() != table.uuid() && autre.statut() == Etats::libre;
    });
    // Tested before the dialog, which would otherwise open with nothing to tick.
    if (candidates.empty()) {
        afficherSnack(this, QStringLiteral("Aucune autre table libre à fusionner."), Role::succes);
        co_return;
    }
    const std::optional<QStringList> cochees = co_await DialogueFusion::demander(this, table, std::move(candidates));
    if (!cochees || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { restoDe(_session).fusionner(table.uuid(), *cochees); },
             QStringLiteral("Tables fusionnées"));
}

QCoro::Task<> RestoTablesPage::_supprimer(TableRestoLocale table)
{
    // Taken before the wait, so that the confirmed action reaches the service without going
    // through the page.
    RestoService *resto = &restoDe(_session);
    const QString uuid = table.uuid();
    const QString message =
        RestoService::libelleTable(table) + QStringLiteral(" ne sera plus proposée. L'historique est conservé.");
    // The action refers to uuid, a local of this coroutine. That holds because the locals live on
    // in the coroutine's frame while it is suspended here.
    co_await confirmerPuisExecuter(this, _session, QStringLiteral("Supprimer la table ?"), message,
                                   [resto, &uuid] { resto->supprimerTable(uuid); }, QStringLiteral("Table supprimée"));
}

// Serves both cases: without a table the dialog creates one, with a table it changes the one whose
// uuid is kept. The callback reads the fields when it runs, and its result tells the dialog
// whether the save succeeded.
void RestoTablesPage::_formulaire(const std::optional<TableRestoLocale> &table)
{
    auto *dialogue = new DialogueTable(table, window());
    const std::optional<QString> uuid = table ? std::optional(table->uuid()) : std::nullopt;
    dialogue->ouvrirPour(this, [this, dialogue, uuid] {
        return executer(
            this, _session,
            [&] {
                RestoService &resto = restoDe(_session);
                if (!uuid) {
                    resto.creerTable(dialogue->numero(), dialogue->nom(), dialogue->capacite(), dialogue->zone(),
                                     dialogue->tableService());
                    return;
                }
                // All five fields are sent, changed or not, so the dialog's values replace the
                // stored ones as a whole.
                resto.modifierTable(*uuid, {{"numero_table", dialogue->numero().toStdString()},
                                            {"nom", dialogue->nom().toStdString()},
                                            {"capacite_table", dialogue->capacite()},
                                            {"zone", dialogue->zone().toStdString()},
                                            {"est_table_service", dialogue->tableService()}});
            },
            QStringLiteral("Table enregistrée"));
    });
}
