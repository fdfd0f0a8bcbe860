#pragma once

#include "data/app_database.h"
#include "resto/resto_suite_service.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/uuids_prevus.h"

#include <gtest/gtest.h>

#include <QStringList>

// A company database in XOF on a fixed clock (29 March 2026, 10:00) with the
// bookings and reasons service, uuids "u-1", "u-2"… unless the test queues
// its own; no right is granted.
class BancSuite : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    void accorder(const QStringList &codes);
    void motif(const QString &uuid, const QString &libelle, std::optional<qint64> ordre, bool actif = true);

    AppTemporaire app;
    AppDatabase &base = app.base();
    UuidsPrevus uuidsPrevus;
    RestoSuiteService service{base, [this] { return app.maintenant; }, [this] { return uuidsPrevus.prochain(); }};
};
