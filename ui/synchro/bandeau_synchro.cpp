/*
 * Draws the coloured strip that sums up the synchronisation state and opens the matching page on a
 * click. A change reported by SuiviService or a fold change from ReductionBandeaux leads to
 * _reconstruire, which turns the status into text, colours and icon through affichageBandeau and
 * updates the buttons. The background is handled apart: _fondCible is the colour aimed at, _fond
 * the one painted, and the animation moves the second towards the first. The fold state is shared,
 * not held per strip.
 */
#include "ui/synchro/bandeau_synchro.h"

#include "domain/format_fr.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/synchro/operations_refusees_page.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "ui/synchro/suivi_service.h"
#include "sync/sync_service.h"
#include "ui/synchro/synchro_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>

// Created on first use; one object for the whole program, so folding one strip folds the others.
ReductionBandeaux &ReductionBandeaux::instance()
{
    static ReductionBandeaux reduction;
    return reduction;
}

void ReductionBandeaux::definir(bool reduit)
{
    if (reduit == _reduit)
        return;
    // Stored before the signal, because the slots read the state while it is being emitted.
    _reduit = reduit;
    Q_EMIT change();
}

// The tests run from most to least pressing and the first that holds wins, so their order matters.
// With 2 refused operations, 5 waiting and no network, the strip reads "2 opérations refusées - à
// vérifier" and the 5 are not mentioned; during a run that is not blocked, it says only that the
// run is in progress.
AffichageBandeau affichageBandeau(const StatutSynchro &statut)
{
    const QColor rougeClair(couleurs::fondErreur), bleuClair(couleurs::fondInfo);
    const QColor rouge(couleurs::rouge), marine(couleurs::marine);
    if (statut.bloque)
        return {*statut.bloque, rougeClair, rouge, icones::Forme::bloque};
    if (statut.enCours)
        return {QStringLiteral("Synchronisation en cours..."), bleuClair, marine, icones::Forme::synchro};
    // The only case that sets the last field, which sends the click to the refused operations.
    if (statut.rejetees >= 1) {
        return {FormatFr::nombre(statut.rejetees, QStringLiteral("opération refusée"), QStringLiteral("opérations refusées"))
                    + QStringLiteral(" - à vérifier"),
                rougeClair, rouge, icones::Forme::erreur, true};
    }
    if (statut.reseau == EtatReseau::horsLigne) {
        QString libelle = QStringLiteral("Hors ligne");
        if (statut.enAttente >= 1)
            libelle += QStringLiteral(" - ") + QString::number(statut.enAttente) + QStringLiteral(" en attente d'envoi");
        return {libelle, QColor(couleurs::fondAvertissement), QColor(couleurs::texteAvertissement), icones::Forme::nuageBarre};
    }
    // Only enLigne is announced as online; a state that is neither that nor horsLigne gets the
    // more cautious text.
    if (statut.enAttente == 0) {
        return {statut.reseau == EtatReseau::enLigne ? QStringLiteral("En ligne - à jour")
                                                     : QStringLiteral("Données à jour"),
                QColor(couleurs::fondSucces), QColor(couleurs::vert), icones::Forme::nuageValide};
    }
    return {QString::number(statut.enAttente) + QStringLiteral(" en attente d'envoi"), bleuClair, marine,
            icones::Forme::nuageEnvoi};
}

BandeauSynchro::BandeauSynchro(SessionController &controleur, QWidget *parent)
    : QWidget(parent)
    , _controleur(controleur)
    , _zone(new QPushButton(this))
    , _reduire(new QToolButton(this))
    , _agrandir(new QToolButton(this))
    , _animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("bandeauSynchro"));
    _zone->setObjectName(QStringLiteral("zoneBandeau"));
    _zone->setFlat(true);
    _zone->setCursor(Qt::PointingHandCursor);
    _zone->setIconSize(QSize(18, 18));
    _zone->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(_zone, &QPushButton::clicked, this, [this] { _ouvrir(); });

    _reduire->setObjectName(QStringLiteral("reduire"));
    _reduire->setToolTip(QStringLiteral("Réduire"));
    _reduire->setAutoRaise(true);
    _reduire->setIconSize(QSize(18, 18));
    _reduire->setCursor(Qt::PointingHandCursor);
    connect(_reduire, &QToolButton::clicked, this, [] { definirReduit(true); });

    _agrandir->setObjectName(QStringLiteral("agrandir"));
    _agrandir->setAutoRaise(true);
    _agrandir->setIconSize(QSize(18, 18));
    _agrandir->setCursor(Qt::PointingHandCursor);
    _agrandir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(_agrandir, &QToolButton::clicked, this, [] { definirReduit(false); });

    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(8, 0, 4, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_zone, 1);
    disposition->addWidget(_reduire);
    disposition->addWidget(_agrandir, 1);

    _animation->setDuration(200);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &valeur) {
        _fond = valeur.value<QColor>();
        update();
    });

    connect(&ReductionBandeaux::instance(), &ReductionBandeaux::change, this, [this] { _reconstruire(); });
    // Must exist before _reconstruire, which uses it unconditionally; the direct call then gives
    // the strip its first state without waiting for a change.
    _suivi = new SuiviService(controleur, [this] { _reconstruire(); }, this);
    _reconstruire();
}

void BandeauSynchro::paintEvent(QPaintEvent *)
{
    if (_suivi->service())
        QPainter(this).fillRect(rect(), _fond);
}

void BandeauSynchro::_reconstruire()
{
    if (!_suivi->service()) {
        // An empty box of no size, ready for a service that comes later.
        _zone->hide();
        _reduire->hide();
        _agrandir->hide();
        setFixedHeight(0);
        return;
    }
    const AffichageBandeau affichage = affichageBandeau(_suivi->service()->statut());
    // Kept for _ouvrir, so a click follows the message on display rather than a newer status.
    _versRefusees = affichage.versRefusees;
    const bool replie = reduit();
    const QString couleur = affichage.texte.name();
    _zone->setText(affichage.libelle);
    _zone->setIcon(icones::icone(affichage.icone, affichage.texte));
    _zone->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0 4px; "
                                        "text-align: left; color: %1; font-size: 13px; font-weight: 600; }")
                             .arg(couleur));
    _reduire->setIcon(icones::icone(icones::Forme::reduire, affichage.texte));
    _agrandir->setIcon(icones::icone(icones::Forme::agrandir, affichage.texte));
    // Folded, the strip shows no text, so the message moves to the tooltip.
    _agrandir->setToolTip(affichage.libelle);
    _zone->setVisible(!replie);
    _reduire->setVisible(!replie);
    _agrandir->setVisible(replie);
    setFixedHeight(replie ? hauteurReduite : hauteur);

    // Compared with the target, not with _fond: a rebuild in mid-fade with the same target lets
    // the fade go on.
    if (affichage.fond != _fondCible) {
        _fondCible = affichage.fond;
        _animation->stop();
        // The first colour is applied at once. Later fades start from the colour now on screen, so
        // a new target halfway through a fade causes no jump.
        if (_fond.isValid()) {
            _animation->setStartValue(_fond);
            _animation->setEndValue(_fondCible);
            _animation->start();
        } else {
            _fond = _fondCible;
        }
    }
    update();
}

void BandeauSynchro::_ouvrir()
{
    if (_versRefusees)
        NavigationGlobale::empiler(new OperationsRefuseesPage(_controleur));
    else
        NavigationGlobale::empiler(new SynchroPage(_controleur));
}
