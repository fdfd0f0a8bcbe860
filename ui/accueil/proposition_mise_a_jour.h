#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;
class SessionController;

// The update page with its installation started by itself. The application,
// which owns that page, provides it; the offer's "Mettre a jour" opens it.
using FabriquePageMiseAJour = std::function<QWidget *(SessionController &)>;
void definirPageMiseAJour(FabriquePageMiseAJour fabrique);

// Offers the available version once per run: marks it offered before the
// dialog shows, and on "Mettre a jour" opens the update page.
QCoro::Task<> proposerMiseAJour(QWidget *contexte, SessionController &controleur);
