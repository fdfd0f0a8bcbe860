/*
 * Shows a form for one booking and hands what was typed to the booking service, to create or to
 * change it. The members hold the state, not the widgets: charger fills them from the database,
 * construireCorps builds a new form from them, and the fields write back to them. _enregistrer
 * checks the input, rebuilds the form as busy, then calls the service through executer. Success
 * closes the page; a refusal rebuilds the form with its message, and _montrerRefus then goes to
 * the field at fault, which has to come after the rebuild.
 */
#include "ui/resto/reservation_table_form_page.h"

#include "data/app_database.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/gestion_exception.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/resto/resto_de.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/commun/champ_date.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// 0 for a text that is no integer, as the service then refuses it.
qint64 entier(const QString &texte)
{
    // toLongLong sets lu to false for text it cannot read whole and for a number out of range. "
    // 90 " gives 90 once trimmed, while "2,5", "abc" and the empty text give 0.
    bool lu = false;
    const qint64 valeur = texte.trimmed().toLongLong(&lu);
    return lu ? valeur : 0;
}

// A choice under its label; its first item, without data, means none.
QComboBox *choix(QVBoxLayout *disposition, const QString &nom, const QString &libelle, const QString &aucun)
{
    QLabel *etiquette = texteSimple(nom + QStringLiteral("Libelle"), Role::petit, libelle);
    auto *liste = new QComboBox;
    liste->setObjectName(nom);
    liste->setAccessibleName(libelle);
    liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    etiquette->setBuddy(liste);
    liste->addItem(aucun);
    disposition->addWidget(etiquette);
    disposition->addWidget(liste);
    return liste;
}

// findData returns -1 for a key the list lacks, and max turns it into 0, the item that means none.
// A key found at index 3 selects 3; no key, or an unknown one, selects 0.
void selectionner(QComboBox *liste, const std::optional<QString> &cle)
{
    const int index = cle ? liste->findData(*cle) : -1;
    liste->setCurrentIndex(std::max(index, 0));
}

// The first item carries no data, so its QVariant is invalid and reads as no choice. An index of
// -1, an empty selection, ends the same way.
std::optional<QString> cleChoisie(QComboBox *liste, int index)
{
    const QVariant cle = liste->itemData(index);
    return cle.isValid() ? std::optional(cle.toString()) : std::nullopt;
}

} // namespace

ReservationTableFormPage::ReservationTableFormPage(SessionController &session, std::optional<QString> uuid,
                                                   QWidget *parent)
    : PageChargee(QStringLiteral("Réservation"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("reservationTableForm"));
}

ReservationTableFormPage::~ReservationTableFormPage() = default;

// Runs before the form is built and fills what it reads: the currency, both lists and, for an
// existing booking, each field. The database pointer is dereferenced unchecked, so the session
// must have its database open.
QCoro::Task<> ReservationTableFormPage::charger()
{
    AppDatabase &db = *_session.db();
    _monnaie = monnaieSession(_session);
    const auto &tables = db.tablesRestoLocales();
    // Inactive tables are left out, so they cannot be picked for a booking.
    _tables = db.selectionner(tables, {.condition = tables.statut().different(QString(RestoTablesEtats::inactive)),
                                       .ordre = {tables.numeroTable().croissant()}});
    _clients = db.selectionner(db.clientsLocaux(), {.ordre = {db.clientsLocaux().nom().croissant()}});
    if (_uuid) {
        // A uuid that finds no booking leaves the fields at their starting values, the same as for
        // a new one.
        if (const std::optional<ReservationLocale> reservation = suiteDe(_session).reservation(*_uuid)) {
            _nom = reservation->nomClient().value_or(QString());
            _telephone = reservation->telephoneClient().value_or(QString());
            _email = reservation->emailClient().value_or(QString());
            _notes = reservation->notes().value_or(QString());
            _heure = reservation->heureReservation();
            _duree = QString::number(reservation->dureeMinutes());
            _personnes = QString::number(reservation->nombrePersonnes());
            // As a person types it: no symbol, no group separators.
            _montant = reservation->montantTotalMineur() == 0
                           ? QString()
                           : _monnaie.formater(reservation->montantTotalMineur(), {.avecSymbole = false})
                                 .remove(QChar(0x202F));
            _jour = reservation->dateReservation();
            _table = reservation->tableUuid();
            _client = reservation->clientUuid();
        }
    }
    // Nothing is awaited here; this statement alone makes the function a coroutine, as its return
    // type needs.
    co_return;
}

