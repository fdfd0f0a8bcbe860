/*
 * Shows one booking with its payments, and offers the changes that its status and the user's
 * rights allow. Two watches started by the constructor keep _reservation and _mouvements current,
 * and charger() reads the rights. construireCorps() sets the title, the visibility of the two
 * title buttons and the body from that state. Actions go to the suite service through executer()
 * and never alter the page's copies. Those that ask for an amount run as coroutines and check,
 * after the wait, that the page is still displayed.
 */
#include "ui/resto/reservation_detail_page.h"

#include "ui/commun/modale.h"
#include "domain/format_fr.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "data/resto/resto_reservations_paiements.h"
#include "domain/moyens_paiement.h"
#include "gestion/droits.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/icones_paiement.h"
#include "ui/commun/disposition_flux.h"
#include "ui/commun/executer.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/resto/dialogue_montant.h"
#include "ui/resto/reservation_table_form_page.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/icones_achats.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = RestoReservationsPaiements;

const QString titreParDefaut = QStringLiteral("Réservation");
const QString gras = QStringLiteral("font-weight: bold;");

QLabel *texteGras(const QString &nom, const QString &contenu)
{
    QLabel *texte = texteSimple(nom, Role::texte, contenu);
    texte->setStyleSheet(gras);
    return texte;
}

// Where a booking ends: neither its fields nor its status change any more.
bool estFinale(const QString &statut)
{
    // R::noShow is not among the final ones: a booking marked so can still be edited, paid or
    // moved to another status.
    return statut == R::terminee || statut == R::annulee;
}

QPushButton *boutonArgent(const QString &nom, const QPixmap &dessin, const QString &libelle)
{
    QPushButton *bouton = boutonRole(nom, libelle, Role::contour);
    bouton->setIcon(QIcon(dessin));
    return bouton;
}

} // namespace

ReservationDetailPage::ReservationDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageFiche(titreParDefaut, parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _modifier(boutonTitre(QStringLiteral("modifier"), icones::Forme::stylo, QColor(couleurs::surCouleur), QStringLiteral("Modifier")))
    , _suppression(
          boutonTitre(QStringLiteral("supprimer"), icones::Forme::supprimer, QColor(couleurs::surCouleur), QStringLiteral("Supprimer")))
{
    setObjectName(QStringLiteral("reservationDetail"));
    connect(_modifier, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new ReservationTableFormPage(_session, _uuid)); });
    // Deletion waits for a confirmation, so it is a coroutine and starts through lancerAction(),
    // unlike the edit button, which just opens a page.
    connect(_suppression, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
    // The two buttons belong to the title bar and are added once. They outlast each rebuilt body,
    // which is why construireCorps() has to show or hide them each time.
    page()->ajouterAction(_modifier);
    page()->ajouterAction(_suppression);

    AppDatabase &db = *session.db();
    const auto &reservations = db.reservationsLocales();
    _surveillanceReservation = db.surveiller(
        reservations, {.condition = reservations.uuid().egal(_uuid)},
        [suivre = tenir(_reservation)](const std::vector<ReservationLocale> &lignes) {
            // The watch delivers a list but the page keeps a single optional booking: the first
            // row, or none when the list is empty, as after a deletion.
            suivre(lignes.empty() ? std::nullopt : std::optional(lignes.front()));
        });
    // The payments already arrive in the shape of _mouvements, so they are stored without
    // conversion.
    _surveillanceMouvements = suiteDe(session).observerPaiements(_uuid, tenir(_mouvements));
}

ReservationDetailPage::~ReservationDetailPage() = default;

QCoro::Task<> ReservationDetailPage::charger()
{
    _droits = suiteDe(_session).mesDroits();
    co_return;
}

bool ReservationDetailPage::_modifiable() const
{
    // _reservation is tested first because the status is read through it. The edit button, the
    // status buttons and the money buttons all depend on this one answer.
    return _reservation && _droits.contains(droits::resto_reservation_edit) && !estFinale(_reservation->statut());
}

