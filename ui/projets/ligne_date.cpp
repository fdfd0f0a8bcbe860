/*
 * Shows an optional day as text beside a button that opens a calendar. The day lives in _valeur,
 * which only an accepted dialog changes, and _montrer then rebuilds the text from it, so valeur()
 * and the label agree.
 */
#include "ui/projets/ligne_date.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

LigneDate::LigneDate(const QString &nom, QString prefixe, QString sansDate, std::optional<QDate> valeur,
                     QWidget *parent)
    : QWidget(parent)
    , _prefixe(std::move(prefixe))
    , _sansDate(std::move(sansDate))
    , _valeur(valeur)
    , _texte(new QLabel)
    , _bouton(new QPushButton(QStringLiteral("Choisir")))
{
    setObjectName(nom);
    _texte->setObjectName(QStringLiteral("texteDate"));
    _bouton->setObjectName(QStringLiteral("choisir"));
    // Inside a dialog, an auto-default button can be pressed by Enter typed in a field, which
    // would open the calendar.
    _bouton->setAutoDefault(false);
    _bouton->setCursor(Qt::PointingHandCursor);
    auto *disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_texte, 1);
    disposition->addWidget(_bouton);
    connect(_bouton, &QPushButton::clicked, this, &LigneDate::_choisir);
    _montrer();
}

void LigneDate::_montrer()
{
    // Without a day the prefix is dropped too, so _sansDate must be a complete text.
    _texte->setText(_valeur ? _prefixe + FormatFr::dateIso(BiensService::dateIso(*_valeur)) : _sansDate);
}

void LigneDate::_choisir()
{
    const DialogueCalendrier choix = dialogueCalendrier(this, QStringLiteral("choixJour"),
                                                        _valeur.value_or(QDate::currentDate()), QDate(2000, 1, 1),
                                                        QDate(2100, 1, 1));
    // open() returns at once, so the dialog outlives this method and has to delete itself.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    // The calendar pointer is copied because choix is gone by the time the user accepts.
    connect(choix.dialogue, &QDialog::accepted, this, [this, calendrier = choix.calendrier] {
        _valeur = calendrier->selectedDate();
        _montrer();
    });
    choix.dialogue->open();
}
