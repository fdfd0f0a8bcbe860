#pragma once

#include "data/tables/clients.h"
#include "data/tables/tresorerie_creances.h"
#include "ui/tresorerie/page_soldes_ouverts.h"

// The customers who still owe on credit sales, by what they owe, each sale
// with its collect action; live from the local tables.
class CreancesPage : public PageSoldesOuverts
{
public:
    explicit CreancesPage(SessionController &session, QWidget *parent = nullptr);

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);

    std::vector<CreanceClientLocale> _creances;
    std::vector<ClientLocal> _clients;
};
