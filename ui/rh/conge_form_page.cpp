/*
 * Gathers a leave request and hands it to the RH service. The choices live in the members
 * _employeUuid, _type, _debut, _fin and _motif; the widgets are filled from them and write each
 * change back, so _valider reads the members and never the widgets. charger must have filled
 * _actifs before construireCorps lists the employees. The two dates are changed through a calendar
 * dialog, after which _actualiserJours rewrites both day lines and the count of working days.
 */
#include "ui/rh/conge_form_page.h"

#include "domain/format_fr.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "rh/rh_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/snack.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/rh/affichage_conges.h"
#include "ui/rh/rh_de.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// _fin copies _debut, which works because _debut is declared first in the class and so is
// initialised first. The form thus opens on a period whose first and last day are the same.
CongeFormPage::CongeFormPage(SessionController &session, std::optional<QString> employeUuid, QDate aujourdhui,
                             QWidget *parent)
    : PageChargee(QStringLiteral("Demande de congé"), parent)
    , _session(session)
    , _employeUuid(std::move(employeUuid))
    , _debut(premierJourOuvrable(aujourdhui))
    , _fin(_debut)
{
    setObjectName(QStringLiteral("congeForm"));
}

CongeFormPage::~CongeFormPage() = default;

// The read is finished before the coroutine ends, with nothing awaited; co_return is what makes
// this function the coroutine the base class expects.
QCoro::Task<> CongeFormPage::charger()
{
    _actifs = rhDe(_session).employesActifs();
    co_return;
}

QWidget *CongeFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    auto *libelleEmploye = new QLabel(QStringLiteral("Employé"));
    disposition->addWidget(libelleEmploye);
    auto *employe = new QComboBox;
    employe->setObjectName(QStringLiteral("employe"));
    // The uuid travels as item data beside the name, so two employees with the same name remain
    // distinct.
    for (const EmployeLocal &actif : _actifs)
        employe->addItem(RhService::nomComplet(actif), actif.uuid());
    // An employee no longer active shows as none, and is still the one sent.
    employe->setCurrentIndex(_employeUuid ? employe->findData(*_employeUuid) : -1);
    // activated fires only on a choice made by the user. With currentIndexChanged, a change of
    // index made by code could overwrite the uuid given by the opener.
    connect(employe, &QComboBox::activated, this,
            [this, employe](int indice) { _employeUuid = employe->itemData(indice).toString(); });
    disposition->addWidget(employe);

    auto *types = new QHBoxLayout;
    types->setSpacing(6);
    // A button group is exclusive by default: checking one chip unchecks the others, and a click
    // on the checked chip leaves it checked. There is therefore always one type selected.
    auto *groupe = new QButtonGroup(formulaire);
    for (const auto &[cle, libelle] : typesConge) {
        const QString code = QString::fromLatin1(cle);
        auto *puce = new QPushButton(QString::fromUtf8(libelle));
        puce->setObjectName(QStringLiteral("type-") + code);
        puce->setCheckable(true);
        // The chip matching _type starts checked; for a new form that is the annual leave.
        puce->setChecked(code == _type);
        // In a dialog, Qt makes push buttons react to Enter by default; turned off here, as on the
        // other buttons of the form, so that Enter in the motive field does not press one.
        puce->setAutoDefault(false);
        donnerRole(puce, Role::chip);
        groupe->addButton(puce);
        connect(puce, &QPushButton::clicked, this, [this, code] { _type = code; });
        types->addWidget(puce);
    }
    types->addStretch(1);
    disposition->addLayout(types);

    // These two calls also set _texteDebut and _texteFin through their last argument.
    // _actualiserJours writes to both and to _texteJours without a null test, so it may run only
    // once all three labels exist.
    disposition->addWidget(_ligneJour(QStringLiteral("debut"), QStringLiteral("Du "), _texteDebut));
    disposition->addWidget(_ligneJour(QStringLiteral("fin"), QStringLiteral("Au "), _texteFin));
    _texteJours = new QLabel;
    _texteJours->setObjectName(QStringLiteral("jours"));
    _texteJours->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    disposition->addWidget(_texteJours);
    _actualiserJours();

    auto *motif = new ChampTexte(QStringLiteral("Motif (facultatif)"));
    motif->setObjectName(QStringLiteral("motif"));
    // Filled before the signal is connected, so restoring the text does not count as an edit.
    motif->champ()->setText(_motif);
    connect(motif->champ(), &QLineEdit::textChanged, this, [this](const QString &texte) { _motif = texte; });
    disposition->addWidget(motif);

    auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer la demande"));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setCursor(Qt::PointingHandCursor);
    enregistrer->setAutoDefault(false);
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &CongeFormPage::_valider);
    disposition->addWidget(enregistrer);
    return formulaire;
}