QWidget *ReservationDetailPage::construireCorps()
{
    // Both visibilities are set before the early return, so a booking that disappears while
    // displayed takes its buttons with it.
    _modifier->setVisible(_modifiable());
    // Unlike editing, deletion does not depend on the status: a finished or cancelled booking
    // keeps the button if the right is there.
    _suppression->setVisible(_reservation && _droits.contains(droits::resto_reservation_delete));
    if (!_reservation) {
        definirTitre(titreParDefaut);
        return ecranVide(QStringLiteral("Réservation introuvable."));
    }
    // A booking without a number, whether absent or empty, keeps the default title.
    const QString numero = _reservation->numero().value_or(QString());
    definirTitre(numero.isEmpty() ? titreParDefaut : numero);
    // The body formats its amounts with _monnaie, so it is handed over as a function to build
    // rather than built here. The dereference holds because a missing booking has already returned
    // above.
    return corpsEnMonnaie(_session, _monnaie, [this] { return _corps(*_reservation); });
}

QWidget *ReservationDetailPage::_corps(const ReservationLocale &reservation)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);

    const QString nom = reservation.nomClient().value_or(QString());
    // Without a name on the booking, a generic wording stands in for the client.
    colonne->addWidget(texteGras(QStringLiteral("client"), nom.isEmpty() ? QStringLiteral("Client enregistré") : nom));
    QString creneau = FormatFr::dateIso(reservation.dateReservation()) + QStringLiteral(" à ") + reservation.heureReservation()
                      + QStringLiteral("  -  ") + FormatFr::nombre(reservation.nombrePersonnes(), QStringLiteral("personne"));
    const QString telephone = reservation.telephoneClient().value_or(QString());
    // The telephone goes on a second line of the same label, and no empty line is left when there
    // is none.
    if (!telephone.isEmpty())
        creneau += QLatin1Char('\n') + telephone;
    colonne->addWidget(texteSimple(QStringLiteral("creneau"), Role::secondaire, creneau));

    auto *grille = new QGridLayout;
    int rang = 0;
    // Fills one row of the grid and moves rang on to the next; it captures both by reference, so
    // it is only usable within this function.
    const auto ligne = [&](const QString &nomLigne, const QString &libelle, const QString &valeur, bool enGras) {
        grille->addWidget(texteSimple(nomLigne + QStringLiteral("Libelle"), Role::texte, libelle), rang, 0);
        QLabel *droite = enGras ? texteGras(nomLigne, valeur) : texteSimple(nomLigne, Role::texte, valeur);
        droite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grille->addWidget(droite, rang, 1);
        ++rang;
    };
    ligne(QStringLiteral("statut"), QStringLiteral("Statut"), RestoSuiteService::libelleStatut(reservation.statut()), true);
    ligne(QStringLiteral("montantEstime"), QStringLiteral("Montant estimé"),
          _monnaie.formater(reservation.montantTotalMineur()), false);
    // The payment status sits in the label, between brackets, and the amount paid so far in the
    // value.
    ligne(QStringLiteral("acompte"),
          QStringLiteral("Acompte (") + RestoSuiteService::libelleStatutPaiement(reservation.statutPaiement())
              + QLatin1Char(')'),
          _monnaie.formater(reservation.montantPayeMineur()), true);
    colonne->addLayout(grille);

    // On a final status, or without the edit right, both rows of buttons are left out, while the
    // payments below stay readable.
    if (_modifiable()) {
        colonne->addWidget(_statuts(reservation));
        colonne->addWidget(_boutonsArgent(reservation));
    }

    colonne->addWidget(separateur());
    colonne->addWidget(texteGras(QStringLiteral("titrePaiements"), QStringLiteral("Paiements")));
    colonne->addWidget(_paiements());
    colonne->addStretch(1);
    return corps;
}

