/*
 * Builds the home page body as a list of section closures and puts it in a scroll area. The first
 * show starts the load on a later turn: the local figures are computed into a fresh object,
 * installed, drawn, completed from the server in that same object, then drawn again. Refreshes,
 * rights changes and session changes rebuild the body in one go, while the first load adds a
 * section per turn. Because loads wait and the page or session can go meanwhile, the code checks
 * both again after waiting, before it touches members.
 */
#include "ui/accueil/accueil_page.h"

#include "socle/widgets/action_page.h"
#include "ui/accueil/actions_rapides.h"
#include "data/app_database.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "socle/widgets/bouton_menu.h"
#include "ui/accueil/cartes_accueil.h"
#include "ui/accueil/completion_serveur.h"
#include "ui/accueil/graphique_sept_jours.h"
#include "ui/accueil/grille_adaptative.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "gestion/droits_utilisateur.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/suivi_droits.h"
#include "ui/commun/tour_suivant.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "ui/synchro/bandeau_synchro.h"
#include "socle/base/traduction.h"
#include "ui/accueil/tuile_action.h"
#include "ui/accueil/vignette_chiffre.h"
#include "ui/notifications/bouton_notifications.h"
#include "ui/traces_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button is created without a parent; the constructor hands it to the page's bar. The object
// name is what style sheets and lookups can reach it by.
QToolButton *boutonBarre(icones::Forme forme, const char *nom)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(QLatin1StringView(nom));
    bouton->setIcon(icones::icone(forme, QColor(couleurs::surCouleur)));
    bouton->setIconSize(QSize(22, 22));
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoRaise(true);
    return bouton;
}

// Plain text format keeps Qt from reading markup in the title, so characters such as < show as
// they are.
QLabel *titreSection(const QString &texte)
{
    auto *libelle = new QLabel(texte);
    libelle->setObjectName(QStringLiteral("section"));
    libelle->setTextFormat(Qt::PlainText);
    libelle->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(QColor(couleurs::marine).name()));
    return libelle;
}

QWidget *origine(bool tousAppareils)
{
    auto *bandeau = new QWidget;
    bandeau->setObjectName(QStringLiteral("origine"));
    // A plain QWidget may leave its style sheet background unpainted; this attribute makes the
    // green band show. The #origine selector below keeps the band's rounded box off the child
    // labels.
    bandeau->setAttribute(Qt::WA_StyledBackground);
    bandeau->setStyleSheet(QStringLiteral("#origine { background: %1; border-radius: 8px; }").arg(QColor(couleurs::fondSucces).name()));
    auto *ligne = new QHBoxLayout(bandeau);
    ligne->setContentsMargins(12, 8, 12, 8);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::nuageValide, 18, QColor(couleurs::vert)));
    ligne->addWidget(icone);
    auto *texte = new QLabel(tousAppareils ? QStringLiteral("Données disponibles hors ligne - chiffres de tous les appareils")
                                           : QStringLiteral("Données disponibles hors ligne - chiffres de cet appareil"));
    texte->setObjectName(QStringLiteral("texteOrigine"));
    texte->setTextFormat(Qt::PlainText);
    texte->setWordWrap(true);
    texte->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::texteSucces).name()));
    ligne->addWidget(texte, 1);
    return bandeau;
}

} // namespace

AccueilPage::AccueilPage(SessionController &controleur, QWidget *parent)
    : AccueilPage(controleur, &QDateTime::currentDateTime, parent)
{
}

// The widgets in the initialiser list start without a parent; _page joins the page through the
// layout, and _defilement through _page's own layout. No figures are read here: _chiffres is still
// null, so the closing _reconstruire shows the progress indicator until a load ends.
AccueilPage::AccueilPage(SessionController &controleur, Horloge horloge, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _horloge(std::move(horloge))
    , _page(new PageTitree(QString()))
    , _actualiser(boutonBarre(icones::Forme::reinitialiser, "actualiser"))
    , _deconnecter(boutonBarre(icones::Forme::cadenas, "deconnecter"))
    , _defilement(new QScrollArea)
{
    setObjectName(QStringLiteral("accueil"));
    _page->placerEnTete(new BoutonMenu);
    _page->ajouterAction(new BoutonNotifications(controleur));
    _page->ajouterAction(_actualiser);
    _page->ajouterAction(_deconnecter);
    _page->placerSousTitre(new BandeauSynchro(controleur));
    // With the page as context object, Qt drops these connections when the page is destroyed.
    connect(_actualiser, &QToolButton::clicked, this, [this] { charger(); });
    connect(_deconnecter, &QToolButton::clicked, this,
            [this] { lancerAction(this, [this]() -> QCoro::Task<> { co_await _controleur.deconnecter(); }); });

    // The figures take the whole width, so the rows follow the window.
    _page->findChild<QWidget *>(QStringLiteral("defilement"))->hide();
    _defilement->setObjectName(QStringLiteral("liste"));
    _defilement->setWidgetResizable(true);
    _defilement->setFrameShape(QFrame::NoFrame);
    _page->layout()->addWidget(_defilement);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    // Parented to the page, so it is destroyed with it and its callback does not outlive the page
    // it captures.
    new SuiviDroits(controleur, [this] { _relireDroits(); }, this);
    _reconstruire();
}

void AccueilPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Qt sends a show event each time the page is shown again. Without this flag every return
    // would start another stepped load and connect the change signal once more, so one change
    // would rebuild several times.
    if (_dejaAffichee)
        return;
    _dejaAffichee = true;
    // From the event loop: the page is drawn before its figures are computed,
    // and they come in a section at a time, so that no turn holds a frame.
    tour_suivant::plusTard(this, [this] { lancerAction(this, [this] { return _charger(true); }); });
    // Connected at the first show and not in the constructor, so session changes before it do not
    // rebuild a page nobody has seen.
    connect(&_controleur, &SessionController::change, this, [this] {
        _reconstruire();
        _proposerMiseAJour();
    });
    _proposerMiseAJour();
}

