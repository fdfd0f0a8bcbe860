#pragma once

#include "data/tables/biens_proprietaires.h"
#include "ui/biens/page_liste_biens.h"

#include <vector>

class SessionController;

// The owners of the managed properties by name, live; a row opens the owner.
class ProprietairesPage : public PageListeBiens
{
public:
    explicit ProprietairesPage(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const ProprietaireLocal &proprietaire, bool enAttente);

    SessionController &_session;
    std::vector<ProprietaireLocal> _proprietaires;
};
