#pragma once

#include "data/tables/resto_commandes.h"
#include "data/tables/resto_tables.h"

#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class AvecMonnaie;
class Monnaie;
class PageTitree;
class QPushButton;
class RequeteSurveillee;
class SessionController;

// The room plan: a card per table with its state and its active order's
// total, live. A tap opens the table's order, the take-away button a new
// order without table; with the rights, the cards' actions create, edit,
// merge, separate and delete tables and set a state by hand. Every change
// is the restaurant service's.
class RestoTablesPage : public QWidget
{
public:
    // embarquee: shown inside the till; the page looks and behaves the same.
    explicit RestoTablesPage(SessionController &session, bool embarquee = false, QWidget *parent = nullptr);
    ~RestoTablesPage() override;

protected:
    void showEvent(QShowEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QWidget *_corps(const Monnaie &monnaie);
    void _toucher(const TableRestoLocale &table);
    void _ouvrirCommande(const std::optional<QString> &commandeUuid, const std::optional<QString> &tableUuid);
    QCoro::Task<> _actions(TableRestoLocale table);
    QCoro::Task<> _changerStatut(TableRestoLocale table);
    QCoro::Task<> _fusionner(TableRestoLocale table);
    QCoro::Task<> _supprimer(TableRestoLocale table);
    void _formulaire(const std::optional<TableRestoLocale> &table);
    void _placerEmporter();

    SessionController &_session;
    QSet<QString> _droits;
    PageTitree *_page;
    QWidget *_hote;
    AvecMonnaie *_contenu = nullptr;
    QPushButton *_emporter = nullptr;
    std::vector<TableRestoLocale> _tables;
    std::vector<CommandeRestoLocale> _commandes;
    std::unique_ptr<RequeteSurveillee> _surveillanceTables;
    std::unique_ptr<RequeteSurveillee> _surveillanceCommandes;
};
