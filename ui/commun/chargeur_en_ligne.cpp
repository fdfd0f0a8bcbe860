/*
 * Runs an asynchronous read and draws one of three bodies from its outcome: spinner, failure or
 * content. The first show, a button or the content itself calls recharger, which starts _lire;
 * that stores the reply or the error, and _dessiner picks the body from those two members. Once a
 * reply is held it stays until a later read succeeds. Reads end after a suspension, so the frame
 * and its buttons are reached through guarded pointers.
 */
#include "ui/commun/chargeur_en_ligne.h"

#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/champs_reponse.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb texteHorsLigne = couleurs::texteAvertissement, fondHorsLigne = couleurs::fondAvertissement;
constexpr QRgb texteEnAttente = couleurs::texteInfo, fondEnAttente = couleurs::fondInfo;

QLabel *bande(const QString &nom, const QString &texte, QRgb couleur, QRgb fond)
{
    QLabel *etiquette = texteSimple(nom, Role::texte, texte);
    etiquette->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; font-size: 12px; padding: 6px 12px; }")
                                 .arg(QColor::fromRgba(couleur).name(), QColor::fromRgba(fond).name()));
    return etiquette;
}

} // namespace

// Neither a reply nor an error exists yet, so this first drawing is the spinner. Nothing is read
// until the frame is shown or recharger is called.
ChargeurEnLigne::ChargeurEnLigne(Charger charger, Construire construire, QWidget *parent)
    : QWidget(parent)
    , _charger(std::move(charger))
    , _construire(std::move(construire))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chargeurEnLigne"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);
    _dessiner();
}

void ChargeurEnLigne::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Only the first show starts a read: coming back to a hidden page keeps its content. A
    // recharger called before the first show sets the flag too, which avoids a second read.
    if (std::exchange(_demarre, true))
        return;
    // After this turn, so that the frame is drawn before it reads.
    QTimer::singleShot(0, this, &ChargeurEnLigne::recharger);
}

void ChargeurEnLigne::recharger()
{
    _demarre = true;
    lancerAction(this, [this] { return _lire(); });
}

// Turns the outcome of one read into state. A failure comes back as an exception pointer rather
// than being thrown, so success and failure both continue below the co_await.
QCoro::Task<> ChargeurEnLigne::_lire()
{
    const QPointer<ChargeurEnLigne> soi(this);
    // A copy: the frame may go while the read waits.
    const Charger charger = _charger;
    std::optional<Json> reponse;
    const std::exception_ptr echec =
        co_await echecDeTache([&]() -> QCoro::Task<> { reponse = co_await charger(); });
    // No member may be touched before this test, as the frame can be destroyed during the wait. An
    // interruption leaves state and screen as they were.
    if (!soi || (echec && estInterruption(echec)))
        co_return;
    if (!echec) {
        _reponse = std::move(reponse);
        _erreur.reset();
        _dessiner();
        co_return;
    }
    // Kept even when an earlier reply stays on screen, so erreur() can be set while reponse()
    // still holds data.
    _erreur = messageEnLigne(echec);
    // A reply on screen stays as it is: the failure is only told without one.
    if (!_reponse)
        _dessiner();
}

void ChargeurEnLigne::_dessiner()
{
    // A reply wins over an error, and an error over the spinner. The new body is built from the
    // members before the old one is hidden.
    QWidget *corps = _reponse ? _vueReponse() : _erreur ? _vueEchec() : vueChargement();
    if (_corps) {
        _corps->hide();
        // Later: the content's own button may be what asked for this.
        _corps->deleteLater();
    }
    _corps = corps;
    _disposition->addWidget(_corps, 1);
    // At once: added to a shown frame, it would only show on a later turn,
    // leaving the frame empty in between.
    if (isVisible())
        _corps->show();
}

