#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class HostWindow;
class QWidget;

// The application the program hosts: it builds itself inside the window it is
// given and shows it.
using ApplicationHebergee = std::function<QCoro::Task<>(QWidget &fenetre, QString dossierAssets)>;

// Starts the application inside the window and runs the event loop; gives the
// process's exit code: 0 once the window is closed, 1 when the application
// failed before showing the window, once the message window that shows the
// failure's what() (UTF-8 text for the person) is closed.
int executer(HostWindow &fenetre, ApplicationHebergee application, QString dossierAssets);
