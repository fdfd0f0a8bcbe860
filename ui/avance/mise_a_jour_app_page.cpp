/*
 * Checks for an application update, shows what is available and runs its installation. The first
 * paint schedules _demarrer, which awaits _verifier and, if the page was opened for it, goes on to
 * _installer. These steps store their state in members and call _reconstruire, which derives texts
 * and visibility from those members and the controller; the controller's change signal and a
 * language change lead there too. After a wait, the coroutines test that the page is still
 * displayed before they touch its members. The function at the end offers the update in a dialog
 * and opens this page with automatic installation.
 */
#include "ui/avance/mise_a_jour_app_page.h"

#include "ui/commun/modale.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "socle/base/traduction.h"
#include "sync/textes_en_ligne.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Made without a text: _reconstruire sets it, so that it follows a change of language.
QPushButton *bouton(const QString &nom, icones::Forme forme, Role role, QColor couleurIcone)
{
    auto *resultat = new QPushButton;
    resultat->setObjectName(nom);
    resultat->setIcon(icones::icone(forme, couleurIcone));
    resultat->setIconSize(QSize(20, 20));
    resultat->setCursor(Qt::PointingHandCursor);
    donnerRole(resultat, role);
    return resultat;
}

// Each note on a line of its own, behind a bullet.
QString puces(const QStringList &notes)
{
    QStringList lignes;
    for (const QString &note : notes)
        lignes << QStringLiteral("• ") + note;
    return lignes.join(u'\n');
}

QDialog *proposition(QWidget *contexte, const InfoVersion &info)
{
    // Parented to the window around the context, so the dialog does not go with a page inside that
    // window. A null context gives a dialog without parent.
    auto *dialogue = new QDialog(contexte ? contexte->window() : nullptr);
    dialogue->setObjectName(QStringLiteral("propositionMiseAJour"));
    dialogue->setModal(true);
    dialogue->setMinimumWidth(420);
    const QString titre = traduction::tr(QStringLiteral("Mise à jour disponible")) + QStringLiteral(" (") + info.version + u')';
    dialogue->setWindowTitle(titre);

    auto *icone = new QLabel(dialogue);
    icone->setPixmap(icones::dessin(icones::Forme::miseAJour, 40, QColor(couleurs::marine)));
    auto *entete = texteSimple(QStringLiteral("titreDialogue"), Role::titre, titre);
    auto *texte = texteSimple(QStringLiteral("message"), Role::secondaire,
                              traduction::tr(QStringLiteral("Une nouvelle version de Orvantis est disponible. Vos données sont "
                                                "conservées.")));
    // At most five notes: of seven, the last two are left out here, while the page lists them all.
    auto *notes = texteSimple(QStringLiteral("notes"), Role::texte, puces(info.notes.mid(0, 5)));
    notes->setStyleSheet(QStringLiteral("font-size: 13px;"));
    notes->setVisible(!info.notes.isEmpty());

    auto *ignorer = new QPushButton(traduction::tr(QStringLiteral("Ignorer")), dialogue);
    ignorer->setObjectName(QStringLiteral("ignorer"));
    donnerRole(ignorer, Role::texte);
    auto *mettreAJour = new QPushButton(traduction::tr(QStringLiteral("Mettre à jour")), dialogue);
    mettreAJour->setObjectName(QStringLiteral("mettreAJour"));
    QObject::connect(ignorer, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(mettreAJour, &QPushButton::clicked, dialogue, &QDialog::accept);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ignorer);
    boutons->addWidget(mettreAJour);
    auto *disposition = new QVBoxLayout(dialogue);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(12);
    disposition->addWidget(icone, 0, Qt::AlignHCenter);
    disposition->addWidget(entete);
    disposition->addWidget(texte);
    disposition->addWidget(notes);
    disposition->addLayout(boutons);
    return dialogue;
}

} // namespace

