#pragma once

#include "rh/rh_service.h"
#include "ui/listes/liste_onglet.h"

class LigneCompte;
class QLineEdit;

// The employees tab: every employee by name, live from the local table,
// found by name, number or job title; a row opens the employee.
class ListeEmployes : public ListeOnglet
{
public:
    explicit ListeEmployes(SessionController &session, QWidget *parent = nullptr);
    ~ListeEmployes() override;

    // Whether the employee passes the search text, trimmed and in any case.
    static bool retenu(const EmployeLocal &employe, const QString &recherche);

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);
    LigneCompte *_ligne(const EmployeLocal &employe, bool enAttente);

    QLineEdit *_recherche;
    std::vector<EmployeLocal> _employes;
};
