/*
 * Runs a company's first load and shows how it goes, with one panel for progress and one for
 * failure. The first paint schedules _lancer, and the retry button calls it again. The page keeps
 * no result of its own: the controller holds the error, the progress and the running state, and
 * signals each change, on which _reconstruire reads them all afresh. What the user sees therefore
 * depends on the controller's state, not on how the call in _lancer ended.
 */
#include "ui/session/chargement_page.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "data/orvantis_exception.h"
#include "socle/widgets/centrage.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "ui/traces_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int largeurColonne = 480;

// Turns the controller's step code into a sentence. No progress yet and an unknown code both give
// "Préparation...", so a new step needs its own case here to be named.
QString texteEtape(const std::optional<Progression> &progression)
{
    const QString etape = progression ? progression->etape : QString();
    if (etape == QLatin1StringView("referentiels"))
        return QStringLiteral("Chargement des paramètres de la société...");
    if (etape == QLatin1StringView("catalogue"))
        return QStringLiteral("Chargement des produits et des clients...");
    if (etape == QLatin1StringView("termine"))
        return QStringLiteral("Terminé");
    return QStringLiteral("Préparation...");
}

QLabel *texteCentre(const QString &texte, const QString &nom, Role role)
{
    auto *label = texteSimple(nom, role, texte);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ChargementPage::ChargementPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _enCours(new QWidget)
    , _etape(texteCentre({}, QStringLiteral("etape"), Role::secondaire))
    , _recus(texteCentre({}, QStringLiteral("recus"), Role::secondaire))
    , _echec(new QWidget)
    , _erreur(texteCentre({}, QStringLiteral("erreur"), Role::erreur))
    , _reessayer(new QPushButton(QStringLiteral("Réessayer")))
{
    setObjectName(QStringLiteral("chargement"));

    auto *enCours = new QVBoxLayout(_enCours);
    enCours->setSpacing(16);
    enCours->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
    enCours->addWidget(_etape);
    enCours->addWidget(_recus);
    enCours->addWidget(texteCentre(QStringLiteral("Une connexion Internet est nécessaire pour cette étape. Elle "
                                                  "reprend là où elle s'est arrêtée en cas de coupure."),
                                   QStringLiteral("aide"), Role::petit));

    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(icones::dessin(icones::Forme::nuageBarre, 64, QColor(couleurs::rouge)));
    _reessayer->setObjectName(QStringLiteral("reessayer"));
    donnerRole(_reessayer, Role::primaire);
    connect(_reessayer, &QPushButton::clicked, this, &ChargementPage::_lancer);
    auto *echec = new QVBoxLayout(_echec);
    echec->setSpacing(16);
    echec->addWidget(icone, 0, Qt::AlignHCenter);
    echec->addWidget(_erreur);
    echec->addWidget(_reessayer, 0, Qt::AlignHCenter);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(32, 32, 32, 32);
    disposition->addStretch();
    // Both panels sit in the same column, between two equal stretches. _reconstruire shows exactly
    // one of them, and a hidden widget takes no room, so the visible one stays in the middle.
    ajouterCentre(disposition, _enCours, largeurColonne);
    ajouterCentre(disposition, _echec, largeurColonne);
    disposition->addStretch();

    connect(&_session, &SessionController::change, this, &ChargementPage::_reconstruire);
    // Called once by hand, since a load that began or failed before this page existed has already
    // sent its signal.
    _reconstruire();
}

void ChargementPage::paintEvent(QPaintEvent *evenement)
{
    QWidget::paintEvent(evenement);
    // A widget is painted many times; the exchange lets only the first paint through, so a repaint
    // never starts another load.
    if (std::exchange(_lance, true))
        return;
    // Once the first frame is on screen, not from inside the paint.
    QTimer::singleShot(0, this, &ChargementPage::_lancer);
}

void ChargementPage::_lancer()
{
    // A load already under way is the controller's to ignore. A failure comes
    // back as the controller's error, which this page shows with its retry.
    lancerAction(this, [&session = _session]() -> QCoro::Task<> {
        // A known exception is dropped without a trace because its message reaches the user
        // through the session's error. Any other standard exception is logged, and neither goes
        // further than this action.
        try {
            co_await session.lancerChargement();
        } catch (const OrvantisException &) {
        } catch (const std::exception &erreur) {
            qCWarning(tracesUi, "Premier chargement interrompu par une erreur inattendue : %s", erreur.what());
        }
    });
}

void ChargementPage::_reconstruire()
{
    const auto &erreur = _session.erreur();
    // An error takes precedence: while one is set, the progress panel stays hidden even if a
    // progress is still held.
    _enCours->setVisible(!erreur);
    _echec->setVisible(erreur.has_value());

    const auto &progression = _session.progression();
    _etape->setText(texteEtape(progression));
    // Without a progress the count is 0, and the line below is hidden rather than announcing that
    // nothing was received.
    const qint64 nombre = progression ? progression->nombre : 0;
    _recus->setVisible(nombre >= 1);
    _recus->setText(FormatFr::entier(nombre) + QStringLiteral(" enregistrements reçus"));

    _erreur->setText(erreur.value_or(QString()));
    // Prevents a second request while a load is running, in case the failure panel is still on
    // screen.
    _reessayer->setEnabled(!_session.chargementEnCours());
}
