/*
 * Shows a date as a labelled button and opens a calendar dialog on a click to choose another. Days
 * travel as yyyy-MM-dd text, both in the value received and in the text handed to the callback,
 * and take the DD/MM/YYYY form just for the button. A choice leaves the value and button text held
 * here as they were: the owner learns it through the callback and has to build a new field to show
 * it.
 */
#include "champ_date.h"

#include "orvantis_theme.h"
#include "texte_simple.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString formatJour = QStringLiteral("yyyy-MM-dd");

// DD/MM/YYYY from a text that starts with YYYY-MM-DD.
QString affichage(const QString &jour)
{
    // "2024-03-07 10:15" gives "07", "03" and "2024", so "07/03/2024": whatever follows the tenth
    // character is ignored.
    return jour.mid(8, 2) + QLatin1Char('/') + jour.mid(5, 2) + QLatin1Char('/') + jour.left(4);
}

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
    // A text under ten characters cannot hold a full day, so it is shown like a missing one.
    if (_valeur && _valeur->size() >= 10) {
        _bouton->setText(affichage(*_valeur));
    } else {
        _bouton->setText(QStringLiteral("Choisir"));
        _bouton->setStyleSheet(QStringLiteral("color: #6C757D;"));
    }
    connect(_bouton, &QPushButton::clicked, this, &ChampDate::_choisir);
    disposition->addWidget(_bouton);
}

void ChampDate::_choisir()
{
    // The time part is cut off first because the format matches a bare day; a missing or
    // unreadable value opens the calendar on today.
    QDate initial = _valeur ? QDate::fromString(_valeur->left(10), formatJour) : QDate();
    if (!initial.isValid())
        initial = QDate::currentDate();
    // open() below returns at once, so the dialog must outlive this call: it sits on the heap and
    // deletes itself when closed.
    auto *dialogue = new QDialog(window());
    dialogue->setObjectName(QStringLiteral("choixJour"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    auto *disposition = new QVBoxLayout(dialogue);
    auto *calendrier = new QCalendarWidget;
    calendrier->setObjectName(QStringLiteral("calendrier"));
    calendrier->setDateRange(_premier, QDate(2100, 1, 1));
    calendrier->setSelectedDate(initial);
    disposition->addWidget(calendrier);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
    disposition->addWidget(boutons);
    // The handler may rebuild the owner, this field with it: it runs last.
    connect(dialogue, &QDialog::accepted, this, [changement = _changement, calendrier] {
        changement(calendrier->selectedDate().toString(formatJour));
    });
    dialogue->open();
}
