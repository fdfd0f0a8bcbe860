/*
 * Builds the mandate request dialog and sends what it holds to the stock service. The two day
 * buttons write straight into _debut and _fin through references, so those members, not the button
 * texts, are what _demander sends. The counter list is read once at construction, and a refusal
 * from the service is shown in the dialog, which stays open for another try.
 */
#include "ui/stocks/demande_mandat_dialogue.h"

#include "domain/format_fr.h"
#include "gestion/gestion_exception.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/dialogue_calendrier.h"
#include "ui/stocks/stocks_de.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In seconds, as addSecs expects: 604800 for seven days.
constexpr qint64 semaine = 7 * 24 * 3600;

QString jour(const QDateTime &moment)
{
    return FormatFr::date(moment.date());
}

} // namespace

// _fin is computed from _debut, which works because the class declares _debut first: members are
// initialised in declaration order, whatever the order of this list.
DemandeMandatDialogue::DemandeMandatDialogue(SessionController &session, QWidget *parent)
    : QDialog(parent)
    , _session(session)
    , _debut(QDateTime::currentDateTime())
    , _fin(_debut.addSecs(semaine))
    , _compteurs(stocksDe(session).compteursMandat())
    , _motif(new QLineEdit)
    , _erreur(texteSimple(QStringLiteral("erreur"), Role::petit))
{
    setObjectName(QStringLiteral("demandeMandat"));
    setWindowTitle(QStringLiteral("Demander un mandat"));
    setModal(true);
    setMinimumWidth(420);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(12);
    disposition->addWidget(texteSimple(QStringLiteral("titreDialogue"), Role::titre, QStringLiteral("Demander un mandat")));
    auto *jours = new QHBoxLayout;
    jours->addWidget(_boutonJour(QStringLiteral("debut"), QStringLiteral("Du "), _debut));
    jours->addWidget(_boutonJour(QStringLiteral("fin"), QStringLiteral("Au "), _fin));
    disposition->addLayout(jours);
    // Without counters no box is made and _compteur stays null, which _demander has to test before
    // reading it.
    if (!_compteurs.empty()) {
        disposition->addWidget(texteSimple(QStringLiteral("libelleCompteur"), Role::petit,
                                           QStringLiteral("Compteur (facultatif)")));
        _compteur = new QComboBox;
        _compteur->setObjectName(QStringLiteral("compteur"));
        // This entry carries no uuid and must stay at index 0, the index _demander reads as no
        // counter.
        _compteur->addItem(QStringLiteral("— aucun —"));
        for (const StocksService::Compteur &compteur : _compteurs)
            _compteur->addItem(compteur.nom, compteur.uuid);
        disposition->addWidget(_compteur);
    }
    _motif->setObjectName(QStringLiteral("motif"));
    _motif->setPlaceholderText(QStringLiteral("Motif"));
    disposition->addWidget(_motif);
    _erreur->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name()));
    _erreur->setWordWrap(true);
    _erreur->hide();
    disposition->addWidget(_erreur);

    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("annuler"));
    // Otherwise this button would become the default one when it takes the focus, and Enter would
    // cancel instead of asking.
    annuler->setAutoDefault(false);
    donnerRole(annuler, Role::texte);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto *demander = new QPushButton(QStringLiteral("Demander"));
    demander->setObjectName(QStringLiteral("demander"));
    donnerRole(demander, Role::primaire);
    demander->setDefault(true);
    connect(demander, &QPushButton::clicked, this, &DemandeMandatDialogue::_demander);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(annuler);
    boutons->addWidget(demander);
    disposition->addLayout(boutons);
}

QPushButton *DemandeMandatDialogue::_boutonJour(const QString &nom, const QString &prefixe, QDateTime &moment)
{
    auto *bouton = new QPushButton(icones::icone(icones::Forme::horloge, QColor(couleurs::marine)), prefixe + jour(moment));
    bouton->setObjectName(nom);
    bouton->setAutoDefault(false);
    donnerRole(bouton, Role::contour);
    // The moment is captured by reference so that the choice reaches the dialog's own member; it
    // must therefore be a member such as _debut or _fin, not a local. The button and the prefix
    // are copied.
    connect(bouton, &QPushButton::clicked, this, [this, bouton, prefixe, &moment] { _choisir(bouton, prefixe, moment); });
    return bouton;
}

void DemandeMandatDialogue::_choisir(QPushButton *bouton, const QString &prefixe, QDateTime &moment)
{
    const DialogueCalendrier choix = dialogueCalendrier(this, QStringLiteral("choixJour"), moment.date(),
                                                        QDate(2020, 1, 1), QDate(2100, 1, 1));
    // open returns at once, so the calendar has to delete itself when it closes, and the choice is
    // handled in the accepted signal.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix.dialogue, &QDialog::accepted, this, [bouton, prefixe, &moment, calendrier = choix.calendrier] {
        // Only the day changes and the time of day stays: a period opened at 14:30 still starts at
        // 14:30 on the day picked.
        moment.setDate(calendrier->selectedDate());
        bouton->setText(prefixe + jour(moment));
    });
    choix.dialogue->open();
}

void DemandeMandatDialogue::_demander()
{
    std::optional<QString> compteur;
    // Leaves the counter empty when there is no box, when nothing is selected (-1) or when the
    // first entry is chosen (0).
    if (_compteur && _compteur->currentIndex() > 0)
        compteur = _compteur->currentData().toString();
    // Only a GestionException is turned into a message here; another exception type would pass
    // through. The early return skips accept, so the dates, counter and reason stay as entered.
    try {
        stocksDe(_session).demanderMandat(compteur, _debut, _fin, _motif->text());
    } catch (const GestionException &refus) {
        _erreur->setText(refus.message());
        _erreur->show();
        return;
    }
    accept();
}