// Builds one day line and returns its label through texte, a reference to the caller's pointer.
// The prefix is stored on the label as a property, from which _actualiserJours takes it each time
// it writes the date.
QWidget *CongeFormPage::_ligneJour(const QString &nom, const QString &prefixe, QLabel *&texte)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(nom);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::horloge, 20, QColor::fromRgba(couleurs::marine)));
    rangee->addWidget(icone);
    texte = new QLabel;
    texte->setObjectName(QStringLiteral("texte"));
    texte->setProperty("prefixe", prefixe);
    rangee->addWidget(texte, 1);
    auto *changer = new QPushButton(QStringLiteral("Changer"));
    changer->setObjectName(QStringLiteral("changer"));
    changer->setCursor(Qt::PointingHandCursor);
    changer->setAutoDefault(false);
    donnerRole(changer, Role::texte);
    // The object name also decides which date the button edits: "debut" means the first day, any
    // other name the last.
    const bool premier = nom == QLatin1String("debut");
    connect(changer, &QPushButton::clicked, this, [this, premier] { _choisirJour(premier); });
    rangee->addWidget(changer);
    return ligne;
}

// Opens the calendar on the date being edited, limited to 1 January 2020 through 1 January 2100.
// open() returns at once, so the choice is handled in the accepted slot; a cancelled dialog
// changes nothing.
void CongeFormPage::_choisirJour(bool premier)
{
    const DialogueCalendrier choix = dialogueCalendrier(this, QStringLiteral("choixJour"), premier ? _debut : _fin,
                                                        QDate(2020, 1, 1), QDate(2100, 1, 1));
    // Nobody keeps the dialog after open(), so it must delete itself on closing.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix.dialogue, &QDialog::accepted, this, [this, premier, calendrier = choix.calendrier] {
        const QDate jour = calendrier->selectedDate();
        // A first day moved past the last one pulls it along. With a period from 10 to 14 March,
        // choosing the 20th gives 20 to 20 March, while choosing the 12th leaves the end on the
        // 14th.
        if (premier) {
            _debut = jour;
            if (_fin < _debut)
                _fin = _debut;
        } else {
            // Left as picked: the service says when the period runs backwards.
            _fin = jour;
        }
        _actualiserJours();
    });
    choix.dialogue->open();
}

// Rewrites the three texts together from _debut and _fin; to be called after each change of either
// date, or the count would no longer match the days shown.
void CongeFormPage::_actualiserJours()
{
    _texteDebut->setText(_texteDebut->property("prefixe").toString() + FormatFr::dateIso(texteJour(_debut)));
    _texteFin->setText(_texteFin->property("prefixe").toString() + FormatFr::dateIso(texteJour(_fin)));
    _texteJours->setText(FormatFr::nombre(RhService::joursOuvrables(_debut, _fin), QStringLiteral("jour ouvrable"),
                                          QStringLiteral("jours ouvrables"))
                         + QStringLiteral(" (du lundi au samedi)"));
}

// Stops here without an employee, because the optional is dereferenced just below. Everything else
// is left for the service to judge.
void CongeFormPage::_valider()
{
    if (!_employeUuid) {
        afficherSnack(this, QStringLiteral("Choisissez l'employé."), Role::erreur);
        return;
    }
    const QString employe = *_employeUuid;
    const bool fait = executer(
        this, _session, [&] { rhDe(_session).demanderConge(employe, _type, _debut, _fin, _motif); },
        QStringLiteral("Demande de congé enregistrée."));
    // On failure the page stays open with its fields as entered, so the user can correct them and
    // try again.
    if (fait)
        fermerPage(this);
}
