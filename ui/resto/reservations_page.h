#pragma once

#include "data/tables/resto_reservations.h"
#include "domain/monnaie.h"
#include "ui/listes/page_liste.h"

#include <vector>

class SessionController;

// The table bookings, latest day and time first, as the service reports
// them; a booking opens its detail, and the users who may book add one.
class ReservationsPage : public PageListe
{
public:
    explicit ReservationsPage(SessionController &session, QWidget *parent = nullptr);
    ~ReservationsPage() override;

private:
    QWidget *_ligne(const ReservationLocale &reservation, const Monnaie &monnaie, bool enAttente);

    SessionController &_session;
    std::vector<ReservationLocale> _reservations;
};
