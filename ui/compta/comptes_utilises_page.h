#pragma once

#include "compta/role_compte.h"
#include "socle/widgets/page_chargee.h"

#include <memory>
#include <vector>

class RequeteSurveillee;
class SessionController;

// The account of each accounting role, kept current; a row opens the change
// of its number.
class ComptesUtilisesPage : public PageChargee
{
public:
    explicit ComptesUtilisesPage(SessionController &session, QWidget *parent = nullptr);
    ~ComptesUtilisesPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    void _modifier(const RoleCompte &role);

    SessionController &_session;
    std::vector<RoleCompte> _roles;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
