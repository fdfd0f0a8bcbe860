/*
 * Shows a form that records one follow-up line for a property and hands it to the property
 * service. charger has to run before construireCorps, which fills the property selector from
 * _biens. The kind buttons and the date dialog write into _genre and _date, then refresh the
 * labels, while the text fields are read when saving. A refused check leaves the form open.
 */
#include "ui/biens/intervention_form_page.h"

#include "biens/biens_service.h"
#include "biens/statuts_intervention.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "ui/biens/biens_de.h"
#include "ui/commun/elements_fiche.h"
#include "ui/biens/formats_pages.h"
#include "ui/biens/vocabulaire_suivi.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QButtonGroup>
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

namespace {

// Changes the visible label and the accessible name together, so that a screen reader announces
// what the screen shows. A field without a label of that object name gets just the accessible
// name.
void renommer(ChampTexte *champ, const QString &libelle)
{
    if (auto *etiquette = champ->findChild<QLabel *>(QStringLiteral("etiquetteChamp")))
        etiquette->setText(libelle);
    champ->champ()->setAccessibleName(libelle);
}

} // namespace

// _bienFixe keeps whether the caller gave a property, because charger later fills _bienUuid for a
// free choice and its presence then tells nothing.
InterventionFormPage::InterventionFormPage(SessionController &session, std::optional<QString> bienUuid, QString genre,
                                           Monnaie monnaie, QWidget *parent)
    : PageChargee(QStringLiteral("Nouvelle ligne de suivi"), parent)
    , _session(session)
    , _bienFixe(bienUuid.has_value())
    , _bienUuid(std::move(bienUuid))
    , _genre(std::move(genre))
    , _monnaie(std::move(monnaie))
    , _date(biensDe(session).aujourdhui())
{
    setObjectName(QStringLiteral("interventionForm"));
}

QCoro::Task<> InterventionFormPage::charger()
{
    AppDatabase &db = *_session.db();
    _biens = db.selectionner(db.biensLocaux());
    // A free choice starts on the first local property, or on none when the list is empty; a fixed
    // uuid is left alone even if it is not among those read.
    if (!_bienFixe)
        _bienUuid = _biens.empty() ? std::nullopt : std::optional(_biens.front().uuid());
    co_return;
}

QWidget *InterventionFormPage::construireCorps()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    auto *segments = new QHBoxLayout;
    // The group is exclusive by default, so checking one kind unchecks the previous one.
    auto *groupe = new QButtonGroup(formulaire);
    for (const GenreIntervention &genre : statutsIntervention()) {
        auto *bouton = new QPushButton(vocabulaire_suivi::libelleGenre(genre.genre));
        bouton->setObjectName(QStringLiteral("genre-") + genre.genre);
        bouton->setCheckable(true);
        bouton->setChecked(genre.genre == _genre);
        bouton->setCursor(Qt::PointingHandCursor);
        donnerRole(bouton, Role::chip);
        groupe->addButton(bouton);
        // Copied for the closure, which runs after the loop reference is gone.
        const QString cle = genre.genre;
        connect(bouton, &QPushButton::clicked, this, [this, cle] {
            _genre = cle;
            _montrerLibelles();
        });
        segments->addWidget(bouton);
    }
    disposition->addLayout(segments);

    auto *etiquette = new QLabel(QStringLiteral("Bien"));
    _bien = new QComboBox;
    _bien->setObjectName(QStringLiteral("bien"));
    _bien->setAccessibleName(etiquette->text());
    // Keeps a long property name from widening the selector.
    _bien->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    etiquette->setBuddy(_bien);
    for (const BienLocal &bien : _biens)
        _bien->addItem(bien.nom(), bien.uuid());
    if (_bienUuid)
        _bien->setCurrentIndex(_bien->findData(*_bienUuid));
    _bien->setEnabled(!_bienFixe);
    // Connected after the filling, since adding the first item already selects index 0 and would
    // overwrite _bienUuid. A fixed uuid absent from the list gives index -1, and the property
    // stays the one the caller passed.
    connect(_bien, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            _bienUuid = _bien->itemData(index).toString();
    });
    disposition->addWidget(etiquette);
    disposition->addWidget(_bien);

    // Each call appends its field to the layout, so the order of the calls is the order on screen.
    // The fields start with no label; renommer names them.
    const auto champ = [&](const char *nom, Qt::InputMethodHints clavier) {
        auto *resultat = new ChampTexte(QString());
        resultat->setObjectName(QString::fromUtf8(nom));
        resultat->champ()->setInputMethodHints(clavier);
        disposition->addWidget(resultat);
        return resultat;
    };
    _titre = champ("objet", Qt::ImhNone);
    _montant = champ("montant", Qt::ImhFormattedNumbersOnly);

    auto *rangee = new QHBoxLayout;
    _texteDate = new QLabel;
    _texteDate->setObjectName(QStringLiteral("date"));
    rangee->addWidget(_texteDate, 1);
    auto *changer = new QPushButton(QStringLiteral("Changer"));
    changer->setObjectName(QStringLiteral("changerDate"));
    changer->setFlat(true);
    changer->setAutoDefault(false);
    changer->setCursor(Qt::PointingHandCursor);
    connect(changer, &QPushButton::clicked, this, &InterventionFormPage::_choisirDate);
    rangee->addWidget(changer);
    disposition->addLayout(rangee);

    _contact = champ("contact", Qt::ImhNone);
    _telephone = champ("telephone", Qt::ImhDialableCharactersOnly);
    renommer(_telephone, QStringLiteral("Téléphone"));
    _details = new QPlainTextEdit;
    _details->setObjectName(QStringLiteral("details"));
    _details->setPlaceholderText(QStringLiteral("Détails"));
    _details->setAccessibleName(QStringLiteral("Détails"));
    _details->setFixedHeight(_details->fontMetrics().lineSpacing() * 3 + 16);
    disposition->addWidget(_details);
    // Has to wait until the title, amount, contact and date widgets exist, as it writes to all
    // four.
    _montrerLibelles();

    QPushButton *enregistrer = boutonFiche(QStringLiteral("enregistrer"), icones::Forme::valider, QColor(couleurs::surCouleur),
                                           QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &InterventionFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return formulaire;
}