// The labels, buttons and blocks are created without a parent and adopted by the layouts below.
// _aJour and _disponible are two containers that _reconstruire shows or hides whole, so a new
// widget for one of these states belongs inside its container.
MiseAJourAppPage::MiseAJourAppPage(SessionController &controleur, bool installerAuto, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _installerAuto(installerAuto)
    , _page(new PageTitree(QString(), this))
    , _icone(new QLabel)
    , _versionInstallee(texteSimple(QStringLiteral("versionInstallee"), Role::texte))
    , _indicateur(new IndicateurProgression)
    , _aJour(new QWidget)
    , _etat(texteSimple(QStringLiteral("etat"), Role::texte))
    , _rechercher(bouton(QStringLiteral("rechercher"), icones::Forme::synchro, Role::contour,
                         QColor(couleurs::marine)))
    , _disponible(new QWidget)
    , _nouvelleVersion(texteSimple(QStringLiteral("nouvelleVersion"), Role::marque))
    , _publieeLe(texteSimple(QStringLiteral("publieeLe"), Role::secondaire))
    , _titreNouveautes(texteSimple(QStringLiteral("titreNouveautes"), Role::texte))
    , _nouveautes(texteSimple(QStringLiteral("nouveautes"), Role::texte))
    , _barre(new QProgressBar)
    , _telechargement(texteSimple(QStringLiteral("telechargement"), Role::secondaire))
    , _installation(texteSimple(QStringLiteral("installation"), Role::secondaire))
    , _erreur(texteSimple(QStringLiteral("erreurInstallation"), Role::erreur))
    , _installerBouton(bouton(QStringLiteral("installer"), icones::Forme::telecharger, Role::primaire, QColor(couleurs::surCouleur)))
    , _note(texteSimple(QStringLiteral("note"), Role::petit))
{
    setObjectName(QStringLiteral("miseAJourApp"));
    auto *contenu = _page->contenu();

    _icone->setObjectName(QStringLiteral("icone"));
    _icone->setAlignment(Qt::AlignCenter);
    contenu->addWidget(_icone);
    _versionInstallee->setAlignment(Qt::AlignCenter);
    _versionInstallee->setStyleSheet(QStringLiteral("font-weight: 600;"));
    contenu->addWidget(_versionInstallee);
    _indicateur->setObjectName(QStringLiteral("verification"));
    contenu->addWidget(_indicateur, 0, Qt::AlignHCenter);

    auto *aJour = new QVBoxLayout(_aJour);
    aJour->setContentsMargins(0, 0, 0, 0);
    aJour->setSpacing(14);
    _etat->setAlignment(Qt::AlignCenter);
    aJour->addWidget(_etat);
    // _aJour is hidden while a check runs, so this button cannot start a second one meanwhile.
    connect(_rechercher, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _verifier(); }); });
    aJour->addWidget(_rechercher, 0, Qt::AlignHCenter);
    contenu->addWidget(_aJour);

    auto *disponible = new QVBoxLayout(_disponible);
    disponible->setContentsMargins(0, 0, 0, 0);
    disponible->setSpacing(10);
    _nouvelleVersion->setStyleSheet(QStringLiteral("font-size: 18px;"));
    disponible->addWidget(_nouvelleVersion);
    disponible->addWidget(_publieeLe);
    _titreNouveautes->setStyleSheet(QStringLiteral("font-weight: 700;"));
    disponible->addWidget(_titreNouveautes);
    disponible->addWidget(_nouveautes);
    _barre->setObjectName(QStringLiteral("barre"));
    // The percentage is written in the label under the bar instead.
    _barre->setTextVisible(false);
    _barre->setFixedHeight(8);
    _barre->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                         "QProgressBar::chunk { background: %2; border-radius: 4px; }")
                              .arg(QColor(couleurs::bordure).name(), QColor(couleurs::marine).name()));
    disponible->addWidget(_barre);
    disponible->addWidget(_telechargement);
    disponible->addWidget(_installation);
    _erreur->setAlignment(Qt::AlignCenter);
    disponible->addWidget(_erreur);
    connect(_installerBouton, &QPushButton::clicked, this, &MiseAJourAppPage::_installer);
    disponible->addWidget(_installerBouton);
    disponible->addWidget(_note);
    contenu->addWidget(_disponible);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);

    // The page is the receiver, so the connection ends when it is destroyed.
    connect(&_controleur, &SessionController::change, this, &MiseAJourAppPage::_reconstruire);
    // Gives the widgets their first texts and visibility, before the first paint has started a
    // check.
    _reconstruire();
}

