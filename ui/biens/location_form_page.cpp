/*
 * Builds the form that lets one property and hands the entry to the service. charger() reads the
 * property, the base currency and the active drivers, and construireCorps() then uses them for the
 * title, the labels and the initial values. The two days live in _debut and _fin, are changed
 * through a calendar dialog and are redrawn by _montrerDates(), whereas the amounts and the due
 * day stay plain text until _enregistrer() parses them. The lease is written in that last step
 * alone, and the page closes if the write went through.
 */
#include "ui/biens/location_form_page.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/snack.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/choix_client.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The input hints only steer an on-screen keyboard and do not filter what is typed, so
// _enregistrer() still has to parse each text.
ChampTexte *champ(const QString &nom, const QString &libelle, Qt::InputMethodHints clavier)
{
    auto *resultat = new ChampTexte(libelle);
    resultat->setObjectName(nom);
    resultat->champ()->setInputMethodHints(clavier);
    return resultat;
}

QPushButton *boutonTexte(const QString &nom, const QString &texte)
{
    auto *bouton = new QPushButton(texte);
    bouton->setObjectName(nom);
    bouton->setFlat(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoDefault(false);
    return bouton;
}

// A blank text is none; else the amount, or nothing when it is not one.
std::optional<qint64> montantOuZero(const Monnaie &monnaie, const QString &texte)
{
    // Keeps an empty field apart from an unreadable one: "   " trims to nothing and gives 0, while
    // a text the currency cannot read gives no value and is reported.
    const QString net = texte.trimmed();
    return net.isEmpty() ? std::optional<qint64>(0) : monnaie.analyser(net);
}

} // namespace

