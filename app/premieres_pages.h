#pragma once

#include "session/session_controller.h"

class QWidget;

// The first page of each state the controller settles in.
QWidget *premierePage(EtatApp etat, SessionController &controleur);
