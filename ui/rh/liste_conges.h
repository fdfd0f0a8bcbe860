#pragma once

#include "data/tables/rh_conges.h"

#include <QHash>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// Every employee's leave, latest first day first, live from the local table.
// A manager approves or refuses a leave still asked for from its row, and
// cancels one asked for or approved by holding its row down (or its context
// menu); anyone else sees the statuses only.
class ListeConges : public QWidget
{
public:
    ListeConges(SessionController &session, bool peutGerer, QWidget *parent = nullptr);
    ~ListeConges() override;

private:
    void _reconstruire();
    QWidget *_ligne(const CongeLocal &conge);
    QCoro::Task<> _annuler(QString uuid);

    SessionController &_session;
    bool _peutGerer;
    // The employees' names by uuid, following the employees table.
    QHash<QString, QString> _noms;
    std::vector<CongeLocal> _conges;
    QVBoxLayout *_zone;
    QWidget *_contenu = nullptr;
    std::unique_ptr<RequeteSurveillee> _surveillance;
    std::unique_ptr<RequeteSurveillee> _surveillanceEmployes;
};
