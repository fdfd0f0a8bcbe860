#pragma once

#include "data/app_database.h"
#include "projets/projets_service.h"
#include "tests/support/app_temporaire.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// A company database in XOF with every projects right granted, a fixed
// clock, and uuids "u-1", "u-2"… in the order they are asked for.
class BancProjets : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancProjets();

    void accorder(const QStringList &codes);
    void retirer(const QString &code);
    // The company's base currency: XOF (no decimals) or EUR (2).
    void baseEn(const QString &code);
    void connecte(const QString &uuid, const QString &nom = QStringLiteral("Awa"));

    // Rows as the pull writes them.
    void projet(const QString &uuid, const QString &statut = QStringLiteral("planifie"), qint64 budget = 0);
    void mouvement(const QString &uuid, const QString &projetUuid, const QString &type, qint64 montant);
    void tache(const QString &uuid, const std::optional<QString> &projetUuid, const QString &statut = QStringLiteral("a_faire"),
               qint64 progression = 0, const std::optional<QString> &responsable = std::nullopt,
               const std::optional<QString> &echeance = std::nullopt, const QString &titre = QStringLiteral("Tâche"));

    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // The only operation queued: its type, payload and undo snapshot.
    OutboxOp seuleOperation();
    // The text of a snapshot of one entry.
    static std::string instantane(const char *table, const QString &uuid, Json ligne);

    // The refusal's code, and not a row nor an operation more. The texts are
    // checked once, in the refusals' table.
    void verifierRefus(const std::function<void()> &action, const char *code);

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    ProjetsService service{base, [this] { return app.maintenant; }, [this] { return QStringLiteral("u-%1").arg(++uuids); }};

private:
    std::string _contenu();
};

inline const char *const droitRefuse = "droit_insuffisant";
