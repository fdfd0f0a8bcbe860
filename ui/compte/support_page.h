#pragma once

#include "socle/widgets/page_chargee.h"

#include <nlohmann/json.hpp>

#include <vector>

class QPushButton;
class SessionController;

// The user's support tickets as the server lists them, with the support's
// answers, and the way to write a new one. Nothing of them is kept.
class SupportPage : public PageChargee
{
public:
    explicit SupportPage(SessionController &session, QWidget *parent = nullptr);

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;
    QString texteEchecLecture(const std::exception_ptr &echec) const override;
    void showEvent(QShowEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void _placerBouton();
    void _nouveauTicket();

    SessionController &_session;
    std::vector<nlohmann::ordered_json> _tickets;

    QPushButton *_nouveau;
};
