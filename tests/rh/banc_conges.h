#pragma once

#include "data/app_database.h"
#include "rh/rh_service.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/matchers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <optional>

// A company database with the leave and attendance rights granted, a clock
// the test moves (Sunday 29 March 2026 at ten) and uuids "u-1", "u-2"…
class BancConges : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancConges();

    void accorder(const QStringList &codes);
    void retirerDroits();
    void employe(const QString &uuid, const QString &statut = QStringLiteral("actif"),
                 std::optional<QString> embauche = std::nullopt);
    // A leave as the pull writes it.
    void conge(const QString &uuid, const QString &employeUuid, const QString &debut, const QString &fin,
               const QString &statut = QStringLiteral("demande"), qint64 jours = 1,
               const QString &type = QStringLiteral("annuel"));
    // An attendance row as the pull writes it.
    void presence(const QString &uuid, const QString &employeUuid, const QString &jour, const QString &statut,
                  std::optional<QString> arrivee = std::nullopt, std::optional<QString> depart = std::nullopt,
                  std::optional<QString> note = std::nullopt);

    std::vector<CongeLocal> conges();
    std::vector<PresenceLocale> presences();
    std::vector<OutboxOp> operations();
    static Json payload(const OutboxOp &operation);
    // The one entry of the operation's undo snapshot.
    static Json instantane(const OutboxOp &operation);

    // A refusal's code; its French text is checked once, in the refusals' table.
    using Refus = const char *;
    static constexpr Refus sansDroit = "droit_insuffisant";

    // The refusal's code, and not a row nor an operation more.
    void verifierRefus(const std::function<void()> &action, Refus code);

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    RhService service{base, [this] { return app.maintenant; }, [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};
