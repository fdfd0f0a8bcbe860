#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// Asks for a quantity in a dialog titled titre (given translated): one
// decimal field "Quantité", a comma read as a point, with "Maximum : …" under
// it when max is given, and "Annuler" / "Valider". Gives the number; none
// when the dialog is left any other way than by "Valider", which refuses
// anything but a positive number, one above max by more than 0.0005, and
// one that no quantity in thousandths holds.
QCoro::Task<std::optional<double>> demanderQuantite(QWidget *contexte, QString titre,
                                                    std::optional<double> max = std::nullopt);
