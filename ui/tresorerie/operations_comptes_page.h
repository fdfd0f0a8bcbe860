#pragma once

#include "data/tables/tresorerie.h"
#include "tresorerie/compte_operations.h"
#include "ui/tresorerie/page_operations_tresorerie.h"

// Deposits and withdrawals on the central cash desk and the bank accounts,
// moves between an account and a safe or another account, and the decisions
// on the accounts' requests.
class OperationsComptesPage : public PageOperationsTresorerie
{
public:
    explicit OperationsComptesPage(SessionController &session, QWidget *parent = nullptr);

private:
    OperationsTresorerie &service() override;
    std::vector<OperationEnAttenteEnvoi> enAttenteEnvoi() override;
    QString nature() const override;
    void lireCaisses(AppDatabase &db) override;
    QString nomCaisse(const std::optional<QString> &uuid) const override;
    void ajouterCaisses(QVBoxLayout *disposition) override;

    CompteOperations &_service();
    void _ajouterCompte(QVBoxLayout *disposition, const CompteTresorerieLocal &compte);

    // Active: the central cash desk first, then by name.
    std::vector<CompteTresorerieLocal> _comptes;
    // Active, by name: the targets.
    std::vector<CoffreLocal> _coffres;
};
