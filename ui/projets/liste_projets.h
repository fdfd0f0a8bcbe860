#pragma once

#include "data/tables/projets.h"

#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The projects live from the local table, latest start first, each with its
// dates and the mean progress of its tasks; a row opens the project.
class ListeProjets : public QWidget
{
public:
    explicit ListeProjets(SessionController &session, QWidget *parent = nullptr);
    ~ListeProjets() override;

private:
    void _construire(const std::vector<ProjetLocal> &projets);
    QWidget *_ligne(const ProjetLocal &projet);

    SessionController &_session;
    QVBoxLayout *_disposition;
    QWidget *_contenu = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};

// "Du 01/03/2026 au 30/06/2026", each part only with its date.
QString periodeProjet(const ProjetLocal &projet);