// The start day is the service's own today and _fin stays empty, so an untouched form describes a
// lease without end that starts today.
LocationFormPage::LocationFormPage(SessionController &session, QString bienUuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _bienUuid(std::move(bienUuid))
    , _debut(biensDe(session).aujourdhui())
{
    setObjectName(QStringLiteral("locationForm"));
}

QCoro::Task<> LocationFormPage::charger()
{
    // The session must have its database open by now, as the pointer is dereferenced directly.
    AppDatabase &db = *_session.db();
    _bien = biensDe(_session).bien(_bienUuid);
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    const auto &chauffeurs = db.chauffeursLocaux();
    // Inactive drivers are left out, and the order by name is the order the combo box shows.
    _chauffeurs =
        db.selectionner(chauffeurs, {.condition = chauffeurs.actif().egal(true), .ordre = {chauffeurs.nom().croissant()}});
    // Nothing above awaits; this statement is what makes the method a coroutine, as its return
    // type requires.
    co_return;
}

QWidget *LocationFormPage::construireCorps()
{
    // The property may not be found. The form is then still built, with no name in the title, no
    // suggested rent and no driver list.
    definirTitre(_bien ? QStringLiteral("Louer ") + _bien->nom() : QString());
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    // _enregistrer() takes the tenant from _locataire, not from the widgets of this row.
    disposition->addWidget(
        ligneChoixClient(this, _session, _locataire, QStringLiteral("locataire"), QStringLiteral("Choisir le locataire")));

    auto *rangeeDebut = new QHBoxLayout;
    auto *iconeDebut = new QLabel;
    iconeDebut->setPixmap(icones::dessin(icones::Forme::horloge, 22, QColor(couleurs::gris)));
    rangeeDebut->addWidget(iconeDebut);
    _texteDebut = new QLabel;
    _texteDebut->setObjectName(QStringLiteral("debut"));
    rangeeDebut->addWidget(_texteDebut, 1);
    QPushButton *changer = boutonTexte(QStringLiteral("changerDebut"), QStringLiteral("Changer"));
    connect(changer, &QPushButton::clicked, this, [this] { _choisirDate(true); });
    rangeeDebut->addWidget(changer);
    disposition->addLayout(rangeeDebut);

    auto *rangeeFin = new QHBoxLayout;
    auto *iconeFin = new QLabel;
    iconeFin->setPixmap(icones::dessin(icones::Forme::annulee, 22, QColor(couleurs::gris)));
    rangeeFin->addWidget(iconeFin);
    _texteFin = new QLabel;
    _texteFin->setObjectName(QStringLiteral("fin"));
    rangeeFin->addWidget(_texteFin, 1);
    _effacerFin = new QToolButton;
    _effacerFin->setObjectName(QStringLiteral("effacerFin"));
    _effacerFin->setToolTip(QStringLiteral("Sans date de fin"));
    _effacerFin->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::gris)));
    // Emptying _fin goes back to a lease without end; the redraw then hides this very button.
    connect(_effacerFin, &QToolButton::clicked, this, [this] {
        _fin.reset();
        _montrerDates();
    });
    rangeeFin->addWidget(_effacerFin);
    QPushButton *choisirFin = boutonTexte(QStringLiteral("choisirFin"), QStringLiteral("Choisir"));
    connect(choisirFin, &QPushButton::clicked, this, [this] { _choisirDate(false); });
    rangeeFin->addWidget(choisirFin);
    disposition->addLayout(rangeeFin);
    // Must come after both labels and the clear button are created, since _montrerDates() writes
    // to all three through their pointers.
    _montrerDates();

    const auto numerique = Qt::ImhFormattedNumbersOnly;
    _loyer = champ(QStringLiteral("loyer"), QStringLiteral("Loyer mensuel (%1)").arg(_monnaie.symbole()), numerique);
    // Only a suggestion: what counts is the text in the field when saving. The property holds its
    // rent in minor units, so the currency's number of decimals is needed to write it as an
    // amount.
    if (_bien && _bien->loyerMensuelMineur())
        _loyer->champ()->setText(decimalCourt(*_bien->loyerMensuelMineur(), _monnaie.decimales()));
    disposition->addWidget(_loyer);
    auto *cote = new QHBoxLayout;
    _charges = champ(QStringLiteral("charges"), QStringLiteral("Charges / mois"), numerique);
    _depot = champ(QStringLiteral("depot"), QStringLiteral("Dépôt de garantie"), numerique);
    cote->addWidget(_charges, 1);
    cote->addWidget(_depot, 1);
    disposition->addLayout(cote);
    // 28 is the last day that every month has, February included.
    _jour = champ(QStringLiteral("jour"), QStringLiteral("Jour d'échéance du mois (1 à 28)"), Qt::ImhDigitsOnly);
    _jour->champ()->setText(QStringLiteral("5"));
    disposition->addWidget(_jour);

    // The choice appears only for a vehicle, and only if there is an active driver to offer. When
    // it is skipped, _chauffeur keeps its initial null, which _enregistrer() tests.
    if (_bien && _bien->typeBien() == QLatin1String("vehicule") && !_chauffeurs.empty()) {
        auto *libelle = new QLabel(QStringLiteral("Chauffeur (facultatif)"));
        _chauffeur = new QComboBox;
        _chauffeur->setObjectName(QStringLiteral("chauffeur"));
        _chauffeur->setAccessibleName(libelle->text());
        libelle->setBuddy(_chauffeur);
        // Index 0 means no driver and carries no data; each driver after it carries a uuid. With
        // two drivers, they sit at 1 and 2.
        _chauffeur->addItem(QStringLiteral("Sans chauffeur"));
        for (const ChauffeurLocal &chauffeur : _chauffeurs)
            _chauffeur->addItem(chauffeur.nom(), chauffeur.uuid());
        disposition->addWidget(libelle);
        disposition->addWidget(_chauffeur);
    }

    _notes = champNotes(2);
    disposition->addWidget(_notes);

    QPushButton *creer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                     QStringLiteral("Créer la location"), Role::primaire);
    connect(creer, &QPushButton::clicked, this, &LocationFormPage::_enregistrer);
    disposition->addWidget(creer);
    disposition->addStretch(1);
    return formulaire;
}

