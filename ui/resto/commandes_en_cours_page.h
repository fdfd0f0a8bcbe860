#pragma once

#include "data/tables/resto_commandes.h"
#include "data/tables/resto_tables.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AvecAttente;
class Monnaie;
class RequeteSurveillee;
class SessionController;

// The restaurant orders still open, at tables and to take away, oldest
// first, live: each with its table, number, waiter and total, marked while
// its changes wait for the server; a row opens its order.
class CommandesEnCoursPage : public QWidget
{
public:
    // embarquee: shown inside the till, without a title bar of its own.
    CommandesEnCoursPage(SessionController &session, bool embarquee, QWidget *parent = nullptr);
    ~CommandesEnCoursPage() override;

private:
    QWidget *_liste(const QSet<QString> &enAttente, const Monnaie &monnaie);
    QWidget *_ligne(const CommandeRestoLocale &commande, bool enAttente, const Monnaie &monnaie);

    SessionController &_session;
    AvecAttente *_contenu = nullptr;
    std::vector<CommandeRestoLocale> _commandes;
    QHash<QString, TableRestoLocale> _tables;
    std::unique_ptr<RequeteSurveillee> _surveillanceTables;
    std::unique_ptr<RequeteSurveillee> _surveillanceCommandes;
};
