#pragma once

#include "data/app_database.h"
#include "rh/rh_service.h"
#include "tests/support/app_temporaire.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

// A company database in the base currency XOF with every HR right granted,
// a fixed clock, and uuids "u-1", "u-2"… in the order they are asked for.
class BancRh : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancRh();

    void accorder(const QStringList &codes);
    // Only these rights, none else.
    void seulement(const QStringList &codes);
    // The company's base currency: XOF (no decimals) or EUR (2).
    void baseEn(const QString &code);
    // An employee as the pull writes it.
    void employe(const QString &uuid, const QString &nom, EmployesLocauxCompanion autres = {});
    void remunerationPullee(const QString &uuid, const QString &employeUuid, RemunerationsLocalesCompanion autres = {});

    std::vector<EmployeLocal> employes() { return base.selectionner(base.employesLocaux()); }
    std::vector<RemunerationLocale> remunerations() { return base.selectionner(base.remunerationsLocales()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // The payload of the only operation queued.
    std::string seulPayload();
    static std::string annulation(const OutboxOp &op) { return op.annulation().value_or(QString()).toStdString(); }
    // The text of a snapshot of these entries: table, uuid, row as JSON.
    static std::string instantane(std::initializer_list<std::tuple<const char *, QString, Json>> entrees);

    // The refusal's code, and not a row nor an operation more; the French
    // texts are checked once, in the refusals' table.
    void verifierRefus(const std::function<void()> &action, const char *code);

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    RhService service{base, [this] { return app.maintenant; },
                      [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};