// Each call creates all widgets anew and points _champNom and _date at the new ones. Nothing may
// keep a pointer to a field across a rebuild; a value that must survive one belongs in a member.
QWidget *ReservationTableFormPage::construireCorps()
{
    definirTitre(_uuid ? QStringLiteral("Modifier la réservation") : QStringLiteral("Nouvelle réservation"));
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);

    disposition->addWidget(_choixClient());
    _champNom = ChampTexte::lie(QStringLiteral("nomClient"), QStringLiteral("Nom du client *"), _nom);
    // The name is asked only of a walk-in customer. Hiding the field does not clear _nom, which is
    // still handed to the service with the customer's uuid.
    _champNom->setVisible(!_client);
    disposition->addWidget(_champNom);
    ChampTexte *telephone = ChampTexte::lie(QStringLiteral("telephone"), QStringLiteral("Téléphone"), _telephone);
    telephone->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    disposition->addWidget(telephone);
    ChampTexte *email = ChampTexte::lie(QStringLiteral("email"), QStringLiteral("E-mail"), _email);
    email->champ()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    disposition->addWidget(email);

    // The date field gets a container of its own, so that _placerDate can replace it alone and
    // leave the other fields, with their cursor and selection, as they are.
    auto *date = new QWidget;
    _date = new QVBoxLayout(date);
    _date->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(date);
    _placerDate();

    const auto cote = [&](ChampTexte *gauche, ChampTexte *droite) {
        auto *rangee = new QHBoxLayout;
        rangee->setSpacing(12);
        rangee->addWidget(gauche, 1);
        rangee->addWidget(droite, 1);
        disposition->addLayout(rangee);
    };
    // The hint only proposes a keyboard and filters nothing: letters can still reach _duree, and
    // entier makes them 0 on saving.
    ChampTexte *duree = ChampTexte::lie(QStringLiteral("duree"), QStringLiteral("Durée (min)"), _duree);
    duree->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    cote(ChampTexte::lie(QStringLiteral("heure"), QStringLiteral("Heure (HH:MM) *"), _heure), duree);
    ChampTexte *personnes = ChampTexte::lie(QStringLiteral("personnes"), QStringLiteral("Personnes *"), _personnes);
    personnes->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    ChampTexte *montant = ChampTexte::lie(
        QStringLiteral("montant"), QStringLiteral("Montant estimé (") + _monnaie.symbole() + QLatin1Char(')'), _montant);
    montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    cote(personnes, montant);

    disposition->addWidget(_choixTable());

    QPlainTextEdit *notes = champNotes(3);
    notes->setPlainText(_notes);
    // Unlike the fields made by ChampTexte::lie, this editor is not bound to a member, so it
    // copies its text to _notes by hand. Without this the notes would be lost at the next rebuild.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { _notes = notes->toPlainText(); });
    disposition->addWidget(blocChamp(QStringLiteral("blocNotes"), QStringLiteral("Notes"), notes));

    // The search starts at formulaire because the page does not hold the new form yet. It goes by
    // object name, so the name stored in Refus must be exactly the one given to the field, as
    // "heure" or "montant".
    if (_refus) {
        if (auto *refuse = formulaire->findChild<ChampTexte *>(_refus->champ))
            refuse->definirErreur(_refus->message);
    }
    if (_erreur)
        disposition->addWidget(texteSimple(QStringLiteral("erreur"), Role::erreur, *_erreur));
    QPushButton *enregistrer =
        boutonRole(QStringLiteral("enregistrer"),
                   _enregistrement ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer"), Role::primaire);
    // Disabled while a save runs, so that a second click cannot create the booking twice.
    enregistrer->setEnabled(!_enregistrement);
    connect(enregistrer, &QPushButton::clicked, this, &ReservationTableFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

QWidget *ReservationTableFormPage::_choixClient()
{
    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    QComboBox *liste =
        choix(disposition, QStringLiteral("client"), QStringLiteral("Client enregistré"), QStringLiteral("Client de passage"));
    for (const ClientLocal &client : _clients)
        liste->addItem(client.nom(), client.uuid());
    selectionner(liste, _client);
    // Connected after the stored customer is selected, so only later changes of the choice write
    // to _client.
    connect(liste, &QComboBox::currentIndexChanged, this, [this, liste](int index) {
        _client = cleChoisie(liste, index);
        // The name typed before comes back with its field.
        _champNom->setVisible(!_client);
    });
    return bloc;
}

QWidget *ReservationTableFormPage::_choixTable()
{
    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    // A table numbered 4 that seats 6 reads "Table 4 (6 places)". The uuid is the item's data, so
    // the choice does not depend on this text.
    QComboBox *liste = choix(disposition, QStringLiteral("table"), QStringLiteral("Table"), QStringLiteral("Aucune table"));
    for (const TableRestoLocale &table : _tables)
        liste->addItem(QStringLiteral("Table ") + table.numeroTable() + QStringLiteral(" (")
                           + QString::number(table.capacite()) + QStringLiteral(" places)"),
                       table.uuid());
    selectionner(liste, _table);
    connect(liste, &QComboBox::currentIndexChanged, this,
            [this, liste](int index) { _table = cleChoisie(liste, index); });
    return bloc;
}

void ReservationTableFormPage::_placerDate()
{
    while (QLayoutItem *ancien = _date->takeAt(0)) {
        // This function is called from the callback of the very field it removes. deleteLater lets
        // that callback return first; deleting the field here would destroy it while its code
        // still runs.
        ancien->widget()->deleteLater();
        // takeAt hands the layout item over to the caller, and the item does not own its widget,
        // so both need their own deletion.
        delete ancien;
    }
    auto *champ = new ChampDate(QStringLiteral("Date"), _jour,
                                [this](const QString &jour) {
                                    // The day is stored before the field is replaced, since the
                                    // new field is built from _jour.
                                    _jour = jour;
                                    _placerDate();
                                },
                                QDate::currentDate().addDays(-1), true);
    champ->setObjectName(QStringLiteral("date"));
    _date->addWidget(champ);
}

// The checks run in order, the date then the amount, and the first that fails rebuilds the form
// and stops. The service is reached only when both pass; the rules on the other fields are left to
// it.
void ReservationTableFormPage::_enregistrer()
{
    const QString texteMontant = _montant.trimmed();
    // An empty amount is valid and counts as 0; only a text that the currency cannot read leaves
    // montant without a value.
    const std::optional<qint64> montant = texteMontant.isEmpty() ? std::optional<qint64>(0) : _monnaie.analyser(texteMontant);
    _refus.reset();
    if (!_jour) {
        // The missing date goes to _erreur, shown above the button, because _refus can only mark a
        // ChampTexte.
        _erreur = QStringLiteral("Choisissez la date.");
        reconstruire();
        return;
    }
    _erreur.reset();
    if (!montant) {
        _refus = Refus{QStringLiteral("montant"), QStringLiteral("Montant estimé invalide.")};
        reconstruire();
        _montrerRefus();
        return;
    }
    // The input is copied as it stands now. Only the time is trimmed here; an unreadable length or
    // party size goes in as 0.
    const ReservationSaisie saisie{
        .clientUuid = _client,
        .nomClient = _nom,
        .telephone = _telephone,
        .email = _email,
        .tableUuid = _table,
        .date = *_jour,
        .heure = _heure.trimmed(),
        .dureeMinutes = entier(_duree),
        .nombrePersonnes = entier(_personnes),
        .montantEstimeMineur = *montant,
        .notes = _notes,
    };
    _enregistrement = true;
    // Rebuilt before the call, so that the button already shows the save in progress and is
    // disabled.
    reconstruire();
    // Becomes null if the page is destroyed while executer runs. No member may be touched after
    // the call until it has been tested.
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    const std::optional<QString> uuid = _uuid;
    const bool enregistree = executer(
        this, session,
        [&] {
            RestoSuiteService &suite = suiteDe(session);
            try {
                if (uuid)
                    suite.modifierReservation(*uuid, saisie);
                else
                    suite.creerReservation(saisie);
            } catch (const GestionException &refus) {
                // Only this code is tied to a field. The exception is thrown on in every case, so
                // that executer still learns of the failure and the save does not count as done.
                if (refus.code() == QLatin1String("heure_invalide"))
                    _refus = Refus{QStringLiteral("heure"), refus.message()};
                throw;
            }
        },
        QStringLiteral("Réservation enregistrée"));
    if (!moi)
        return;
    // Reset before the rebuild, otherwise the button would stay disabled after a refusal and the
    // user could not try again.
    _enregistrement = false;
    if (enregistree) {
        fermerPage(this);
        return;
    }
    reconstruire();
    _montrerRefus();
}

// Must follow reconstruire, since it looks the field up in the form now shown. With no refusal, or
// no field of that name, it does nothing.
void ReservationTableFormPage::_montrerRefus()
{
    if (!_refus)
        return;
    if (auto *refuse = findChild<ChampTexte *>(_refus->champ))
        designerRefus(refuse->champ());
}
