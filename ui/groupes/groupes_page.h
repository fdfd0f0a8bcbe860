#pragma once

#include "data/tables/societe.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class AvecAttente;
class RequeteSurveillee;
class SessionController;

// The company's groups of rights by name, live from the local table; each
// opens its form, and a floating button opens a new one.
class GroupesPage : public QWidget
{
public:
    explicit GroupesPage(SessionController &session, QWidget *parent = nullptr);
    ~GroupesPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);

    SessionController &_session;
    std::vector<GroupeLocal> _groupes;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
