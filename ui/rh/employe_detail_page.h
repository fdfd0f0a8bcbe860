#pragma once

#include "rh/rh_service.h"
#include "socle/widgets/page_chargee.h"

#include <QSet>

#include <optional>

class QToolButton;
class SessionController;

// One employee as the table holds it now: identity, contact, pay terms for
// those who may see them, this year's leave balance, this month's attendance,
// the leave requests, and the actions the user's rights allow (edit, leave
// request, status changes, deletion). Read again at each change of the
// employee or of the leave.
class EmployeDetailPage : public PageChargee
{
public:
    EmployeDetailPage(SessionController &session, QString uuid, QWidget *parent = nullptr);
    ~EmployeDetailPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _recevoir(const std::optional<EmployeLocal> &employe);
    QWidget *_entete() const;
    QWidget *_actions();
    QWidget *_listeConges() const;
    QCoro::Task<> _changerStatut(QString statut);
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    std::optional<EmployeLocal> _employe;
    QSet<QString> _droits;
    std::optional<RemunerationLocale> _remuneration;
    std::optional<SoldeConges> _solde;
    std::optional<ResumePresences> _mois;
    std::vector<CongeLocal> _conges;
    QToolButton *_modifier;
    RhService::Surveillance _suiviConges;
    RhService::Surveillance _surveillance;
};