// Reads the local figures without yielding between parts, so the body goes from old to new in one
// rebuild.
void AccueilPage::charger()
{
    lancerAction(this, [this] { return _charger(false); });
}

// Works on local variables until the local figures are complete, then installs currency, rights
// and figures together. A failure or an early exit before that point leaves the previous body and
// its data as they were.
QCoro::Task<> AccueilPage::_charger(bool parEtapes)
{
    AppDatabase *db = _controleur.db();
    if (!db)
        co_return;
    // A new object for each load: if a later load installs its own while this one waits for the
    // server, this one's late answers go into an object the members no longer point to.
    const auto chiffres = std::make_shared<ChiffresAccueil>();
    Monnaie monnaie = Monnaie::parDefaut();
    QSet<QString> droits;
    // Read once, so the local figures and the server's period use the same day even when midnight
    // passes during the waits.
    const QDateTime maintenant = _horloge();
    const QPointer<QWidget> page(this);
    try {
        monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
        droits = mesDroits(*db);
        for (const PartieChiffres &partie : partiesChiffresLocaux(maintenant)) {
            if (parEtapes) {
                // The wait lets the page be destroyed or the session change, so db may dangle
                // afterwards; the test below compares the pointer before using it. The page is
                // tested first, since _controleur is one of its members.
                co_await tour_suivant::auTourSuivant();
                // The session closed its database meanwhile.
                if (page.isNull() || _controleur.db() != db)
                    co_return;
            }
            partie(*db, *chiffres);
        }
    } catch (const std::exception &erreur) {
        // The page keeps what it showed; the database's own failure shows elsewhere.
        qCWarning(tracesUi, "accueil: chiffres locaux illisibles: %s", erreur.what());
        co_return;
    }
    // A page gone or not shown drops the figures just computed and asks the server for nothing.
    if (!estAffichee(page))
        co_return;
    // No wait separates these three assignments, so a rebuild cannot mix one load's currency with
    // another's figures.
    _monnaie = monnaie;
    _droits = droits;
    _chiffres = chiffres;
    if (parEtapes)
        co_await _reconstruireParEtapes();
    else
        _reconstruire();
    if (!estAffichee(page))
        co_return;
    // Fills the object _chiffres already points to. A rebuild triggered during this wait therefore
    // shows whatever the server has delivered so far.
    co_await completerParServeur(page, _controleur, monnaie, chiffres, maintenant.toLocalTime().date());
    if (!estAffichee(page))
        co_return;
    // At the start the server's figures come while the first sync runs: the
    // body again a section a turn, so that no turn holds a frame.
    if (parEtapes)
        co_await _reconstruireParEtapes();
    else
        _reconstruire();
}

// Rereads the rights alone and keeps the figures. With no open database the last rights and the
// body stay.
void AccueilPage::_relireDroits()
{
    if (AppDatabase *db = _controleur.db()) {
        _droits = mesDroits(*db);
        _reconstruire();
    }
}

// Called at the first show and on each session change, so it must be harmless to repeat: it does
// nothing while the page is not shown, when no update is available, or once one has been offered.
void AccueilPage::_proposerMiseAJour()
{
    if (!estAffichee(QPointer<QWidget>(this)) || !_controleur.miseAJourDisponible() || _controleur.miseAJourProposee())
        return;
    lancerAction(this, [this] { return proposerMiseAJour(this, _controleur); });
}

void AccueilPage::_reconstruire()
{
    _entete();
    // Read before _poser deletes the old body, then restored on the new one, so that a rebuild
    // does not throw the reader back to the top. Qt clamps the value if the new range is shorter.
    const int position = _defilement->verticalScrollBar()->value();
    QVBoxLayout *pile = _nouveauCorps();
    // The sections are filled before the body is placed, so this path does not show a partial
    // page.
    for (const Section &section : _sections())
        section(*pile);
    _poser(pile->parentWidget());
    _defilement->verticalScrollBar()->setValue(position);
}