// Dereferences _erreur, so it may be called only while an error is set.
QWidget *ChargeurEnLigne::_vueEchec()
{
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("echec"));
    auto *disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(24, 48, 24, 24);
    disposition->setSpacing(12);
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("nuage"));
    icone->setPixmap(icones::dessin(icones::Forme::nuageBarre, 56, QColor::fromRgba(couleurs::gris)));
    disposition->addWidget(icone, 0, Qt::AlignHCenter);
    QLabel *message = texteSimple(QStringLiteral("messageEchec"), Role::secondaire, *_erreur);
    message->setAlignment(Qt::AlignCenter);
    disposition->addWidget(message);
    auto *reessayer = new QPushButton(icones::icone(icones::Forme::synchro, QColor::fromRgba(couleurs::marine)),
                                      traduction::tr(QStringLiteral("Réessayer")));
    reessayer->setObjectName(QStringLiteral("reessayer"));
    reessayer->setCursor(Qt::PointingHandCursor);
    donnerRole(reessayer, Role::contour);
    connect(reessayer, &QPushButton::clicked, this, [this] {
        // With the error gone and no reply held, the drawing that follows falls back to the
        // spinner while the new read runs.
        _erreur.reset();
        _dessiner();
        recharger();
    });
    disposition->addWidget(reessayer, 0, Qt::AlignHCenter);
    disposition->addStretch();
    return vue;
}

QWidget *ChargeurEnLigne::_vueReponse()
{
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("contenuEnLigne"));
    auto *disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // A reference to the member, which the next successful read overwrites: content that needs the
    // data later must keep its own copy.
    const Json &reponse = *_reponse;
    // The two bands are independent: a reply with both flags shows the offline one above the
    // pending one.
    if (champs_reponse::vrai(reponse, "_hors_ligne"))
        disposition->addWidget(bande(QStringLiteral("bandeHorsLigne"),
                                     traduction::tr(QStringLiteral("Hors ligne")) + QStringLiteral(" — ")
                                         + traduction::tr(QStringLiteral("données du")) + QLatin1Char(' ')
                                         + dateCourte(champs_reponse::texte(reponse, "_cache_le")),
                                     texteHorsLigne, fondHorsLigne));
    if (champs_reponse::vrai(reponse, "_en_attente"))
        disposition->addWidget(bande(QStringLiteral("bandeEnAttente"),
                                     traduction::tr(QStringLiteral("Action enregistrée : en attente d'envoi au "
                                                                   "serveur.")),
                                     texteEnAttente, fondEnAttente));
    const QPointer<ChargeurEnLigne> soi(this);
    disposition->addWidget(_construire(reponse,
                                       [soi] {
                                           // The content may keep this callback longer than the
                                           // frame lives; it then does nothing.
                                           if (soi)
                                               soi->recharger();
                                       }),
                           1);
    return vue;
}

QToolButton *boutonActualiser(ChargeurEnLigne *chargeur)
{
    QToolButton *bouton = PageTitree::boutonIcone(icones::Forme::synchro, QStringLiteral("actualiser"),
                                                  traduction::tr(QStringLiteral("Actualiser")));
    const QPointer<ChargeurEnLigne> suivi(chargeur);
    // The connection belongs to the button, not to the frame, so the button can outlive the frame
    // it reloads. The tracked pointer makes such a click do nothing.
    QObject::connect(bouton, &QToolButton::clicked, bouton, [suivi] {
        if (suivi)
            suivi->recharger();
    });
    return bouton;
}

void placerChargeur(PageTitree &page, ChargeurEnLigne *chargeur)
{
    if (QToolButton *ancien = page.findChild<QToolButton *>(QStringLiteral("actualiser"))) {
        ancien->hide();
        // The old button exists until the deferred deletion runs. Without its name, another call
        // in the same turn finds the new button and not this one.
        ancien->setObjectName(QString());
        ancien->deleteLater();
    }
    page.ajouterAction(boutonActualiser(chargeur));
    page.remplacerCorps(chargeur);
}
