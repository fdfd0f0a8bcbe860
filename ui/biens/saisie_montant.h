#pragma once

#include "domain/monnaie.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// Asks for an amount in a dialog titled titre, the field filled with the
// remainder in units of the currency. Gives it in minor units (0 passes:
// the service refuses it); none when the dialog is cancelled. A text that is
// no amount keeps the dialog open, "Montant invalide." under the field.
QCoro::Task<std::optional<qint64>> saisirMontant(QWidget *page, Monnaie monnaie, QString titre, qint64 reste);
