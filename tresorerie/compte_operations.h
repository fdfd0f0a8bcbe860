#pragma once

#include "tresorerie/operations_tresorerie.h"

#include <optional>
#include <vector>

using OperationCompteEnAttenteEnvoi = OperationEnAttenteEnvoi;

// The operations on the treasury accounts (the central cash desk and the
// banks) and the decisions on their requests, queued like the safes'. A
// refusal is an OperationCompteInvalide thrown before anything is queued.
class CompteOperations : public OperationsTresorerie
{
public:
    CompteOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // kind: "depot", "retrait", or "depuis_coffre" / "vers_coffre" (cibleUuid
    // a safe) or "vers_compte" (cibleUuid another account).
    void operer(const QString &compteUuid, const QString &operation, qint64 montant,
                const std::optional<QString> &motif, const std::optional<QString> &reference,
                const std::optional<QString> &cibleUuid = std::nullopt);

    std::vector<OperationCompteEnAttenteEnvoi> enAttenteEnvoi();

private:
    bool _estResponsable(const QString &caisseUuid) override;
};