QWidget *ReservationDetailPage::_statuts(const ReservationLocale &reservation)
{
    struct Puce
    {
        QString libelle;
        QString statut;
    };
    std::vector<Puce> puces;
    // Confirming makes sense only from the waiting status; the other three moves are offered
    // whatever the current one.
    if (reservation.statut() == R::enAttente)
        puces.push_back({QStringLiteral("Confirmer"), R::confirmee});
    puces.push_back({QStringLiteral("Terminée"), R::terminee});
    puces.push_back({QStringLiteral("Non présente"), R::noShow});
    puces.push_back({QStringLiteral("Annuler"), R::annulee});

    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("statuts"));
    auto *flux = new DispositionFlux(rangee, 8);
    for (const Puce &puce : puces) {
        auto *bouton = new QPushButton(puce.libelle);
        bouton->setObjectName(QStringLiteral("statut-") + puce.statut);
        bouton->setAutoDefault(false);
        bouton->setCursor(Qt::PointingHandCursor);
        donnerRole(bouton, Role::chip);
        // The status is copied into the handler because puces is local and gone by the time of a
        // click. No success text is passed here, unlike the money actions.
        connect(bouton, &QPushButton::clicked, this, [this, statut = puce.statut] {
            const QString uuid = _uuid;
            executer(this, _session, [&] { suiteDe(_session).changerStatutReservation(uuid, statut); });
        });
        flux->addWidget(bouton);
    }
    return rangee;
}

QWidget *ReservationDetailPage::_boutonsArgent(const ReservationLocale &reservation)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("argent"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    const QColor marine(couleurs::marine);
    QPushButton *acompte = boutonArgent(
        QStringLiteral("acompte"), icones_paiement::dessin(icones_paiement::Forme::carteBancaire, 20, marine),
        QStringLiteral("Acompte"));
    QPushButton *rembourser =
        boutonArgent(QStringLiteral("rembourser"), icones_achats::dessin(icones_achats::Forme::retour, 20, marine),
                     QStringLiteral("Rembourser"));
    // With nothing paid there is nothing to give back: at 0 the button stays visible but disabled.
    rembourser->setEnabled(reservation.montantPayeMineur() > 0);
    connect(acompte, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _acompte(); }); });
    connect(rembourser, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _rembourser(); }); });
    disposition->addWidget(acompte, 1);
    disposition->addWidget(rembourser, 1);
    return rangee;
}

QWidget *ReservationDetailPage::_paiements()
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("paiements"));
    auto *colonne = new QVBoxLayout(liste);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    for (const ReservationPaiementLocal &mouvement : _mouvements) {
        auto *ligne = new QWidget;
        ligne->setObjectName(QStringLiteral("mouvement"));
        auto *textes = new QVBoxLayout(ligne);
        textes->setContentsMargins(0, 0, 0, 0);
        textes->setSpacing(0);
        textes->addWidget(texteSimple(QStringLiteral("montant"), Role::texte, _monnaie.formater(mouvement.montantMineur())));
        QString mode = mouvement.modePaiement();
        const QString reference = mouvement.reference().value_or(QString());
        // The reference follows the payment mode only when there is one, so no separator is left
        // hanging.
        if (!reference.isEmpty())
            mode += QStringLiteral("  -  ") + reference;
        textes->addWidget(texteSimple(QStringLiteral("mode"), Role::petit, mode));
        colonne->addWidget(ligne);
    }
    return liste;
}

