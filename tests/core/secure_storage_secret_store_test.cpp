#include "core/secure_storage_secret_store.h"

#include "tests/support/attendre.h"
#include "tests/support/matchers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

// Without a reachable secure storage every operation fails: a read never
// passes for an absent value, which would make a new database key.
TEST(SecureStorageSecretStore, sansStockageJoignableChaqueOperationEchoue)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "the unreachable storage is made through the session bus";
#endif
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QDir(dossier.path()).filePath(QStringLiteral("absent")).toUtf8());
    SecureStorageSecretStore store(QStringLiteral("Orvantis essais"));

    EXPECT_THAT([&] { attendre(store.ecrire(QStringLiteral("db_key_hex"), QString(64, u'a'))); },
                LeveCode("stockage_securise"));
    EXPECT_THAT([&] { attendre(store.lire(QStringLiteral("db_key_hex"))); }, LeveCode("stockage_securise"));
    EXPECT_THAT([&] { attendre(store.supprimer(QStringLiteral("db_key_hex"))); }, LeveCode("stockage_securise"));
}

} // namespace
