/*
 * Builds a calendar dialog with its buttons and returns it unopened, with the calendar, so that
 * the caller connects to accepted before opening it. The dialog owns the calendar, so the chosen
 * day must be read before the dialog is deleted. Its parent is the window, and deleting it sooner
 * is up to the caller.
 */
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

DialogueCalendrier dialogueCalendrier(QWidget *parent, const QString &nom, QDate initial, QDate premier,
                                      QDate dernier)
{
    auto *dialogue = new QDialog(parent->window());
    dialogue->setObjectName(nom);
    auto *disposition = new QVBoxLayout(dialogue);
    auto *calendrier = new QCalendarWidget;
    calendrier->setObjectName(QStringLiteral("calendrier"));
    calendrier->setDateRange(premier, dernier);
    // Qt keeps the selection within the range: 1999-12-31 with a first day of 2000-01-01 selects
    // 2000-01-01.
    calendrier->setSelectedDate(initial);
    disposition->addWidget(calendrier);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("annuler"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
    // Enter on a day (or a double click) chooses it, as OK does.
    QObject::connect(calendrier, &QCalendarWidget::activated, dialogue, &QDialog::accept);
    disposition->addWidget(boutons);
    return {dialogue, calendrier};
}
