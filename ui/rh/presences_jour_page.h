#pragma once

#include "data/tables/rh.h"
#include "data/tables/rh_conges.h"

#include <QDate>
#include <QHash>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
class RequeteSurveillee;
class SessionController;

// The attendance of one day, today first: every active employee with the
// day's recorded state, and, for whoever may record, one chip per state to
// set it. The arrows and the calendar move from day to day.
class PresencesJourPage : public QWidget
{
public:
    PresencesJourPage(SessionController &session, bool peutEnregistrer, QDate aujourdhui = QDate::currentDate(),
                      QWidget *parent = nullptr);
    ~PresencesJourPage() override;

    QDate jour() const { return _jour; }

private:
    void _montrer(const QDate &jour);
    void _choisirJour();
    void _reconstruire();
    QWidget *_ligne(const EmployeLocal &employe);

    SessionController &_session;
    bool _peutEnregistrer;
    QDate _jour;
    QPushButton *_boutonJour;
    QVBoxLayout *_zone;
    QWidget *_contenu = nullptr;
    std::vector<EmployeLocal> _actifs;
    // The day's rows by employee.
    QHash<QString, PresenceLocale> _presences;
    std::unique_ptr<RequeteSurveillee> _suiviEmployes;
    std::unique_ptr<RequeteSurveillee> _suiviJour;
};
