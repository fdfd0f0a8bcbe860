#pragma once

#include "rh/rh_service.h"

#include <QWidget>

#include <vector>

class AvecAttente;
class LigneCompte;
class QLineEdit;
class SessionController;

// The employees tab: every employee by name, live from the local table,
// found by name, number or job title; a row opens the employee.
class ListeEmployes : public QWidget
{
public:
    explicit ListeEmployes(SessionController &session, QWidget *parent = nullptr);
    ~ListeEmployes() override;

    // Whether the employee passes the search text, trimmed and in any case.
    static bool retenu(const EmployeLocal &employe, const QString &recherche);

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    LigneCompte *_ligne(const EmployeLocal &employe, bool enAttente);

    SessionController &_session;
    QLineEdit *_recherche;
    std::vector<EmployeLocal> _employes;
    AvecAttente *_liste;
    RhService::Surveillance _surveillance;
};
