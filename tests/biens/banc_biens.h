#pragma once

#include "biens/biens_service.h"
#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/en_concurrence.h"
#include "tests/support/impression.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A company database in XOF (no decimals) with every property right granted,
// the customer "cli-1", a clock the test moves and uuids "u-1", "u-2"…
// unless the test queues its own.
class BancBiens : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancBiens();

    void accorder(const QStringList &codes);
    void retirerTousLesDroits();
    // XOF (no decimals) or EUR (2).
    void baseEn(const QString &code);
    void client(const QString &uuid);
    // A property as the pull writes it.
    void bienPulle(const QString &uuid, const QString &statut = QStringLiteral("disponible"),
                   const std::optional<QString> &proprietaire = std::nullopt);
    void chauffeurPulle(const QString &uuid, bool actif = true);

    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    const OutboxOp &derniere();
    std::string dernierPayload() { return derniere().payload().toStdString(); }
    Json derniereAnnulation();
    // Every row of the property tables and of the outbox, as text.
    std::string contenu();

    // Runs premiere; once it has asked for uuidsAvantLaFile uuids (at the
    // uuid of its outbox row, the last one it asks for), seconde runs as
    // EnConcurrence does. Gives seconde's refusal message, if any.
    std::optional<QString> enConcurrence(const std::function<void()> &premiere,
                                         const std::function<void(BiensService &)> &seconde, int uuidsAvantLaFile)
    {
        return _concurrence.lancer(premiere, seconde, uuidsAvantLaFile + 1);
    }

    // The refusal's code, and not one row changed nor one operation more. The
    // texts are checked once, in the refusals' table.
    void verifierRefus(const std::function<void()> &action, const char *code);

    AppTemporaire app;
    AppDatabase &base = app.base();
    std::deque<QString> uuidsPrevus;
    int uuids = 0;
    BiensService service{base, [this] { return app.maintenant; }, [this] { return _prochainUuid(); }};

private:
    QString _prochainUuid();

    EnConcurrence<BiensService> _concurrence{app};
    std::vector<OutboxOp> _operations;
};

inline const char *const droitRefuse = "droit_insuffisant";