// Redraws both days from _debut and _fin. The labels do not follow these fields by themselves, so
// each change to one of them must be followed by this call.
void LocationFormPage::_montrerDates()
{
    _texteDebut->setText(QStringLiteral("Début : ") + FormatFr::dateIso(BiensService::dateIso(_debut)));
    _texteFin->setText(_fin ? QStringLiteral("Fin : ") + FormatFr::dateIso(BiensService::dateIso(*_fin))
                            : QStringLiteral("Fin : ouverte (12 échéances, renouvelable)"));
    _effacerFin->setVisible(_fin.has_value());
}

// Serves both days, with debut telling which. The handler's conditional evaluates just one side,
// so _fin is created only when an end day is accepted; changing the start leaves an open lease
// open.
void LocationFormPage::_choisirDate(bool debut)
{
    // With no end day yet, the calendar opens on the start day: a start of 3 March and no end
    // opens on 3 March.
    const QDate initial = debut ? _debut : _fin.value_or(_debut);
    const DialogueCalendrier choix = dialogueCalendrier(this, debut ? QStringLiteral("choixDebut") : QStringLiteral("choixFin"),
                                                        initial, QDate(2000, 1, 1), QDate(2100, 1, 1));
    // The dialog outlives this method, because open() returns at once, so it has to delete itself
    // when closed.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> moi(this);
    connect(choix.dialogue, &QDialog::accepted, this, [this, moi, debut, calendrier = choix.calendrier] {
        // Time passes between open() and the accepted day, so the page's state is checked again
        // before its fields and labels are touched.
        if (!estAffichee(moi))
            return;
        (debut ? _debut : _fin.emplace()) = calendrier->selectedDate();
        _montrerDates();
    });
    choix.dialogue->open();
}

void LocationFormPage::_enregistrer()
{
    // All the texts are parsed before anything is reported, so that the check below gets the four
    // results together.
    const std::optional<qint64> loyer = _monnaie.analyser(_loyer->champ()->text());
    const std::optional<qint64> charges = montantOuZero(_monnaie, _charges->champ()->text());
    const std::optional<qint64> depot = montantOuZero(_monnaie, _depot->champ()->text());
    // The number alone cannot show a failure, since toLongLong() returns 0 for unreadable text as
    // well as for a typed 0; an empty field also leaves jourLu false.
    bool jourLu = false;
    const qint64 jour = _jour->champ()->text().trimmed().toLongLong(&jourLu);
    // Each entry pairs a field with its error condition and message. The amounts are dereferenced
    // further down, which is valid only because this returns first when one is missing.
    if (!controlerChamps(this, {{_loyer, !loyer, QStringLiteral("Loyer invalide.")},
                                {_charges, !charges, QStringLiteral("Charges invalides.")},
                                {_depot, !depot, QStringLiteral("Dépôt de garantie invalide.")},
                                {_jour, !jourLu, QStringLiteral("Jour d'échéance invalide.")}}))
        return;
    // The tenant is not a text field, so a missing one is told by a snack instead of through
    // controlerChamps().
    if (!_locataire.uuid) {
        afficherSnack(this, QStringLiteral("Choisissez le locataire."), Role::erreur);
        return;
    }
    LocationSaisie saisie{.bienUuid = _bienUuid,
                          .clientUuid = *_locataire.uuid,
                          .debut = _debut,
                          .fin = _fin,
                          .loyerMineur = *loyer,
                          .chargesMineur = *charges,
                          .depotMineur = *depot,
                          .jourEcheance = jour,
                          .notes = _notes->toPlainText()};
    // Both "Sans chauffeur" at index 0 and no selection at -1 leave the driver out of the entry.
    if (_chauffeur && _chauffeur->currentIndex() > 0)
        saisie.chauffeurUuid = _chauffeur->currentData().toString();
    // On failure the page stays open with what was typed, so the user can correct it and try
    // again.
    if (executer(this, _session, [&] { biensDe(_session).louer(saisie); }, QStringLiteral("Location enregistrée.")))
        fermerPage(this);
}
