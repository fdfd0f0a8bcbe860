#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// Asks for a reason in a dialog titled titre (given translated): one field of
// one to three lines, "Motif *" when obligatoire, and "Annuler" / "Valider".
// Gives the trimmed text; none when the dialog is left any other way than by
// "Valider", which refuses a blank text when obligatoire.
QCoro::Task<std::optional<QString>> demanderTexte(QWidget *contexte, QString titre, bool obligatoire = false);
