#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "fidelite/fidelite_service.h"
#include "tests/support/impression.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <functional>

// A company database in the base currency XOF with every loyalty right
// granted, a fixed clock, and uuids "u-1", "u-2"… unless the test queues its
// own.
class BancFidelite : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancFidelite();

    void accorder(const QStringList &codes);
    void retirer(const QString &code);
    // The company's base currency: XOF (no decimals) or EUR (2).
    void baseEn(const QString &code);
    void produit(const QString &uuid, const QString &statut = QStringLiteral("ac"));
    void client(const QString &uuid, const std::optional<QString> &code, const QString &statut = QStringLiteral("ac"),
                qint64 points = 0);
    // A tier as the pull writes it.
    void palier(const QString &uuid, qint64 seuil, const QString &statut = QStringLiteral("ac"),
                const QString &type = QStringLiteral("tombola"), std::optional<qint64> valeur = std::nullopt);
    // A reward and a point movement as the pull writes them.
    void recompense(const QString &uuid, const QString &clientUuid, const QString &palierUuid,
                    std::optional<QString> obtenueLe);
    void mouvement(const QString &uuid, const QString &clientUuid, qint64 points, std::optional<QString> creeLe);
    void parametresPulles(const QString &uuid, bool actif, const QString &mode, qint64 points, qint64 montant);

    std::vector<PalierFideliteLocal> paliers() { return base.selectionner(base.paliersFideliteLocaux()); }
    std::vector<ParametreFideliteLocal> reglages() { return base.selectionner(base.parametresFideliteLocaux()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // The payload of the only operation queued.
    std::string seulPayload();
    static std::string annulation(const OutboxOp &op) { return op.annulation().value_or(QString()).toStdString(); }
    // The text of a snapshot of one entry.
    static std::string instantane(const char *table, const QString &uuid, Json ligne);

    // The refusal's code and message, and not a row nor an operation more.
    void verifierRefus(const std::function<void()> &action, const char *code, const char *message);

    AppTemporaire app;
    AppDatabase &base = app.base();
    std::deque<QString> uuidsPrevus;
    int uuids = 0;
    FideliteService service{base, [this] { return app.maintenant; }, [this] { return _prochainUuid(); }};

private:
    QString _prochainUuid();
};

inline const char *const droitRefuse = "Vous n'avez pas le droit d'effectuer cette action.";
