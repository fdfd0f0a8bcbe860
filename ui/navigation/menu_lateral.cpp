/*
 * Builds the side menu and keeps it in step with the session. The controller's and the language's
 * signals, and the rights watcher, lead to _suivre, which takes a snapshot of what the menu
 * depends on and calls _reconstruire when it differs from the one on screen. The content is then
 * made anew from top to bottom: header, scrolling list, bottom tiles. What must survive a rebuild
 * stays in members, such as the rights last read and the set of open groups. A click on a page's
 * line builds that page at that moment and hands it to NavigationGlobale.
 */
#include "ui/navigation/menu_lateral.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "gestion/droits_utilisateur.h"
#include "socle/widgets/echafaud.h"
#include "ui/navigation/extensions_bureau.h"
#include "socle/widgets/icones.h"
#include "socle/base/langue.h"
#include "ui/navigation/ligne_menu.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/navigateur.h"
#include "data/orvantis_exception.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "ui/commun/suivi_droits.h"
#include "ui/synchro/synchro_page.h"
#include "socle/base/traduction.h"
#include "ui/traces_ui.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The # selectors match the object names given below, so renaming a widget there loses its style
// here. The numbered places are filled by the constructor, in the order of its arguments.
const QString feuille = uR"(
QWidget#menuLateral, QWidget#listeMenu { background: %6; }
QWidget#enteteMenu { background: %1; }
QWidget#enteteMenu QLabel { color: %7; }
QLabel#societeMenu { font-size: 18px; font-weight: 600; }
QLabel#horsLigne { color: %3; font-size: 13px; }
QScrollArea#defilementMenu { border: none; background: %6; }
QAbstractButton[ligneMenu="true"] { background: transparent; border: none; }
QAbstractButton[ligneMenu="true"]:hover { background: %4; }
QAbstractButton[ligneMenu="true"]:checked { background: %5; }
QLabel#titreLigne { font-size: 15px; }
QFrame#separateurMenu { background: %2; }
)"_s;

QColor marine()
{
    return QColor::fromRgba(couleurs::marine);
}

// Titles flagged as not translated are shown as written, without a lookup.
QString texte(const QString &titre, bool traduit)
{
    return traduit ? traduction::tr(titre) : titre;
}

// The update icon, with a red dot while a version is on offer.
QIcon iconeMiseAJour(bool badge)
{
    if (!badge)
        return icones::icone(icones::Forme::miseAJour, marine());
    QIcon resultat;
    // One pixmap per size, so that the icon has a drawing of its own at 48 instead of an enlarged
    // 24.
    for (const int taille : {24, 48}) {
        QPixmap pixmap = icones::dessin(icones::Forme::miseAJour, taille, marine());
        QPainter peintre(&pixmap);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(QColor::fromRgba(couleurs::rouge));
        // The dot sits in the top right corner, in proportion to the icon: at 24 it is 9.12 wide
        // and starts at x = 14.88, at 48 it is 18.24 wide and starts at 29.76.
        peintre.drawEllipse(QRectF(taille * 0.62, 0, taille * 0.38, taille * 0.38));
        resultat.addPixmap(pixmap);
    }
    return resultat;
}

QFrame *separateur()
{
    auto *ligne = new QFrame;
    ligne->setObjectName(u"separateurMenu"_s);
    ligne->setFixedHeight(1);
    return ligne;
}

} // namespace

MenuLateral::MenuLateral(SessionController &controleur, bool permanent, const PagesMenu &pages, QWidget *parent)
    : QWidget(parent), _controleur(controleur), _permanent(permanent), _pages(pages), _disposition(new QVBoxLayout(this))
{
    setObjectName(u"menuLateral"_s);
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(largeur);
    // The order of the arguments is the numbering in feuille: %1 navy, %2 border, %3 text on navy,
    // %4 hovered line, %5 checked line, %6 surface, %7 text of the header. A colour added in the
    // middle shifts the ones after it.
    setStyleSheet(feuille.arg(marine().name(), QColor::fromRgba(couleurs::bordure).name(),
                              texteCss(couleurs::voile::texteSurMarine), texteCss(couleurs::voile::selection),
                              texteCss(couleurs::voile::courant), texteCss(couleurs::surface), texteCss(couleurs::surCouleur)));
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);
    // The shadow sets a menu laid over the pages apart from them; a permanent one goes without.
    if (!permanent) {
        auto *ombre = new QGraphicsDropShadowEffect(this);
        ombre->setBlurRadius(16);
        ombre->setOffset(2, 0);
        ombre->setColor(QColor::fromRgba(couleurs::voile::ombreMenu));
        setGraphicsEffect(ombre);
    }
    connect(&_controleur, &SessionController::change, this, [this] { _suivre(); });
    connect(&Langue::instance(), &Langue::changee, this, [this] { _suivre(); });
    new SuiviDroits(_controleur, [this] { _suivre(); }, this);
    // The connections above report later changes; this call builds the first content.
    _suivre();
}

