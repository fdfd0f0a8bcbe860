#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;
class SessionController;

// A form's delete button: asks question (detail under it); once confirmed,
// and the page still shown, runs the deletion as executer does and closes the
// page when it went through.
QCoro::Task<> supprimerConfirme(QWidget *page, SessionController &session, QString question, QString detail,
                                std::function<void()> suppression, QString succes);
