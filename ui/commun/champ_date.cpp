/*
 * Shows a stored day on a button and lets the user pick another one in a modal calendar. A click
 * opens a new dialog on the current day, and acceptance sends the chosen day to the handler. The
 * field's own value and text are set once, at construction, so a new day shows only when the owner
 * builds the field again.
 */
#include "ui/commun/champ_date.h"

#include "domain/format_fr.h"
#include "ui/commun/dialogue_calendrier.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString formatJour = QStringLiteral("yyyy-MM-dd");

} // namespace

ChampDate::ChampDate(const QString &label, std::optional<QString> valeur,
                     std::function<void(const QString &)> changement, std::optional<QDate> premier, bool requis,
                     QWidget *parent)
    : QWidget(parent)
    , _valeur(std::move(valeur))
    , _changement(std::move(changement))
    , _premier(premier.value_or(QDate(2000, 1, 1)))
    , _bouton(new QPushButton)
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(4);
    disposition->addWidget(texteSimple(QStringLiteral("label"), Role::petit, requis ? label + QStringLiteral(" *") : label));
    _bouton->setObjectName(QStringLiteral("jour"));
    _bouton->setCursor(Qt::PointingHandCursor);
    _bouton->setAutoDefault(false);
    donnerRole(_bouton, Role::contour);
    // A text too short to hold yyyy-MM-dd is shown as no day at all.
    if (_valeur && _valeur->size() >= 10) {
        _bouton->setText(FormatFr::dateIso(_valeur));
    } else {
        _bouton->setText(QStringLiteral("Choisir"));
        _bouton->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    }
    connect(_bouton, &QPushButton::clicked, this, &ChampDate::_choisir);
    disposition->addWidget(_bouton);
}

void ChampDate::_choisir()
{
    // The first ten characters are enough, so a day followed by a time is read too. An absent or
    // unreadable day opens the calendar on today.
    QDate initial = _valeur ? QDate::fromString(_valeur->left(10), formatJour) : QDate();
    if (!initial.isValid())
        initial = QDate::currentDate();
    const DialogueCalendrier choix =
        dialogueCalendrier(this, QStringLiteral("choixJour"), initial, _premier, QDate(2100, 1, 1));
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    // The handler may rebuild the owner, this field with it: it runs last.
    connect(choix.dialogue, &QDialog::accepted, this, [changement = _changement, calendrier = choix.calendrier] {
        // Uses the captured copy of the handler, since the field's own may be destroyed during the
        // call.
        changement(calendrier->selectedDate().toString(formatJour));
    });
    choix.dialogue->open();
}
