/*
 * Lists what is still owed under a total, with a button on each row to send a reminder. Two
 * sources feed the view: the unpaid items, read by _recharger when the view is shown or the
 * refresh button is clicked, and the reminders, delivered by a watch set in the constructor. Both
 * are stored in members, and _afficher redraws the whole zone from them. _charge says whether the
 * read is done and so whether to draw the progress indicator or the result.
 */
#include "ui/commerciaux/relances_view.h"

#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "ui/commerciaux/affichage_document.h"
#include "data/app_database.h"
#include "ui/commun/partage_fichiers.h"
#include "ui/commerciaux/date_rappel.h"
#include "commerciaux/documents_service.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commerciaux/feuille_rappel.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/indicateur_progression.h"
#include "domain/monnaie_de_base.h"
#include "data/requete_surveillee.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "socle/theme/orvantis_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *icone(icones::Forme forme, QRgb couleur)
{
    auto *image = new QLabel;
    image->setPixmap(icones::dessin(forme, 22, QColor(couleur)));
    return image;
}

} // namespace

// When the caller gives no fichiers, a PartageFichiersBureau is created, so that the row buttons
// have something to hand to rappeler.
RelancesView::RelancesView(SessionController &session, std::shared_ptr<PartageFichiers> fichiers, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _fichiers(fichiers ? std::move(fichiers) : std::make_shared<PartageFichiersBureau>())
    , _zone(new QVBoxLayout)
{
    setObjectName(QStringLiteral("relances"));
    auto *disposition = new QVBoxLayout(this);
    auto *actualiser = new QToolButton;
    actualiser->setObjectName(QStringLiteral("actualiser"));
    actualiser->setToolTip(QStringLiteral("Actualiser"));
    actualiser->setIcon(icones::icone(icones::Forme::reinitialiser, QColor(couleurs::marine)));
    connect(actualiser, &QToolButton::clicked, this, &RelancesView::_recharger);
    disposition->addWidget(actualiser, 0, Qt::AlignRight);
    disposition->addLayout(_zone, 1);
    // Without a database, _monnaie keeps the default set in its declaration.
    if (AppDatabase *db = session.db())
        _monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    if (ServicesSociete *services = session.services()) {
        // The reminders are stored even during a read, but drawn only once it is done: the
        // _afficher that ends the read picks them up.
        _surveillance = services->documents.observerRappels([this](const std::vector<RappelClientLocal> &rappels) {
            _rappels = rappels;
            if (_charge)
                _afficher();
        });
    }
}

RelancesView::~RelancesView() = default;

void RelancesView::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They do not mean that the user came back to the tab, so they trigger no read.
    if (!evenement->spontaneous())
        _recharger();
}

// Works in two steps: the indicator is drawn at once, and the read is queued for the next turn of
// the event loop. The timer has this as its context, so a view destroyed in between cancels the
// read.
void RelancesView::_recharger()
{
    _charge = false;
    _afficher();
    // The spinner shows before the read holds the event loop.
    QTimer::singleShot(0, this, [this] {
        if (ServicesSociete *services = _session.services())
            _impayes = services->documents.impayes();
        _charge = true;
        _afficher();
    });
}