// Compares before rebuilding, because a rebuild replaces the widgets and with them the list's
// scroll position. Anything new that the lines show must join the snapshot, or its changes will
// not reach the screen.
void MenuLateral::_suivre()
{
    // With no database open, or when the read throws, _droits keeps its last value, so the menu
    // does not lose its entries over a failed read.
    if (AppDatabase *db = _controleur.db()) {
        try {
            _droits = mesDroits(*db);
        } catch (const OrvantisException &erreur) {
            qCWarning(tracesUi, "Droits illisibles, le menu garde les précédents : %s", erreur.what());
        }
    }
    const auto &offerte = _controleur.miseAJourDisponible();
    // The language code is there for the texts: without it, a change of language would give an
    // equal snapshot and leave the old words on screen.
    Apercu apercu{_droits, _controleur.societeNom(), _controleur.versionApp(),
                  offerte ? std::optional(offerte->version) : std::nullopt, Langue::instance().code()};
    if (_affiche == apercu)
        return;
    _affiche = std::move(apercu);
    _reconstruire();
}

void MenuLateral::_reconstruire()
{
    // Off the menu at once, so that nothing finds the old lines; deleted once
    // the event that led here is over.
    if (_contenu) {
        _contenu->setParent(nullptr);
        retirer(_contenu);
    }
    _contenu = new QWidget;
    auto *colonne = new QVBoxLayout(_contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(_entete());
    // The stretch gives the list the height left over, so the header and the bottom tiles stay in
    // place while the list scrolls.
    colonne->addWidget(_liste(), 1);
    colonne->addWidget(separateur());
    colonne->addWidget(_bas());
    _disposition->addWidget(_contenu);
}

QWidget *MenuLateral::_entete() const
{
    auto *entete = new QWidget;
    entete->setObjectName(u"enteteMenu"_s);
    entete->setAttribute(Qt::WA_StyledBackground);
    auto *disposition = new QVBoxLayout(entete);
    disposition->setContentsMargins(16, 20, 16, 16);
    disposition->setSpacing(4);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::boutique, 40, QColor(couleurs::surCouleur)));
    disposition->addWidget(icone);
    disposition->addSpacing(8);
    // The company's name is data: shown as it is, on one line.
    const QString nom = _controleur.societeNom().value_or(u"Orvantis"_s);
    auto *societe = new QLabel;
    societe->setObjectName(u"societeMenu"_s);
    // A name that contains markup must show its characters, not be rendered as rich text.
    societe->setTextFormat(Qt::PlainText);
    societe->setToolTip(nom);
    // This copy of the font serves to measure the name. Its 18 pixels and DemiBold (600) repeat
    // the societeMenu rule of feuille; if the two part, the name is cut too early or too late.
    QFont police = societe->font();
    police.setPixelSize(18);
    police.setWeight(QFont::DemiBold);
    // 32 is the header's left and right margins, 16 each.
    societe->setText(QFontMetrics(police).elidedText(nom, Qt::ElideRight, largeur - 32));
    disposition->addWidget(societe);
    auto *horsLigne = new QLabel(traduction::tr(u"Fonctionne hors ligne"_s));
    horsLigne->setObjectName(u"horsLigne"_s);
    disposition->addWidget(horsLigne);
    return entete;
}

