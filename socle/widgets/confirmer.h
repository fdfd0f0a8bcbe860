#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

// Asks the user to confirm: true for the red button, false for "Annuler" and
// for any other way of closing the dialog (also when contexte goes).
QCoro::Task<bool> confirmer(QWidget *contexte, QString titre, QString message,
                            QString bouton = QStringLiteral("Supprimer"));