// Empties the zone, then draws one of three states: the indicator while _charge is false, a
// message when nothing is owed, or the summary followed by one row per item. Each call starts from
// nothing, so it can be repeated whenever a source changes.
void RelancesView::_afficher()
{
    while (QLayoutItem *element = _zone->takeAt(0)) {
        // The stretch added at the end of the list is an item without a widget, hence the test.
        if (QWidget *ancien = element->widget())
            retirer(ancien);
        delete element;
    }
    if (!_charge) {
        auto *attente = new IndicateurProgression;
        attente->setObjectName(QStringLiteral("chargement"));
        _zone->addWidget(attente, 1, Qt::AlignCenter);
        return;
    }
    if (_impayes.empty()) {
        _zone->addWidget(ecranVide(QStringLiteral("Rien à relancer : toutes les factures et tous les crédits sont réglés.")), 1);
        return;
    }
    qint64 total = 0;
    // Amounts are added as integers in minor units and formatted once at the end, so no rounding
    // builds up: 1500 and 2250 give 3750.
    for (const Impaye &item : _impayes)
        total = CalculMonnaie::somme(total, item.resteMineur, QStringLiteral("le total à relancer"));
    auto *resume = new QFrame;
    resume->setObjectName(QStringLiteral("resume"));
    // The selector names the frame because QLabel is itself a QFrame: a bare QFrame rule would
    // also paint the labels inside.
    resume->setStyleSheet(QStringLiteral("QFrame#resume { background: %1; border-radius: 10px; }").arg(texteCss(couleurs::voile::retard)));
    auto *ligneResume = new QHBoxLayout(resume);
    ligneResume->addWidget(icone(icones::Forme::courrierNonLu, couleurs::retard));
    auto *texte = texteSimple(QStringLiteral("totalRelances"), Role::texte,
                              FormatFr::nombre(qint64(_impayes.size()), QStringLiteral("échéance")) + QStringLiteral(" - ") +
                                  _monnaie.formater(total) + QStringLiteral(" à recouvrer"));
    texte->setStyleSheet(QStringLiteral("font-weight: 700;"));
    ligneResume->addWidget(texte, 1);
    _zone->addWidget(resume);
    for (const Impaye &item : _impayes)
        _zone->addWidget(_ligne(item));
    // Takes up the spare height, so that a short list stays at the top.
    _zone->addStretch(1);
}

// Returns the first match, which is the latest reminder only as long as _rappels is ordered newest
// first. The pointer refers to an element of _rappels and must not be kept past the next delivery
// of the watch; _ligne uses it at once.
const RappelClientLocal *RelancesView::_dernierRappel(const Impaye &item) const
{
    for (const RappelClientLocal &rappel : _rappels) {
        // An item tied to a document is matched by that document alone. One tied only to a
        // customer accepts just the reminders that name no document, so a reminder about an
        // invoice does not pass for one about the customer's credit. An item with neither finds
        // nothing.
        if (item.documentUuid) {
            if (rappel.documentUuid() == item.documentUuid)
                return &rappel;
        } else if (item.clientUuid && rappel.clientUuid() == item.clientUuid &&
                   rappel.documentUuid().value_or(QString()).isEmpty()) {
            return &rappel;
        }
    }
    return nullptr;
}

QWidget *RelancesView::_ligne(const Impaye &item)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("impaye"));
    auto *disposition = new QHBoxLayout(rangee);
    // Lateness starts at one full day: with joursRetard at 0 the row has a clock and the due date,
    // if there is one; with 3 it has the error icon and "3 j de retard".
    const bool enRetard = item.joursRetard >= 1;
    disposition->addWidget(enRetard ? icone(icones::Forme::erreur, couleurs::retard)
                                    : icone(icones::Forme::horloge, couleurs::gris));
    auto *textes = new QVBoxLayout;
    textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte,
                                  item.client + QStringLiteral("  -  ") + _monnaie.formater(item.resteMineur)));
    QString detail = item.libelle;
    if (enRetard)
        detail += QStringLiteral("  -  ") + QString::number(item.joursRetard) + QStringLiteral(" j de retard");
    else if (item.echeance)
        detail += QStringLiteral("  -  échéance ") + affichage_document::date(*item.echeance);
    if (const RappelClientLocal *dernier = _dernierRappel(item))
        detail += QStringLiteral("\nDernier rappel : ") + dateRappel(dernier->envoyeLe());
    textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::petit, detail));
    disposition->addLayout(textes, 1);
    auto *envoyer = new QToolButton;
    envoyer->setObjectName(QStringLiteral("envoyerRappel"));
    envoyer->setToolTip(QStringLiteral("Envoyer un rappel"));
    envoyer->setIcon(icones::icone(icones::Forme::renvoyer, QColor(couleurs::marine)));
    // The item is copied, since a reload can replace _impayes while the reminder is still in
    // progress. The view, not the row, is given as the page because a redraw removes the rows. No
    // invoice builder is passed, so rappeler receives its empty default.
    connect(envoyer, &QToolButton::clicked, this, [this, item] {
        lancerAction(this, [this, item] { return rappeler(this, _session, item, _monnaie, _fichiers); });
    });
    disposition->addWidget(envoyer);
    return rangee;
}
