#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class PageTitree;
class QPushButton;
class SessionController;

// The user's support tickets as the server lists them, with the support's
// answers, and the way to write a new one. Nothing of them is kept.
class SupportPage : public QWidget
{
public:
    explicit SupportPage(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void _lancerChargement();
    QCoro::Task<> _charger();
    void _reconstruire();
    QWidget *_construireCorps() const;
    void _placerBouton();
    void _nouveauTicket();

    SessionController &_session;
    std::vector<nlohmann::ordered_json> _tickets;
    std::optional<QString> _erreur;
    bool _occupe = true;
    bool _montree = false;

    PageTitree *_page;
    QPushButton *_nouveau;
};
