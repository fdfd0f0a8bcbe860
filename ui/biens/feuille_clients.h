#pragma once

#include "data/tables/clients.h"

#include <QDialog>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class SessionController;

// The sheet that picks a customer among the active ones, by name, the one
// chosen so far highlighted; it rises over 70 % of the window's height.
class FeuilleClients : public QDialog
{
public:
    // The chosen customer's uuid; none when the sheet is dismissed or the
    // page went while the customers were read.
    static QCoro::Task<std::optional<QString>> choisir(QWidget *page, SessionController &session,
                                                       std::optional<QString> courant);

private:
    FeuilleClients(const std::vector<ClientLocal> &clients, const std::optional<QString> &courant, QWidget *parent);

    std::optional<QString> _choix;
};
