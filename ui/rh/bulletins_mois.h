#pragma once

#include "rh/paie_service.h"

#include <QDate>
#include <QHash>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class SessionController;

// The payslips of one month, the current one first: the arrows move from
// month to month; whoever prepares the payroll asks the server to compute
// them. The list follows the table, by employee name, under the month's
// count and net total.
class BulletinsMois : public QWidget
{
public:
    BulletinsMois(SessionController &session, bool peutCalculer, QDate aujourdhui = QDate::currentDate(),
                  QWidget *parent = nullptr);
    ~BulletinsMois() override;

    QString periode() const { return PaieService::periodeDe(_mois); }

private:
    void _montrer(const QDate &mois);
    void _calculer();
    void _suivreAttente();
    void _reconstruire();
    QWidget *_resume(qint64 net) const;
    QWidget *_ligne(const BulletinLocal &bulletin);

    SessionController &_session;
    QDate _mois;
    QLabel *_libelleMois;
    QLabel *_attente;
    QVBoxLayout *_zone;
    QWidget *_contenu = nullptr;
    QHash<QString, QString> _noms;
    std::vector<BulletinLocal> _bulletins;
    PaieService::Surveillance _suivi;
};
