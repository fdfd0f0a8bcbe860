#pragma once

#include "app/app_export.h"

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

// The application inside the main window the runner made: builds the
// long-lived objects (owned by the window from then on), shows the root
// screen in the window, shows the window, then starts the session. Completes
// when the session's start has completed; a failure before the window is
// shown means the application could not start.
APP_EXPORT QCoro::Task<> principal(QWidget &fenetre, QString dossierAssets);