// Sets the texts that depend on the kind and the date. For depense the labels are Titre, Montant
// and Contact (artisan, prestataire); for visite the amount becomes an optional forecast and the
// contact the visitor.
void InterventionFormPage::_montrerLibelles()
{
    const bool visite = _genre == QLatin1String("visite");
    renommer(_titre, visite ? QStringLiteral("Objet (ex. Visite M. Zaveko)") : QStringLiteral("Titre"));
    renommer(_montant, _genre == QLatin1String("depense") ? QStringLiteral("Montant") : QStringLiteral("Coût prévu (facultatif)"));
    renommer(_contact, visite ? QStringLiteral("Visiteur") : QStringLiteral("Contact (artisan, prestataire)"));
    _texteDate->setText(QStringLiteral("Date : ") + dateFrOuTexte(BiensService::dateIso(_date)));
}

void InterventionFormPage::_choisirDate()
{
    const DialogueCalendrier choix =
        dialogueCalendrier(this, QStringLiteral("choixDate"), _date, QDate(2000, 1, 1), QDate(2100, 1, 1));
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> moi(this);
    // open returns at once, so the date is taken here, on acceptance, while the calendar still
    // exists; a page no longer shown keeps the date it had.
    connect(choix.dialogue, &QDialog::accepted, this, [this, moi, calendrier = choix.calendrier] {
        if (!estAffichee(moi))
            return;
        _date = calendrier->selectedDate();
        _montrerLibelles();
    });
    choix.dialogue->open();
}

void InterventionFormPage::_enregistrer()
{
    const QString texte = _montant->champ()->text().trimmed();
    // An empty amount counts as 0, whereas a text the currency cannot read gives none and is
    // refused by the check below.
    const std::optional<qint64> montant = texte.isEmpty() ? std::optional<qint64>(0) : _monnaie.analyser(texte);
    if (!controlerChamps(this, {{_titre, _titre->texte().trimmed().isEmpty(), QStringLiteral("Le titre est obligatoire.")},
                                {_montant, !montant, QStringLiteral("Montant invalide.")}}))
        return;
    // Empty when the form chooses the property and none is held locally; the dereference below
    // relies on this return.
    if (!_bienUuid)
        return;
    const InterventionSaisie saisie{.bienUuid = *_bienUuid,
                                    .genre = _genre,
                                    .titre = _titre->champ()->text(),
                                    .description = _details->toPlainText(),
                                    .montantMineur = *montant,
                                    .date = _date,
                                    .contactNom = _contact->champ()->text(),
                                    .contactTelephone = _telephone->champ()->text()};
    // The page closes when executer reports success; otherwise what was typed stays in place.
    if (executer(this, _session, [&] { biensDe(_session).creerIntervention(saisie); }, QStringLiteral("Enregistré.")))
        fermerPage(this);
}
