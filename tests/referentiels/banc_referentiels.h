#pragma once

#include "tests/support/app_temporaire.h"
#include "tests/support/impression.h"
#include "referentiels/referentiels_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class OutboxOp;

// A company database with every reference-list right granted, a fixed clock
// and operation uuids in sequence.
class BancReferentiels : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    // One refused call: its stable code and the message the user reads.
    struct Refus
    {
        const char *nom;
        std::function<void(ReferentielsService &)> appel;
        const char *code;
        const char *message;
    };

    BancReferentiels();

    void accorder(const QStringList &droits);
    void retirerDroits();

    void tva(const char *code, double taux, bool actif = true);
    void moyen(const char *code, const char *nom, qint64 ordre, bool actif = true);

    std::vector<OutboxOp> operations();
    // The payload and the undo snapshot of the only operation written.
    Json seulPayload();
    Json seuleAnnulation();
    // Every row of the three lists and of the outbox, to show that nothing moved.
    Json contenu();
    // Each call refused as its row says, leaving everything as it was.
    void verifierRefus(const std::vector<Refus> &cas);

    AppTemporaire app;
    AppDatabase &db;
    int uuids = 0;
    ReferentielsService service;
};
