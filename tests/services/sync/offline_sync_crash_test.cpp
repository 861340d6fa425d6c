// Crash trials: a child process taking offline sales, and one replaying the queue against the
// loopback fake, killed with SIGKILL at random moments. After every kill each sale is whole or
// absent (its order row, its lines and its outbox row together), and once the queue has been
// replayed the server holds every sale exactly once, under the id the till recorded.

#include "support/sync_engine_fixture.h"

#include "storage/secure_storage_provider.h"
#include "support/child_limits.h"
#include "support/crash_child.h"
#include "support/in_memory_secure_store.h"
#include "support/temp_home.h"

#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

constexpr int kCrashTrials = 20;
constexpr int kCrashSaleLines = 3;
const char *const kCrashChildVariable = "KELVRA_CRASH_CHILD";
const char *const kCrashDatabaseVariable = "KELVRA_CRASH_DATABASE";
const char *const kCrashRetailVariable = "KELVRA_CRASH_RETAIL";

// The application's parts in a child: the database file and the retail fake named by the
// parent, a session of register "11" / "u7:st3", a network that is up.
class CrashChildApp {
public:
    CrashChildApp()
    {
        overrideCrashChildApp(container, qEnvironmentVariable(kCrashDatabaseVariable),
                              qEnvironmentVariable(kCrashRetailVariable));
    }

    ProviderContainer container;
};

OfflineOrderRequest crashSale(int number)
{
    OfflineOrderRequest request;
    request.actor = u"u7:st3"_s;
    request.storeId = u"11"_s;
    double total = 0;
    for (int line = 0; line < kCrashSaleLines; ++line) {
        const double price = 1.25 + line + number % 7;
        request.items.append(CartItem({.id = QString::number(line),
                                       .variantId = u"v%1"_s.arg(line),
                                       .productId = QString::number(100 + line),
                                       .title = u"Item %1"_s.arg(line),
                                       .priceCents = toCents(price),
                                       .quantity = 1}));
        total += price;
    }
    request.payments = {SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(total))};
    request.amountPaid = Money::fromReal(total);
    request.subtotal = Money::fromReal(total);
    request.total = Money::fromReal(total);
    return request;
}

struct CrashCheck {
    std::int64_t sales = 0;
    QStringList faults;
};

// Every sale whole or absent.
CrashCheck crashCheck(const QString &path)
{
    AppDatabase database(path);
    CrashCheck check = await(database.run([](SqliteConnection &c) {
        CrashCheck found;
        found.sales = std::get<std::int64_t>(c.queryValue(u"SELECT COUNT(*) FROM orders"_s));
        // Lines and outbox rows counted once per sale: a count per order row reads every line
        // again (no index holds them by their sale), and the file grows by some hundred sales
        // a trial.
        const std::int64_t broken = std::get<std::int64_t>(c.queryValue(
            u"SELECT COUNT(*) FROM orders o LEFT JOIN (SELECT order_local_id AS id, COUNT(*) "
            "AS n FROM order_items GROUP BY order_local_id) i ON i.id = o.local_id LEFT JOIN "
            "(SELECT entity_local_id AS id, COUNT(*) AS n FROM sync_queue WHERE entity_type = "
            "'order' GROUP BY entity_local_id) q ON q.id = o.local_id WHERE COALESCE(i.n, 0) "
            "!= ? OR COALESCE(q.n, 0) != 1"_s,
            {std::int64_t(kCrashSaleLines)}));
        if (broken > 0)
            found.faults << u"%1 sales without all their lines or their outbox row"_s.arg(broken);
        const std::int64_t orphans = std::get<std::int64_t>(c.queryValue(
            u"SELECT (SELECT COUNT(*) FROM sync_queue q WHERE q.entity_type = 'order' AND NOT "
            "EXISTS (SELECT 1 FROM orders o WHERE o.local_id = q.entity_local_id)) + (SELECT "
            "COUNT(*) FROM order_items i WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE "
            "o.local_id = i.order_local_id))"_s));
        if (orphans > 0)
            found.faults << u"%1 lines or outbox rows without their sale"_s.arg(orphans);
        return found;
    }));
    database.close();
    return check;
}

class OfflineSyncCrashTest : public ::testing::Test {
protected:
    QString databasePath() const { return tempDocuments() + u"/crash.sqlite"_s; }

    std::unique_ptr<QProcess> startChild(const char *role, const QString &retail = {})
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kCrashChildVariable), QString::fromLatin1(role));
        environment.insert(QString::fromLatin1(kCrashDatabaseVariable), databasePath());
        environment.insert(QString::fromLatin1(kCrashRetailVariable), retail);
        startCrashChild(*child, environment,
                        u"OfflineSyncCrashChild."_s + QString::fromLatin1(role));
        return child;
    }
    // Keeps the event loop (and the fake backend) running meanwhile.
    // True when the child was still working when killed.
    static bool killAfter(QProcess &child, int ms)
    {
        waitUntil([&child] { return child.state() == QProcess::NotRunning; },
                  std::chrono::milliseconds(ms));
        if (child.state() == QProcess::NotRunning)
            return false;
        child.kill();
        EXPECT_TRUE(child.waitForFinished(childLimitMs(std::chrono::seconds(10))));
        return true;
    }
};

} // namespace

