#pragma once

#include "data/tables/biens_reservations.h"
#include "domain/monnaie.h"
#include "ui/biens/contexte_bien.h"
#include "ui/biens/page_liste_biens.h"

#include <QSet>

#include <vector>

class SessionController;

// The property reservations, earliest start first, live; each offers the
// validation and the cancellation the user's rights allow.
class ReservationsBiensPage : public PageListeBiens
{
public:
    explicit ReservationsBiensPage(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const ReservationBienLocale &reservation, bool enAttente);
    // None when neither action is offered.
    QWidget *_actions(const ReservationBienLocale &reservation);
    QCoro::Task<> _annuler(QString uuid);

    SessionController &_session;
    // The base currency, read again with the rows as the names and rights are.
    Monnaie _monnaie;
    std::vector<ReservationBienLocale> _reservations;
    NomsParUuid _biens;
    NomsParUuid _clients;
    QSet<QString> _droits;
};