// The old body stays until the first section is ready to be added; the new one is then placed and
// grows in view. The section list is made once and lives in the coroutine's frame across the
// waits.
QCoro::Task<> AccueilPage::_reconstruireParEtapes()
{
    const QPointer<AccueilPage> soi(this);
    QPointer<QWidget> corps;
    QVBoxLayout *pile = nullptr;
    for (const Section &section : _sections()) {
        // Each on a turn of its own, the first after the figures' own.
        co_await tour_suivant::auTourSuivant();
        // Nothing of this object may be touched after the wait until this test has passed.
        if (soi.isNull())
            co_return;
        // pile is a raw pointer owned by corps. It is used on later turns only after the branch
        // below has found corps alive and still the one displayed.
        if (!pile) {
            _entete();
            pile = _nouveauCorps();
            corps = pile->parentWidget();
            _poser(corps);
        } else if (corps.isNull() || _defilement->widget() != corps) {
            // A rebuild meanwhile made a whole body of its own.
            co_return;
        }
        section(*pile);
    }
}

void AccueilPage::_entete()
{
    // Set again at each rebuild, since a session change can bring another company name.
    _page->definirTitre(_controleur.societeNom().value_or(QStringLiteral("Orvantis")));
    _actualiser->setToolTip(traduction::tr(QStringLiteral("Actualiser")));
    _deconnecter->setToolTip(traduction::tr(QStringLiteral("Se déconnecter")));
}

// Returns the layout; callers reach the body through parentWidget(). The body has no owner until
// _poser gives it to the scroll area, so each body made here must be passed on.
QVBoxLayout *AccueilPage::_nouveauCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *pile = new QVBoxLayout(corps);
    if (_chiffres) {
        pile->setContentsMargins(16, 16, 16, 24);
        pile->setSpacing(12);
        // Spare height goes below the sections instead of spreading them apart. Without figures
        // the default layout leaves the progress indicator centred.
        pile->setAlignment(Qt::AlignTop);
    }
    return pile;
}

void AccueilPage::_poser(QWidget *corps)
{
    // takeWidget gives ownership back, so the old body is deleted here. The first time it returns
    // null, and deleting null does nothing.
    delete _defilement->takeWidget();
    _defilement->setWidget(corps);
}

// Nothing is built here: each closure creates its widgets when it is called with a layout. The
// figures are held by shared pointer, which keeps them alive if another load replaces _chiffres,
// while currency and visible actions are fixed at the time of this call.
std::vector<AccueilPage::Section> AccueilPage::_sections()
{
    if (!_chiffres)
        return {[](QVBoxLayout &pile) { pile.addWidget(new IndicateurProgression, 0, Qt::AlignCenter); }};
    // Each section holds its own copy of what it shows: a rebuild may replace them meanwhile.
    const auto chiffres = _chiffres;
    const Monnaie monnaie = _monnaie;
    const std::vector<ActionRapide> visibles = actionsVisibles(_droits);
    return {
        [chiffres](QVBoxLayout &pile) { pile.addWidget(origine(chiffres->tousAppareils)); },
        [this, visibles](QVBoxLayout &pile) {
            pile.addWidget(titreSection(QStringLiteral("Actions rapides")));
            auto *actions = new GrilleAdaptative(seuilActionsLarges, 5, 3);
            actions->setObjectName(QStringLiteral("actions"));
            for (const ActionRapide &action : visibles) {
                auto *tuile = new TuileAction(action);
                // The synchronisation tile keeps the name the sync tests reach it by.
                tuile->setObjectName(action.libelle == QStringLiteral("Synchro") ? QStringLiteral("synchronisation")
                                                                                  : QStringLiteral("action"));
                // The page factory is copied into the closure because action refers to the list
                // captured by the section, which is gone by the time the tile is clicked.
                connect(tuile, &QPushButton::clicked, this,
                        [this, page = action.page] { NavigationGlobale::empiler(page(_controleur)); });
                actions->ajouter(tuile);
            }
            pile.addWidget(actions);
        },
        [chiffres, monnaie](QVBoxLayout &pile) {
            pile.addWidget(titreSection(QStringLiteral("Tableau de bord")));
            auto *cartes = new GrilleAdaptative(seuilCartesLarges, 3, 2);
            cartes->setObjectName(QStringLiteral("cartes"));
            for (const CarteChiffre &carte : cartesAccueil(*chiffres, monnaie))
                cartes->ajouter(new VignetteChiffre(carte));
            pile.addWidget(cartes);
        },
        [chiffres, monnaie](QVBoxLayout &pile) {
            pile.addWidget(titreSection(QStringLiteral("7 derniers jours")));
            pile.addWidget(new GraphiqueSeptJours(chiffres->serieSeptJours, monnaie));
        },
    };
}
