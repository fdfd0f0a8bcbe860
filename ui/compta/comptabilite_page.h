#pragma once

#include "socle/widgets/page_chargee.h"

#include <QDate>
#include <QSet>

class SessionController;

// The entry of the accounting, by right: the monthly posting request, the
// statements with the general ledger, the manual entry and the role
// accounts.
class ComptabilitePage : public PageChargee
{
public:
    explicit ComptabilitePage(SessionController &session, QDate aujourdhui = QDate::currentDate(),
                              QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    QWidget *_blocComptabiliser();
    void _changerMois(int decalage);
    void _comptabiliser();
    void _relireAttente();

    SessionController &_session;
    QSet<QString> _droits;
    // The first day of the chosen month.
    QDate _mois;
    bool _enAttente = false;
};
