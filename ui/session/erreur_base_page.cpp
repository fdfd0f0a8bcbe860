/*
 * Shows the controller's error with a retry and, when the controller proposes it, a reset of the
 * device. The page holds no state of its own: _reconstruire() reads the message and the reset's
 * visibility from the session, once at construction and again at each change signal. Both buttons
 * act through the controller, by way of lancerAction.
 */
#include "ui/session/erreur_base_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/centrage.h"
#include "ui/session/confirmation_reinitialisation.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ErreurBasePage::ErreurBasePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _erreur(texteSimple(QStringLiteral("erreur"), Role::secondaire))
    , _reinitialiserAppareil(new QPushButton(QStringLiteral("Réinitialiser l'appareil")))
{
    setObjectName(QStringLiteral("erreurBase"));

    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(icones::dessin(icones::Forme::reinitialiser, 64, QColor(couleurs::rouge)));
    auto *titre = new QLabel(QStringLiteral("Impossible d'ouvrir les données de cet appareil"));
    titre->setObjectName(QStringLiteral("titre"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setWordWrap(true);
    donnerRole(titre, Role::titre);
    _erreur->setAlignment(Qt::AlignCenter);

    auto *reessayer = new QPushButton(QStringLiteral("Réessayer"));
    reessayer->setObjectName(QStringLiteral("reessayer"));
    donnerRole(reessayer, Role::primaire);
    // The action captures the controller and not the page, so the retry does not rely on the page,
    // which may be replaced while it runs.
    connect(reessayer, &QPushButton::clicked, this,
            [this] { lancerAction(this, [&session = _session] { return session.initialiser(); }); });
    _reinitialiserAppareil->setObjectName(QStringLiteral("reinitialiser"));
    donnerRole(_reinitialiserAppareil, Role::texte);
    connect(_reinitialiserAppareil, &QPushButton::clicked, this, &ErreurBasePage::_reinitialiser);

    auto *colonne = new QWidget;
    auto *contenu = new QVBoxLayout(colonne);
    contenu->setSpacing(16);
    contenu->addWidget(icone, 0, Qt::AlignHCenter);
    contenu->addWidget(titre);
    contenu->addWidget(_erreur);
    contenu->addWidget(reessayer, 0, Qt::AlignHCenter);
    contenu->addWidget(_reinitialiserAppareil, 0, Qt::AlignHCenter);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(32, 32, 32, 32);
    disposition->addStretch();
    ajouterCentre(disposition, colonne, 480);
    disposition->addStretch();

    connect(&_session, &SessionController::change, this, &ErreurBasePage::_reconstruire);
    // The signal announces later changes only, so the present state has to be read once here.
    _reconstruire();
}

void ErreurBasePage::_reconstruire()
{
    _erreur->setText(_session.erreur().value_or(QString()));
    // A full disk or an I/O error keeps every unsent sale: the reset would erase them.
    _reinitialiserAppareil->setVisible(_session.reinitialisationProposee());
}

void ErreurBasePage::_reinitialiser()
{
    // The QPointer is made at the click, before the first suspension, so it can tell after the
    // question whether the page was destroyed meanwhile.
    lancerAction(this, [this, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        SessionController &session = _session;
        // The file cannot be read, so neither can its unsent operations be counted.
        const bool confirme = co_await confirmerReinitialisation(this, std::nullopt);
        // Nothing is wiped for a page the state has already replaced.
        if (!confirme || !estAffichee(soi))
            co_return;
        // Nothing of the page is used after this await, so no further display test follows it.
        co_await session.reinitialiserAppareil();
    });
}
