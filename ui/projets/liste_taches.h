#pragma once

#include "data/tables/projets_taches.h"
#include "ui/listes/liste_onglet.h"
#include "ui/projets/vocabulaire_projets.h"

#include <optional>
#include <vector>

// Tasks live from the local table, by due date: every one or the signed-in
// user's, scrolling on their own, or one project's inside its page (integree:
// as tall as its rows, scrolling with the page). A row opens the task.
class ListeTaches : public ListeOnglet
{
public:
    ListeTaches(SessionController &session, std::optional<QString> projetUuid, bool mesTaches, bool integree,
                QWidget *parent = nullptr);
    ~ListeTaches() override;

private:
    QWidget *_ligne(const TacheLocale &tache);

    vocabulaire_projets::Noms _noms;
    std::vector<TacheLocale> _taches;
};
