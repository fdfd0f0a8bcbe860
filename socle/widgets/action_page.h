#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class QWidget;

// The one door through which a page runs what may fail and shows why: pages
// never catch every exception themselves.

// Starts a page's flow without waiting for it. A failure that escapes it is
// shown in a red snack bar on the page (when the page is still there), and an
// unexpected one is also logged: nothing reaches Qt's event loop.
void lancerAction(QWidget *page, std::function<QCoro::Task<>()> action);

// Runs a step at once; a failure is shown as lancerAction shows it. Answers
// whether the step went through.
bool reussir(QWidget *page, const std::function<void()> &etape);

// Shows a failure on the page's red bar, after prefixe when given. The end of
// the session the step worked for is not a failure: nothing is shown. The
// unexpected are logged, the page gone or not.
void signalerEchec(QWidget *page, const std::exception_ptr &echec, const QString &prefixe = {});

// The failure a step raised, caught, for a page that shows it its own way (in
// its body, under a field): none when the step went through.
std::exception_ptr echecDe(const std::function<void()> &etape);

// What a task awaits for its failure: a task cannot hand an exception_ptr
// itself, its own failures travel in one.
struct EchecAttendu
{
    std::exception_ptr echec;
    operator std::exception_ptr() const { return echec; }
};
QCoro::Task<EchecAttendu> echecDeTache(std::function<QCoro::Task<>()> tache);

// Whether a failure is the end of the session the step worked for, which
// leaves nothing to tell.
bool estInterruption(const std::exception_ptr &echec);

// The French text of a failure a page shows: a refusal's own message, the
// server's text, or the general one for the unexpected, which are logged.
QString texteEchec(const std::exception_ptr &echec);
