#pragma once

#include <QDate>

class QCalendarWidget;
class QDialog;
class QString;
class QWidget;

// A date picker in a dialog of the parent's window: the calendar on initial,
// limited from premier to dernier, with "OK" and "Annuler", Enter on a day
// taking it as OK does. Its caller opens
// it and reads the chosen day from the calendar once it is accepted.
struct DialogueCalendrier
{
    QDialog *dialogue;
    QCalendarWidget *calendrier;
};

DialogueCalendrier dialogueCalendrier(QWidget *parent, const QString &nom, QDate initial, QDate premier,
                                      QDate dernier);
