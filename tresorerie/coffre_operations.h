#pragma once

#include "tresorerie/operations_tresorerie.h"

#include <optional>
#include <vector>

using OperationCoffreEnAttenteEnvoi = OperationEnAttenteEnvoi;

// The operations on the safes and on the counters that hang under them, and
// the decisions on the safes' requests. A refusal is an
// OperationCoffreInvalide thrown before anything is queued.
class CoffreOperations : public OperationsTresorerie
{
public:
    CoffreOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // kind: "approvisionnement", "retrait" or "transfert" (to destinationUuid).
    void operer(const QString &coffreUuid, const QString &operation, qint64 montant,
                const std::optional<QString> &motif, const std::optional<QString> &destinationUuid = std::nullopt);
    // kind: "approvisionnement" or "restitution".
    void opererGuichet(const QString &guichetUuid, const QString &operation, qint64 montant,
                       const std::optional<QString> &motif);

    std::vector<OperationCoffreEnAttenteEnvoi> enAttenteEnvoi();

private:
    bool _estResponsable(const QString &caisseUuid) override;
};