// The first paint starts the work, so a page that is built but not shown checks nothing. exchange
// sets the flag and returns its former value: false on the first paint, true on later ones, which
// return at once.
void MiseAJourAppPage::paintEvent(QPaintEvent *evenement)
{
    QWidget::paintEvent(evenement);
    if (std::exchange(_demarree, true))
        return;
    // Once the first frame is on screen, not from inside the paint.
    QTimer::singleShot(0, this, &MiseAJourAppPage::_demarrer);
}

// The texts were translated when they were set and do not change by themselves, so they are set
// again in the new language.
void MiseAJourAppPage::changeEvent(QEvent *evenement)
{
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::LanguageChange)
        _reconstruire();
}

// Installs by itself under three conditions, tested in this order: the page is still displayed, it
// was opened for that, and the check has left an update available. The first test has to stay
// first, since the other two read members of a page that may be gone after the wait.
void MiseAJourAppPage::_demarrer()
{
    lancerAction(this, [this, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        co_await _verifier();
        if (estAffichee(soi) && _installerAuto && _controleur.miseAJourDisponible())
            _installer();
    });
}

QCoro::Task<> MiseAJourAppPage::_verifier()
{
    // Taken before the wait: it turns null if the page is deleted meanwhile, which the bare this
    // would not tell.
    const QPointer<QWidget> soi(this);
    SessionController &controleur = _controleur;
    // Set and drawn before the wait, so that the progress indicator replaces both blocks while the
    // check runs.
    _verification = true;
    _reconstruire();
    co_await controleur.verifierMiseAJour();
    // Nothing below may run for a page that is gone: the flags and widgets are its members.
    if (!estAffichee(soi))
        co_return;
    _verification = false;
    _verifiee = true;
    _reconstruire();
}

// Started by the button or by _demarrer. It returns at once; the installation goes on in a
// coroutine that reports through _progression.
void MiseAJourAppPage::_installer()
{
    const auto &disponible = _controleur.miseAJourDisponible();
    if (!disponible)
        return;
    // The previous installation stops at its next step.
    if (_ecoute)
        *_ecoute = false;
    // A new flag for each installation, shared by the page and its coroutine. Reusing the old one
    // would wake the earlier loop up again: it has to stay false there while the new one is true.
    _ecoute = std::make_shared<bool>(true);
    // The version is copied, since the controller's value may change during the waits. The
    // coroutine's own share of the flag keeps it alive when the page is gone, so it can be read
    // before the page is tested.
    lancerAction(this, [this, info = *disponible, ecoute = _ecoute, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        // Leaving the loop drops the stream, which ends the installation where it waits.
        auto flux = _controleur.installeur().installer(info);
        // Both begin and the increment are awaited: the loop sleeps until the next event and ends
        // when the stream does.
        for (auto evenement = co_await flux.begin(); evenement != flux.end(); co_await ++evenement) {
            if (!*ecoute || !estAffichee(soi))
                co_return;
            // Just the latest event is kept; the drawing needs no earlier one.
            _progression = *evenement;
            _reconstruire();
        }
    });
}

