#pragma once

#include "data/tables/projets_taches.h"
#include "ui/projets/vocabulaire_projets.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// Tasks live from the local table, by due date: every one, the signed-in
// user's, or one project's inside its page (integree: as tall as its rows,
// scrolling with the page). A row opens the task.
class ListeTaches : public QWidget
{
public:
    ListeTaches(SessionController &session, std::optional<QString> projetUuid, bool mesTaches, bool integree,
                QWidget *parent = nullptr);
    ~ListeTaches() override;

private:
    void _construire(const std::vector<TacheLocale> &taches);
    QWidget *_ligne(const TacheLocale &tache);

    SessionController &_session;
    bool _mesTaches;
    bool _integree;
    vocabulaire_projets::Noms _noms;
    QVBoxLayout *_disposition;
    QWidget *_contenu = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
