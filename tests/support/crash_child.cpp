#include "support/crash_child.h"

#include "foundation/config/env_config_provider.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/child_limits.h"
#include "support/in_memory_secure_store.h"
#include "support/sync_engine_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const char *const kCrashChildReadyLine = "kelvra-crash-child-ready";

} // namespace

void overrideCrashChildApp(ProviderContainer &container, const QString &databasePath,
                           const QString &retail)
{
    container.overrideProvider(envConfigProvider, [retail](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = retail;
        config.restaurantApiBaseUrl = retail;
        config.authBaseUrl = retail;
        return config;
    });
    container.overrideProvider(secureStorageProvider, [](Ref &) {
        return std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStore>());
    });
    container.overrideProvider(networkStateSourceProvider,
                               [](Ref &) -> std::shared_ptr<NetworkStateSource> {
                                   return std::make_shared<FakeNetworkStateSource>(
                                       QList<ConnectionKind>{ConnectionKind::wired});
                               });
    container.overrideProvider(connectivityProbeProvider, [](Ref &) -> ConnectivityService::Probe {
        return []() -> QCoro::Task<bool> { co_return true; };
    });
    container.overrideProvider(databaseProvider, [databasePath](Ref &) {
        return std::make_shared<AppDatabase>(databasePath);
    });
    container.overrideProvider(refreshInventoryProvider,
                               [](Ref &) -> std::function<QCoro::Task<>()> {
                                   return []() -> QCoro::Task<> { co_return; };
                               });
    overrideAuth(container, syncTestSession());
}

void announceCrashChildReady()
{
    std::fprintf(stdout, "\n%s\n", kCrashChildReadyLine);
    std::fflush(stdout);
}

void replayCrashChildQueue(ProviderContainer &container)
{
    auto engine = container.read(syncEngineProvider);
    ASSERT_TRUE(waitUntil([&] { return engine->tasks().isIdle() && !engine->isRunning(); }));
    auto outbox = [&] { return &container.read(databaseProvider)->syncQueueDao(); };
    while (!await(outbox()->getPendingByType(sync_queue::entityOrder)).empty() ||
           !await(outbox()->getProcessingItems()).empty())
        await(engine->syncNow());
}

void startCrashChild(QProcess &child, QProcessEnvironment environment, const QString &testName)
{
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The child runs the one test it is named, whichever shard of the suite its parent runs,
    // and writes no report over its parent's.
    for (const QString &sharding : {u"GTEST_TOTAL_SHARDS"_s, u"GTEST_SHARD_INDEX"_s,
                                    u"GTEST_SHARD_STATUS_FILE"_s, u"GTEST_OUTPUT"_s})
        environment.remove(sharding);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter="_s + testName});
    ASSERT_TRUE(child.waitForStarted(childLimitMs(std::chrono::seconds(10))));
    QByteArray output;
    ASSERT_TRUE(waitUntil(
        [&] {
            output += child.readAllStandardOutput();
            return output.contains(kCrashChildReadyLine) || child.state() == QProcess::NotRunning;
        },
        childLimit(std::chrono::seconds(60))));
}

} // namespace kelvra::test