QWidget *MenuLateral::_liste()
{
    auto *liste = new QWidget;
    liste->setObjectName(u"listeMenu"_s);
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 8, 0, 8);
    disposition->setSpacing(0);

    auto *accueil = new LigneMenu(icones_menu::icone(icones_menu::Forme::accueil, marine()),
                                  traduction::tr(u"Accueil"_s));
    accueil->setObjectName(u"menuAccueil"_s);
    connect(accueil, &QAbstractButton::clicked, this, [] { NavigationGlobale::accueil(); });
    disposition->addWidget(accueil);

    // Walked by index because the index is what _groupesOuverts remembers a group by.
    for (int i = 0; i < int(_pages.groupes.size()); ++i) {
        const GroupeMenu &groupe = _pages.groupes[i];
        std::vector<const RubriqueMenu *> visibles;
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            // An entry needs both a page and the right to it. Of three entries, one without a page
            // and one refused, a single line remains; a group left with none is not shown, header
            // included.
            if (rubrique.page && autorise(rubrique.permissions, _droits))
                visibles.push_back(&rubrique);
        }
        if (!visibles.empty())
            disposition->addWidget(_groupe(i, groupe, visibles));
    }

    auto *synchronisation = new LigneMenu(icones::icone(icones::Forme::synchro, marine()),
                                          traduction::tr(u"Synchronisation"_s));
    synchronisation->setObjectName(u"menuSynchronisation"_s);
    connect(synchronisation, &QAbstractButton::clicked, this,
            [this] { NavigationGlobale::aller(new SynchroPage(_controleur)); });
    disposition->addWidget(synchronisation);

    for (const RubriqueExterne &externe : ExtensionsBureau::rubriques) {
        auto *ligne = new LigneMenu(externe.icone, externe.titre);
        ligne->setObjectName(u"rubriqueExterne"_s);
        // The factory is copied into the connection, so the line does not depend on the static
        // list afterwards.
        connect(ligne, &QAbstractButton::clicked, this, [page = externe.page] { NavigationGlobale::aller(page()); });
        disposition->addWidget(ligne);
    }
    disposition->addStretch(1);

    auto *defilement = new QScrollArea;
    defilement->setObjectName(u"defilementMenu"_s);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(liste);
    return defilement;
}

QWidget *MenuLateral::_groupe(int index, const GroupeMenu &groupe, const std::vector<const RubriqueMenu *> &visibles)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(u"groupe"_s);
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    auto *entete = new LigneMenu(icones_menu::icone(groupe.icone, marine()), texte(groupe.titre, groupe.traduit));
    entete->setObjectName(u"enteteGroupe"_s);
    entete->setCheckable(true);
    auto *fleche = new QLabel;
    // Lets a click on the arrow through to the header line, which opens or closes the group.
    fleche->setAttribute(Qt::WA_TransparentForMouseEvents);
    entete->ajouterFin(fleche);
    disposition->addWidget(entete);

    auto *corps = new QWidget;
    corps->setObjectName(u"rubriquesGroupe"_s);
    auto *lignes = new QVBoxLayout(corps);
    lignes->setContentsMargins(20, 0, 0, 4);
    lignes->setSpacing(0);
    for (const RubriqueMenu *rubrique : visibles) {
        auto *ligne = new LigneMenu(icones_menu::icone(rubrique->icone, QColor::fromRgba(couleurs::gris)),
                                    texte(rubrique->titre, rubrique->traduit));
        ligne->setObjectName(u"rubrique"_s);
        // Keeps a pointer into _pages, whose groups and entries must therefore stay where they are
        // as long as the lines exist.
        connect(ligne, &QAbstractButton::clicked, this,
                [this, rubrique] { NavigationGlobale::aller(rubrique->page(_controleur)); });
        lignes->addWidget(ligne);
    }
    // Must come before ouvrir runs: the layout gives corps its parent, and a widget shown without
    // one would open as a window.
    disposition->addWidget(corps);

    // Applies a state to the entries, the arrow and _groupesOuverts together, so that the next
    // rebuild finds the group as the user left it.
    const auto ouvrir = [this, index, corps, fleche](bool ouvert) {
        corps->setVisible(ouvert);
        fleche->setPixmap(icones::dessin(ouvert ? icones::Forme::reduire : icones::Forme::agrandir, 20,
                                         QColor::fromRgba(couleurs::gris)));
        if (ouvert)
            _groupesOuverts.insert(index);
        else
            _groupesOuverts.remove(index);
    };
    const bool ouvert = _groupesOuverts.contains(index);
    entete->setChecked(ouvert);
    // Called by hand because setChecked(false) on a new button changes nothing and emits no
    // signal: a closed group would keep its entries visible and have no arrow. Connecting after
    // this keeps an open group from being applied twice.
    ouvrir(ouvert);
    connect(entete, &QAbstractButton::toggled, this, ouvrir);
    return bloc;
}