// Sets the state of the widgets anew from the members and the controller, without relying on what
// was shown before, so it can be called after any change. A new piece of state has to be drawn
// here to show.
void MiseAJourAppPage::_reconstruire()
{
    _page->definirTitre(traduction::tr(QStringLiteral("Mise à jour")));
    const auto &disponible = _controleur.miseAJourDisponible();
    // Follows the controller alone, so during a check the icon still reflects what was known
    // before it.
    _icone->setPixmap(disponible ? icones::dessin(icones::Forme::miseAJour, 72, QColor(couleurs::rouge))
                                 : icones::dessin(icones::Forme::succes, 72, QColor(couleurs::vertAJour)));
    _versionInstallee->setText(traduction::tr(QStringLiteral("Version installée")) + QStringLiteral(" : ")
                               + _controleur.versionApp());

    // Exactly one of the three shows: the indicator during a check, otherwise _disponible when
    // there is an update and _aJour when there is none.
    _indicateur->setVisible(_verification);
    _aJour->setVisible(!_verification && !disponible);
    _disponible->setVisible(!_verification && disponible);

    // Before a check has completed on this page, the text says that none was possible.
    _etat->setText(_verifiee ? traduction::tr(QStringLiteral("Orvantis est à jour."))
                             : traduction::tr(QStringLiteral("Vérification impossible pour le moment (connexion requise).")));
    _rechercher->setText(traduction::tr(QStringLiteral("Rechercher une mise à jour")));
    _installerBouton->setText(traduction::tr(QStringLiteral("Télécharger et installer")));
    _note->setText(traduction::tr(QStringLiteral("Vos données sont conservées. Pensez à synchroniser avant la mise à jour.")));
    // The rest reads the available version, which would be empty here; the widgets it fills sit in
    // the hidden block.
    if (!disponible)
        return;

    // An empty size leaves out its parentheses, so the line ends with the version.
    const QString taille = disponible->tailleLisible();
    _nouvelleVersion->setText(traduction::tr(QStringLiteral("Nouvelle version disponible")) + QStringLiteral(" : ")
                              + disponible->version
                              + (taille.isEmpty() ? QString() : QStringLiteral(" (") + taille + u')'));
    // The label is hidden without a date, so a text left from an earlier version does not show.
    _publieeLe->setVisible(disponible->publieLe.has_value());
    if (disponible->publieLe)
        _publieeLe->setText(traduction::tr(QStringLiteral("Publiée le")) + u' '
                            + dateCourte(*disponible->publieLe));
    _titreNouveautes->setVisible(!disponible->notes.isEmpty());
    _titreNouveautes->setText(traduction::tr(QStringLiteral("Nouveautés")));
    _nouveautes->setVisible(!disponible->notes.isEmpty());
    _nouveautes->setText(puces(disponible->notes));

    // The phase decides which of the bar, the installation line and the error show; they exclude
    // one another, as they test different values of it.
    const PhaseMiseAJour phase = _progression.phase;
    const int pourcentage = _progression.pourcentage;
    const bool telechargement = phase == PhaseMiseAJour::telechargement;
    _barre->setVisible(telechargement);
    // Without a value the bar runs back and forth.
    _barre->setRange(0, pourcentage < 1 ? 0 : 100);
    // Follows setRange, because the bar ignores a value outside its current range. A percentage of
    // 45 gives the range 0 to 100 and the value 45; 0 gives the range 0 to 0 and the value 0.
    _barre->setValue(pourcentage < 1 ? 0 : pourcentage);
    _telechargement->setVisible(telechargement);
    // The number appears from 1 on: at 45 the text ends with "45 %", at 0 it stops after the
    // ellipsis.
    _telechargement->setText(traduction::tr(QStringLiteral("Téléchargement")) + QStringLiteral("… ")
                             + (pourcentage >= 1 ? QString::number(pourcentage) + QStringLiteral(" %") : QString()));
    _installation->setVisible(phase == PhaseMiseAJour::installation);
    _installation->setText(traduction::tr(QStringLiteral("Installation… Orvantis va redémarrer.")));
    _erreur->setVisible(phase == PhaseMiseAJour::erreur);
    // The event's own message comes first, the general sentence when it has none.
    _erreur->setText(_progression.message.value_or(traduction::tr(QStringLiteral("La mise à jour a échoué."))));
    // Disabled during download and installation; after an error it can be pressed again, which
    // starts a new installation.
    _installerBouton->setEnabled(!telechargement && phase != PhaseMiseAJour::installation);
}

// Returns without a dialog when there is no update or when it has already been offered. The
// controller is held by reference across the wait and passed on to the page, so it has to outlive
// both.
QCoro::Task<> proposerMiseAJour(QWidget *contexte, SessionController &controleur)
{
    const auto &disponible = controleur.miseAJourDisponible();
    if (!disponible || controleur.miseAJourProposee())
        co_return;
    // Before anything shows, so that a second call while the dialog is open offers nothing.
    controleur.marquerMiseAJourProposee();
    // The context and the version are read before the wait and not after it. An ending other than
    // acceptance opens nothing, and the offer stays marked as made.
    if (co_await modale(proposition(contexte, *disponible)) == FinModale::acceptee)
        NavigationGlobale::aller(new MiseAJourAppPage(controleur, true));
}
