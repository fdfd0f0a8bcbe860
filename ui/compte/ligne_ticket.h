#pragma once

#include <QWidget>

#include <nlohmann/json.hpp>

class LigneCompte;

// One support ticket: its subject, category and status; a click shows the
// user's message and, once there is one, the support's answer.
class LigneTicket : public QWidget
{
public:
    explicit LigneTicket(const nlohmann::ordered_json &ticket, QWidget *parent = nullptr);

    LigneCompte *entete() const { return _entete; }
    QWidget *detail() const { return _detail; }

private:
    LigneCompte *_entete;
    QWidget *_detail;
};
