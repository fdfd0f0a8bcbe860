/*
 * Collects a property, a customer, a period and a deposit, and hands them to the service as a new
 * reservation. Loading fills the two vectors, and the body then copies them into combo boxes whose
 * items carry the uuids. The dates live in the page's own fields, not in the widgets: the calendar
 * dialog changes them and the labels are rewritten from them. Saving checks the deposit first,
 * then the two choices, and closes the page if the service call succeeds.
 */
#include "ui/biens/reservation_bien_form_page.h"

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/snack.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/biens/formats_pages.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The period starts as today to tomorrow. The end is computed from the start, so _debut must stay
// declared before _fin: members are initialised in the order of their declaration.
ReservationBienFormPage::ReservationBienFormPage(SessionController &session, Monnaie monnaie, QWidget *parent)
    : PageChargee(QStringLiteral("Nouvelle réservation"), parent)
    , _session(session)
    , _monnaie(std::move(monnaie))
    , _debut(biensDe(session).aujourdhui())
    , _fin(_debut.addDays(1))
{
    setObjectName(QStringLiteral("reservationForm"));
}

QCoro::Task<> ReservationBienFormPage::charger()
{
    AppDatabase &db = *_session.db();
    // Sorted by name here, since the combo box keeps the order of the vector. Sold and unavailable
    // properties are left out, so they can't be picked.
    for (const BienLocal &bien : db.selectionner(db.biensLocaux(), {.ordre = {db.biensLocaux().nom().croissant()}})) {
        if (bien.statut() != texteDe(BienLocalStatut::vendu) && bien.statut() != texteDe(BienLocalStatut::indisponible))
            _biens.push_back(bien);
    }
    _clients = db.selectionner(db.clientsLocaux(), {.ordre = {db.clientsLocaux().nom().croissant()}});
    co_return;
}

QWidget *ReservationBienFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    // Adds a label and its combo box to the form and returns the box. Entry 0 is the prompt
    // "Choisir" and carries no uuid, which is why saving refuses an index below 1.
    const auto liste = [&](const char *nom, const QString &libelle) {
        auto *etiquette = new QLabel(libelle);
        auto *choix = new QComboBox;
        choix->setObjectName(QString::fromUtf8(nom));
        choix->setAccessibleName(libelle);
        choix->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        etiquette->setBuddy(choix);
        choix->addItem(QStringLiteral("Choisir"));
        disposition->addWidget(etiquette);
        disposition->addWidget(choix);
        return choix;
    };
    _bien = liste("bien", QStringLiteral("Bien"));
    for (const BienLocal &bien : _biens)
        _bien->addItem(bien.nom(), bien.uuid());
    _client = liste("client", QStringLiteral("Client"));
    for (const ClientLocal &client : _clients)
        _client->addItem(client.nom(), client.uuid());

    // Adds one date row and returns its label. The button keeps debut by value, as the click comes
    // long after this function has returned.
    const auto ligneDate = [&](const char *nom, bool debut) {
        auto *rangee = new QHBoxLayout;
        auto *texte = new QLabel;
        texte->setObjectName(QString::fromUtf8(nom));
        rangee->addWidget(texte, 1);
        auto *changer = new QPushButton(QStringLiteral("Changer"));
        changer->setObjectName(QStringLiteral("changer-") + QString::fromUtf8(nom));
        changer->setFlat(true);
        changer->setAutoDefault(false);
        changer->setCursor(Qt::PointingHandCursor);
        connect(changer, &QPushButton::clicked, this, [this, debut] { _choisirDate(debut); });
        rangee->addWidget(changer);
        disposition->addLayout(rangee);
        return texte;
    };
    _texteDebut = ligneDate("debut", true);
    _texteFin = ligneDate("fin", false);
    // Both labels must exist by now, because this writes to the two of them.
    _montrerDates();

    _acompte = new ChampTexte(QStringLiteral("Acompte (facultatif)"));
    _acompte->setObjectName(QStringLiteral("acompte"));
    _acompte->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    disposition->addWidget(_acompte);
    _notes = champNotes(2);
    disposition->addWidget(_notes);

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ReservationBienFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

void ReservationBienFormPage::_montrerDates()
{
    _texteDebut->setText(QStringLiteral("Du ") + dateFrOuTexte(BiensService::dateIso(_debut)));
    _texteFin->setText(QStringLiteral("Au ") + dateFrOuTexte(BiensService::dateIso(_fin)));
}

// Lets the user change one end of the period, the start when debut is true. The dialog is opened
// without blocking, so this method returns at once and the new date arrives through the accepted
// signal; a cancelled dialog changes nothing.
void ReservationBienFormPage::_choisirDate(bool debut)
{
    const DialogueCalendrier choix =
        dialogueCalendrier(this, debut ? QStringLiteral("choixDebut") : QStringLiteral("choixFin"), debut ? _debut : _fin,
                           QDate(2020, 1, 1), QDate(2100, 1, 1));
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    // A guarded pointer, which turns null if the page is destroyed while the calendar is open.
    const QPointer<QWidget> moi(this);
    connect(choix.dialogue, &QDialog::accepted, this, [this, moi, debut, calendrier = choix.calendrier] {
        if (!estAffichee(moi))
            return;
        const QDate jour = calendrier->selectedDate();
        if (debut) {
            // Example: with a period from the 10th to the 12th, choosing the 15th as start moves
            // the end to the 15th too, a period of one day.
            _debut = jour;
            // The period never starts after it ends.
            if (_fin < _debut)
                _fin = _debut;
        } else {
            _fin = jour;
        }
        _montrerDates();
    });
    choix.dialogue->open();
}

void ReservationBienFormPage::_enregistrer()
{
    const QString texteAcompte = _acompte->champ()->text().trimmed();
    // Two cases must stay apart: a blank field means no deposit and gives 0, while a text the
    // currency can't read gives none and is refused just below.
    const std::optional<qint64> acompte =
        texteAcompte.isEmpty() ? std::optional<qint64>(0) : _monnaie.analyser(texteAcompte);
    // Past this check acompte holds a value, which the dereference in the service call relies on.
    if (!controlerChamps(this, {{_acompte, !acompte, QStringLiteral("Acompte invalide.")}}))
        return;
    // Index 0 is the prompt and -1 means no selection, so both are refused.
    if (_bien->currentIndex() < 1 || _client->currentIndex() < 1) {
        afficherSnack(this, QStringLiteral("Choisissez le bien et le client."), Role::erreur);
        return;
    }
    const QString bien = _bien->currentData().toString();
    const QString client = _client->currentData().toString();
    const QString notes = _notes->toPlainText();
    // The page closes on success only; after a failure it stays open with what the user typed.
    if (executer(this, _session,
                 [&] { biensDe(_session).creerReservation(bien, client, _debut, _fin, *acompte, notes); },
                 QStringLiteral("Réservation enregistrée (à valider).")))
        fermerPage(this);
}
