#pragma once

#include "data/tables/biens_reservations.h"
#include "ui/biens/page_liste_biens.h"

#include <vector>

class SessionController;

// The drivers leases of vehicles can name, by name, live, with what is left
// of their licence; a row opens the driver.
class ChauffeursPage : public PageListeBiens
{
public:
    explicit ChauffeursPage(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const ChauffeurLocal &chauffeur, const QString &aujourdhui, bool enAttente);

    SessionController &_session;
    std::vector<ChauffeurLocal> _chauffeurs;
};
