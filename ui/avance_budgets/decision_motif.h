#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class EnvoiEnLigne;
class QWidget;

// The decisions the server offers on a budget or a project: the server alone
// says which are open; the workstation names them, asks the reason they
// want, and sends them.

// The button's label of a decision; a key the workstation does not know is
// shown as itself.
QString libelleDecision(const QString &action);

// Sends the decision on the record that adresse makes (a budget's, a
// project's), after the reason it wants: a mandatory one for a refusal, a
// send-back, a cancellation or an adjustment, an optional one for an
// acceptance, a validation or a closing. An address refused is told before
// any dialog; a cancelled dialog sends nothing. Tells how it went on
// contexte, then reloads the screen; never throws.
QCoro::Task<> agirAvecMotif(QWidget *contexte, std::function<EnvoiEnLigne()> adresse, QString action,
                            QString libelle, std::function<void()> recharger);
