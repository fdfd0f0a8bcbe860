#pragma once

#include <QWidget>

#include <vector>

class PageTitree;
class SessionController;
struct ChargeBrouillard;
struct JourneeCaisse;

// The company's sales days, most recent first: for each day and store its
// sessions with their sales, turnover and cash differences. Read again each
// time the page comes into view; it writes nothing.
class JourneesVentePage : public QWidget
{
public:
    explicit JourneesVentePage(SessionController &session, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void _charger();
    QWidget *_corps(const ChargeBrouillard &charge, const std::vector<JourneeCaisse> &journees);

    SessionController &_session;
    PageTitree *_page;
    bool _chargementPrevu = false;
};
