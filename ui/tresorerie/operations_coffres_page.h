#pragma once

#include "data/tables/tresorerie.h"
#include "tresorerie/coffre_operations.h"
#include "ui/tresorerie/page_operations_tresorerie.h"

// Supplies, empties and transfers the safes, supplies the counters from their
// safe and takes their cash back, and decides the safes' requests.
class OperationsCoffresPage : public PageOperationsTresorerie
{
public:
    explicit OperationsCoffresPage(SessionController &session, QWidget *parent = nullptr);

private:
    OperationsTresorerie &service() override;
    std::vector<OperationEnAttenteEnvoi> enAttenteEnvoi() override;
    QString nature() const override;
    void lireCaisses(AppDatabase &db) override;
    QString nomCaisse(const std::optional<QString> &uuid) const override;
    void ajouterCaisses(QVBoxLayout *disposition) override;

    CoffreOperations &_service();
    void _ajouterCoffre(QVBoxLayout *disposition, const CoffreLocal &coffre);

    // Active, by name.
    std::vector<CoffreLocal> _coffres;
    std::vector<GuichetLocal> _guichets;
};
