/*
 * Offers fingerprint sign-in as a row with a switch. The state sits in _charge, _disponible,
 * _actif and _occupe, and _reconstruire alone turns it into what is shown, so each change of a
 * field is followed by a call to it. The first display loads the state through _charger; a click
 * runs _basculer, which calls the session and then loads again. The widget may go during any wait,
 * hence the tests before its members are used.
 */
#include "ui/compte/bloc_empreinte.h"

#include "ui/commun/modale.h"
#include "socle/widgets/action_page.h"
#include "ui/compte/dialogue_mot_de_passe.h"
#include "socle/widgets/icones.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "socle/base/message_utilisateur.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

BlocEmpreinte::BlocEmpreinte(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _ligne(new LigneCompte(icones::dessin(icones::Forme::empreinte, 24, QColor(couleurs::marine)),
                             QStringLiteral("Connexion par empreinte")))
    , _interrupteur(new Interrupteur)
{
    setObjectName(QStringLiteral("blocEmpreinte"));
    _ligne->setObjectName(QStringLiteral("ligneEmpreinte"));
    _interrupteur->setObjectName(QStringLiteral("interrupteur"));
    _ligne->ajouterFin(_interrupteur);
    // Shared by the row and its switch. The row receives clicks even when the switch is disabled,
    // so the test is needed here. The direction comes from _actif, the last state read, not from
    // the switch.
    const auto basculer = [this] {
        if (_interrupteur->isEnabled()) {
            const bool activer = !_actif;
            lancerAction(this, [this, activer] { return _basculer(activer); });
        }
    };
    connect(_interrupteur, &Interrupteur::clicked, this, basculer);
    connect(_ligne, &LigneCompte::clicked, this, basculer);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_ligne);
    _reconstruire();
}

void BlocEmpreinte::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // exchange returns the old value while setting the new one, so only the first display starts
    // the loading.
    if (std::exchange(_montre, true))
        return;
    // Waits for a later turn of the event loop, once the display is over; the timer is dropped if
    // the block is destroyed first.
    QTimer::singleShot(0, this, [this] { lancerAction(this, [this] { return _charger(); }); });
}

void BlocEmpreinte::_reconstruire()
{
    _ligne->setVisible(_charge);
    _ligne->sousTitre()->setText(
        _disponible ? QStringLiteral("Connectez-vous d'un geste, sans retaper votre mot de passe")
                    : QStringLiteral("Aucun lecteur d'empreinte sur cet ordinateur : connectez-vous avec votre mot de passe"));
    _ligne->sousTitre()->show();
    _interrupteur->setChecked(_actif);
    // A stored token can always be turned off, even without biometrics.
    const bool utilisable = !_occupe && (_disponible || _actif);
    _interrupteur->setEnabled(utilisable);
    _ligne->setCursor(utilisable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QCoro::Task<> BlocEmpreinte::_charger()
{
    const QPointer<QWidget> moi(this);
    // Taken before the first wait: reading _session after it would go through a block that may no
    // longer exist.
    SessionController &session = _session;
    const bool actif = co_await session.empreinteActivee();
    const bool disponible = co_await session.biometrie().disponible();
    if (!estAffichee(moi))
        co_return;
    _actif = actif;
    _disponible = disponible;
    _charge = true;
    _reconstruire();
}

QCoro::Task<> BlocEmpreinte::_basculer(bool activer)
{
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    // The window outlives the block: the outcome is told even once it has gone.
    const QPointer<QWidget> hote(window());
    // Disables the switch for the whole operation, so that basculer ignores further clicks.
    _occupe = true;
    _reconstruire();
    try {
        // Becomes false only when no password is given; then there is neither message nor reload.
        bool change = true;
        if (activer) {
            const std::optional<QString> motDePasse = co_await _demanderMotDePasse();
            change = motDePasse.has_value();
            if (change) {
                co_await session.activerEmpreinte(*motDePasse);
                afficherSnack(hote, QStringLiteral("Connexion par empreinte activée."));
            }
        } else {
            co_await session.desactiverEmpreinte();
            afficherSnack(hote, QStringLiteral("Connexion par empreinte désactivée."));
        }
        // The state is read back from the session rather than deduced from the request.
        if (change && estAffichee(moi))
            co_await _charger();
    } catch (const std::exception &erreur) {
        afficherSnack(hote, messageUtilisateur(erreur), Role::erreur);
    }
    // Success, cancellation and error all come through here; without it the switch would stay
    // disabled. Redrawing also sets it back to _actif.
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}

QCoro::Task<std::optional<QString>> BlocEmpreinte::_demanderMotDePasse()
{
    const QPointer<DialogueMotDePasse> dialogue = new DialogueMotDePasse(this);
    // When the dialog has disappeared it can no longer be read; the empty answer counts as a
    // cancellation in _basculer.
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return dialogue->motDePasse();
}