QWidget *MenuLateral::_bas()
{
    auto *bas = new QWidget;
    bas->setObjectName(u"basMenu"_s);
    auto *disposition = new QVBoxLayout(bas);
    disposition->setContentsMargins(0, 4, 0, 8);
    disposition->setSpacing(0);
    if (_pages.miseAJour)
        disposition->addWidget(_tuileMiseAJour());
    // The click handler keeps a reference to page, so what is passed must outlive the line: a
    // member of _pages, not a temporary. An empty factory adds no line.
    const auto tuile = [&](const char *nom, icones_menu::Forme icone, const QString &titre, const FabriquePage &page) {
        if (!page)
            return;
        auto *ligne = new LigneMenu(icones_menu::icone(icone, marine()), traduction::tr(titre));
        ligne->setObjectName(QLatin1StringView(nom));
        connect(ligne, &QAbstractButton::clicked, this, [this, &page] { NavigationGlobale::aller(page(_controleur)); });
        disposition->addWidget(ligne);
    };
    tuile("monCompte", icones_menu::Forme::compte, u"Mon compte"_s, _pages.monCompte);
    tuile("aideSupport", icones_menu::Forme::aide, u"Aide et support"_s, _pages.support);

    auto *deconnexion = new LigneMenu(icones_menu::icone(icones_menu::Forme::deconnexion, marine()),
                                      traduction::tr(u"Se déconnecter"_s));
    deconnexion->setObjectName(u"seDeconnecter"_s);
    connect(deconnexion, &QAbstractButton::clicked, this, [this] { _deconnecter(); });
    disposition->addWidget(deconnexion);
    return bas;
}

// Expects _pages.miseAJour to be set, which _bas checks first, since both click handlers call it.
QWidget *MenuLateral::_tuileMiseAJour()
{
    const auto &offerte = _controleur.miseAJourDisponible();
    auto *tuile = new LigneMenu(iconeMiseAJour(offerte.has_value()), traduction::tr(u"Mise à jour"_s));
    tuile->setObjectName(u"miseAJour"_s);
    QLabel *version = tuile->sousTitre();
    if (offerte) {
        version->setText(traduction::tr(u"Version"_s) + u' ' + offerte->version + u' ' + traduction::tr(u"disponible"_s));
        donnerRole(version, Role::erreur);
        auto *bouton = new QPushButton(traduction::tr(u"Mettre à jour"_s));
        bouton->setObjectName(u"mettreAJour"_s);
        bouton->setStyleSheet(u"padding: 6px 10px; font-size: 13px;"_s);
        // The button passes true where the line around it passes false. It takes its own clicks,
        // so pressing it does not open the page a second time through the line.
        connect(bouton, &QPushButton::clicked, this,
                [this] { NavigationGlobale::aller(_pages.miseAJour(_controleur, true)); });
        tuile->ajouterFin(bouton);
    } else {
        version->setText(traduction::tr(u"Version"_s) + u' ' + _controleur.versionApp());
        donnerRole(version, Role::petit);
    }
    connect(tuile, &QAbstractButton::clicked, this,
            [this] { NavigationGlobale::aller(_pages.miseAJour(_controleur, false)); });
    return tuile;
}

void MenuLateral::_deconnecter()
{
    // The cast gives null when there is no scaffold or it is of another kind, and signing out then
    // goes on without closing a drawer.
    if (auto *cadre = dynamic_cast<Echafaud *>(NavigationGlobale::echafaud.data()))
        cadre->fermerTiroir();
    // Captures the controller rather than the menu, so the action's body reads no member of a menu
    // that may go away with the session.
    lancerAction(this, [&controleur = _controleur]() -> QCoro::Task<> { co_await controleur.deconnecter(); });
}
