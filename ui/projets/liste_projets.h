#pragma once

#include "data/tables/projets.h"
#include "ui/listes/liste_onglet.h"

#include <vector>

// The projects live from the local table, latest start first, each with its
// dates and the mean progress of its tasks, scrolling on their own; a row
// opens the project.
class ListeProjets : public ListeOnglet
{
public:
    explicit ListeProjets(SessionController &session, QWidget *parent = nullptr);
    ~ListeProjets() override;

private:
    QWidget *_ligne(const ProjetLocal &projet);

    std::vector<ProjetLocal> _projets;
};

// "Du 01/03/2026 au 30/06/2026", each part only with its date.
QString periodeProjet(const ProjetLocal &projet);
