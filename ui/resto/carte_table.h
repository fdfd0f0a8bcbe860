#pragma once

#include "data/tables/resto_commandes.h"
#include "data/tables/resto_tables.h"

#include <QFrame>

#include <functional>
#include <optional>

class Monnaie;
class QTimer;

// One table of the room plan: its number, name, seats and zone, its active
// order's total, and its state (or "En attente" while that order is on
// hold) in the state's colour. A tap opens it; a long press or the "more"
// mark asks for its actions.
class CarteTable : public QFrame
{
public:
    struct Actions
    {
        std::function<void()> toucher;
        std::function<void()> menu;
    };

    CarteTable(const TableRestoLocale &table, const std::optional<CommandeRestoLocale> &commande, const Monnaie &monnaie,
               Actions actions, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;

private:
    Actions _actions;
    QTimer *_appuiLong;
};