QCoro::Task<> ReservationDetailPage::_acompte()
{
    AppDatabase &db = *_session.db();
    std::vector<MoyenPaiementLocal> moyens;
    // The elements are taken by non-const reference so that the kept ones can be moved out; the
    // selected rows last until the loop ends.
    for (MoyenPaiementLocal &moyen : db.selectionner(db.moyensPaiementLocaux())) {
        // Inactive means are left out, and so is credit, even when active.
        if (moyen.actif() && moyen.code() != moyens_paiement::credit)
            moyens.push_back(std::move(moyen));
    }
    // The starting choice, which stands unless the dialogue reports another: the first means
    // offered, or cash when the list is empty. It must be read before moyens is moved away below.
    QString code = moyens.empty() ? QString(moyens_paiement::especes) : moyens.front().code();
    const QPointer<QWidget> moi(this);
    const QString titre = QStringLiteral("Encaisser un acompte");
    const std::optional<std::vector<MoyenPaiementLocal>> offerts(std::move(moyens));
    // Writes the choice back into code. Capturing it by reference holds across the wait because
    // code lives in the frame of this coroutine.
    const std::function<void(const QString &)> surMoyen = [&code](const QString &choisi) { code = choisi; };
    const std::optional<qint64> montant = co_await _montant(this, titre, _monnaie, offerts, surMoyen);
    // None means the dialogue was not accepted. The page may also have gone or been covered during
    // the wait, so this test comes before any use of its members.
    if (!montant || !estAffichee(moi))
        co_return;
    const QString uuid = _uuid;
    executer(this, _session, [&] { suiteDe(_session).payer(uuid, code, *montant); }, QStringLiteral("Acompte enregistré"));
}

QCoro::Task<> ReservationDetailPage::_rembourser()
{
    const QPointer<QWidget> moi(this);
    const QString titre = QStringLiteral("Rembourser l'acompte");
    // No payment means are passed, so only an amount is asked for; rembourser() receives no code
    // either.
    const std::optional<qint64> montant = co_await _montant(this, titre, _monnaie);
    // Same rule as for a deposit: nothing is sent after a dismissed dialogue or once the page is
    // no longer displayed.
    if (!montant || !estAffichee(moi))
        co_return;
    const QString uuid = _uuid;
    executer(this, _session, [&] { suiteDe(_session).rembourser(uuid, *montant); },
             QStringLiteral("Remboursement enregistré"));
}

QCoro::Task<> ReservationDetailPage::_supprimer()
{
    // The action captures this copy and the session reference below; both stay in the coroutine's
    // frame until the awaited confirmation is over.
    const QString uuid = _uuid;
    SessionController &session = _session;
    // Named, not temporaries: g++ 12 destroys a temporary argument of a co_await twice.
    const QString question = QStringLiteral("Supprimer la réservation ?");
    const QString detail = QStringLiteral("Une réservation avec historique de paiement ne peut qu'être annulée.");
    const QString succes = QStringLiteral("Réservation supprimée");
    const std::function<void()> suppression = [&session, &uuid] { suiteDe(session).supprimerReservation(uuid); };
    co_await supprimerConfirme(this, session, question, detail, suppression, succes);
}

// Asks for an amount in a dialogue and returns none if it is not accepted. The parameters other
// than the context are taken by value: a coroutine keeps such copies in its frame, whereas a
// reference would depend on the caller's object lasting through the wait.
QCoro::Task<std::optional<qint64>>
ReservationDetailPage::_montant(QWidget *contexte, QString titre, Monnaie monnaie,
                                std::optional<std::vector<MoyenPaiementLocal>> moyens,
                                std::function<void(const QString &)> surMoyen)
{
    // The dialogue is attached to the window, which may be destroyed with it during the wait; the
    // QPointer then becomes null instead of dangling.
    QPointer<DialogueMontant> dialogue(new DialogueMontant(titre, monnaie, moyens, contexte->window()));
    if (co_await modale(dialogue) != FinModale::acceptee)
        co_return std::nullopt;
    const std::optional<QString> moyen = dialogue->moyen();
    // Reported before the amount is returned, so the caller's code is already up to date when it
    // resumes. The callback may be empty, as for a refund.
    if (moyen && surMoyen)
        surMoyen(*moyen);
    // A text that is not an amount gives -1 and not none: "abc" comes back as -1, passes the
    // caller's test for a missing amount and reaches the service, whereas none is kept for a
    // dismissed dialogue.
    co_return monnaie.analyser(dialogue->texte()).value_or(-1);
}
