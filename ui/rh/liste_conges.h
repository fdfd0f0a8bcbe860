#pragma once

#include "data/tables/rh_conges.h"
#include "ui/listes/liste_onglet.h"

#include <QHash>

#include <QCoro/QCoroTask>

// Every employee's leave, latest first day first, live from the local table.
// A manager approves or refuses a leave still asked for from its row, and
// cancels one asked for or approved by holding its row down (or its context
// menu); anyone else sees the statuses only.
class ListeConges : public ListeOnglet
{
public:
    ListeConges(SessionController &session, bool peutGerer, QWidget *parent = nullptr);
    ~ListeConges() override;

private:
    QWidget *_ligne(const CongeLocal &conge);
    QCoro::Task<> _annuler(QString uuid);

    bool _peutGerer;
    // The employees' names by uuid, following the employees table.
    QHash<QString, QString> _noms;
    std::vector<CongeLocal> _conges;
};