// The children: run only when a crash trial starts them.
TEST(OfflineSyncCrashChild, TakeSales)
{
    if (qEnvironmentVariableIsEmpty(kCrashChildVariable))
        GTEST_SKIP() << "started by the crash trials only";
    CrashChildApp app;
    announceCrashChildReady();
    for (int number = 0;; ++number) {
        auto service = app.container.read(offlineOrderServiceProvider);
        const OfflineOrderResult result = await(service->createOfflineOrder(crashSale(number)));
        ASSERT_TRUE(result.success()) << result.error().value_or(QString()).toStdString();
    }
}

TEST(OfflineSyncCrashChild, ReplayQueue)
{
    if (qEnvironmentVariableIsEmpty(kCrashChildVariable))
        GTEST_SKIP() << "started by the crash trials only";
    CrashChildApp app;
    announceCrashChildReady();
    replayCrashChildQueue(app.container);
}

TEST_F(OfflineSyncCrashTest, CrashWhileTakingSalesLeavesEachSaleWholeOrAbsent)
{
    std::int64_t sales = 0;
    for (int trial = 0; trial < kCrashTrials; ++trial) {
        auto child = startChild("TakeSales");
        killAfter(*child, QRandomGenerator::global()->bounded(150, 400));
        const CrashCheck check = crashCheck(databasePath());
        EXPECT_TRUE(check.faults.isEmpty())
            << "trial " << trial << ": " << check.faults.join(u"; "_s).toStdString();
        EXPECT_GE(check.sales, sales);
        sales = check.sales;
    }
    EXPECT_GT(sales, 0) << "no child got as far as a sale";
}

TEST_F(OfflineSyncCrashTest, CrashWhileReplayingSendsEachSaleOnce)
{
    FakeBackend retail;
    FakePosSync sync(retail);
    // The server commits at once; its answer is late, so a kill often lands before it.
    sync.answerNext(FakeResponse::json(200, nullptr).withDelay(std::chrono::milliseconds(40)),
                    1'000'000);
    FakeClock clock;
    QStringList made;
    int killed = 0;
    for (int trial = 0; trial < kCrashTrials; ++trial) {
        {
            ProviderContainer seedContainer;
            seedContainer.overrideProvider(databaseProvider, [this](Ref &) {
                return std::make_shared<AppDatabase>(databasePath());
            });
            seedContainer.overrideProvider(clockProvider,
                                           [&clock](Ref &) -> Clock * { return &clock; });
            seedContainer.overrideProvider(secureStorageProvider, [](Ref &) {
                return std::make_shared<SecureStorageService>(
                    std::make_shared<InMemorySecureStore>());
            });
            seedContainer.overrideProvider(networkStateSourceProvider,
                                           [](Ref &) -> std::shared_ptr<NetworkStateSource> {
                                               return std::make_shared<FakeNetworkStateSource>(
                                                   QList<ConnectionKind>{ConnectionKind::none});
                                           });
            seedContainer.overrideProvider(
                connectivityProbeProvider, [](Ref &) -> ConnectivityService::Probe {
                    return []() -> QCoro::Task<bool> { co_return false; };
                });
            auto service = seedContainer.read(offlineOrderServiceProvider);
            for (int i = 0; i < 3; ++i) {
                const OfflineOrderResult result =
                    await(service->createOfflineOrder(crashSale(trial * 3 + i)));
                ASSERT_TRUE(result.success());
                made << *result.localId();
            }
            seedContainer.read(databaseProvider)->close();
        }
        auto child = startChild("ReplayQueue", retail.baseUrl().toString());
        if (killAfter(*child, QRandomGenerator::global()->bounded(0, 150)))
            ++killed;
        const CrashCheck check = crashCheck(databasePath());
        EXPECT_TRUE(check.faults.isEmpty())
            << "trial " << trial << ": " << check.faults.join(u"; "_s).toStdString();
    }

    EXPECT_GT(killed, 0) << "every replay ended before its kill";
    // A last replay that is left to finish.
    auto last = startChild("ReplayQueue", retail.baseUrl().toString());
    ASSERT_TRUE(waitUntil([&] { return last->state() == QProcess::NotRunning; },
                          childLimit(std::chrono::seconds(30))));
    EXPECT_EQ(last->exitCode(), 0);

    QStringList created = sync.createdOfflineIds();
    created.sort();
    made.sort();
    EXPECT_EQ(created, made);
    AppDatabase database(databasePath());
    for (const QString &localId : made) {
        const auto queued = await(database.syncQueueDao().getByEntityLocalId(localId));
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].status(), sync_queue::statusCompleted) << localId.toStdString();
        EXPECT_EQ(json::parse(queued[0].payload())["server_order_id"],
                  QString::number(*sync.serverIdOf(localId)).toStdString());
    }
    database.close();
}

} // namespace kelvra::test
