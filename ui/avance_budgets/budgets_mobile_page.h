#pragma once

#include "socle/widgets/page_titree.h"

#include <QDateTime>
#include <QPointer>

#include <functional>

class ChargeurEnLigne;
class QLabel;
class SessionController;

// The budgets of one year as the server lists them, the year chosen with
// two arrows; a row opens the budget, and the list is read again once the
// budget is closed.
class BudgetsMobilePage : public PageTitree
{
public:
    using Horloge = std::function<QDateTime()>;

    explicit BudgetsMobilePage(SessionController &session, Horloge horloge = &QDateTime::currentDateTime,
                               QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _changerAnnee(int pas);
    // A fresh read of the year, from the spinner.
    void _placerListe();

    SessionController &_session;
    int _annee;
    QLabel *_libelleAnnee;
    QPointer<ChargeurEnLigne> _liste;
    // A budget was opened above the list: back on it, it is read again.
    bool _relireAuRetour = false;
};
