#include "storage/chunking_secure_store_backend.h"
#include "storage/keychain_secure_store_backend.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"

#include <QtCore/QUuid>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::await;

namespace {

bool secretServiceReachable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

} // namespace

// The real platform store, the way the application uses it (chunking over qtkeychain), under
// a service name of its own so the application's entries are never touched.
TEST(KeychainSecureStoreBackend, RoundTripsThroughThePlatformStore)
{
    if (!secretServiceReachable())
        GTEST_SKIP() << "no Secret Service on the session bus; run scripts/test to start one";

    SecureStorageService storage{std::make_shared<ChunkingSecureStoreBackend>(
        std::make_shared<KeychainSecureStoreBackend>(QStringLiteral("kelvra_pos_test")))};
    const QString key =
        QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString longValue = QString::fromUtf8("ü€😀-").repeated(600);

    EXPECT_EQ(await(storage.readRequired(key)), std::nullopt);
    await(storage.remove(key));

    await(storage.write(key, QStringLiteral("first")));
    EXPECT_EQ(await(storage.readRequired(key)), QStringLiteral("first"));

    await(storage.write(key, longValue));
    EXPECT_EQ(await(storage.readRequired(key)), longValue);

    await(storage.write(key, QStringLiteral("short again")));
    EXPECT_EQ(await(storage.readRequired(key)), QStringLiteral("short again"));

    await(storage.write(key, longValue));
    await(storage.remove(key));
    EXPECT_EQ(await(storage.readRequired(key)), std::nullopt);
}
