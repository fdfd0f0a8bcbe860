#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;
class SessionController;

// Asks the user to confirm (bouton names the red button), then runs the
// operation through executer. False when the user declines, when the page
// went during the question, or when the operation is refused or fails. The
// operation captures only pointers and references: g++ 12 destroys a
// temporary argument of a co_await twice.
QCoro::Task<bool> confirmerPuisExecuter(QWidget *page, SessionController &session, QString titre, QString message,
                                        std::function<void()> operation, QString succes,
                                        QString bouton = QStringLiteral("Supprimer"));
