#pragma once

#include "rh/rh_service.h"
#include "src/widgets/page_chargee.h"

#include <QSet>

#include <optional>

class QToolButton;
class SessionController;

// One employee as the table holds it now: identity, contact, pay terms for
// those who may see them, and the actions the user's rights allow (edit,
// status changes, deletion). Read again at each change of the employee.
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
    QCoro::Task<> _changerStatut(QString statut);
    QCoro::Task<> _supprimer();

    SessionController &_session;
    QString _uuid;
    std::optional<EmployeLocal> _employe;
    QSet<QString> _droits;
    std::optional<RemunerationLocale> _remuneration;
    QToolButton *_modifier;
    RhService::Surveillance _surveillance;
};
