// Crash trials of the offline cash sale: a child process takes the cash of one dine-in sale
// through the till's road (record, then the drawer kick of a loopback printer that opens on
// print) and is killed with SIGKILL at a random moment. The database the parent reopens holds
// each sale whole (record pending, order completed, table dirty) or not at all (the draft as
// it was), the printer saw a kick only for a recorded sale, and completing it again takes the
// cash of an absent sale once and refuses a recorded one.

#include "features/restaurant/offline/state/restaurant_offline_cashout.h"

#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "foundation/utils/clock_provider.h"
#include "storage/secure_storage_provider.h"
#include "support/child_limits.h"
#include "support/crash_child.h"
#include "support/in_memory_secure_store.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const char *const kOfflineCrashDatabaseVariable = "KELVRA_RESTAURANT_CRASH_DATABASE";
const char *const kOfflineCrashOrderVariable = "KELVRA_RESTAURANT_CRASH_ORDER";
const char *const kOfflineCrashClockVariable = "KELVRA_RESTAURANT_CRASH_CLOCK";
constexpr int kOfflineCrashTrials = 20;
// Past the whole road in a Debug build on a busy machine: some kills land before the commit,
// some between it and the kick, some after everything.
constexpr int kOfflineCrashLongestDelayMs = 80;

class RestaurantOfflineCrashTest : public RestaurantOfflineTillFixture {
protected:
    // The 27.70 context with one table per trial.
    Json trialContext() const
    {
        Json context = inclusiveContext();
        Json tables = Json::array();
        for (int trial = 1; trial <= kOfflineCrashTrials; ++trial)
            tables.push_back(
                Json{{"id", tableOf(trial).toStdString()}, {"offline_available", true}});
        context["tables"] = std::move(tables);
        return context;
    }
    static QString tableOf(int trial) { return u"t-"_s + QString::number(trial); }

    std::optional<TableModel> table(const QString &id)
    {
        return await(database->restaurantFloorPlanDao().getTable(id));
    }

    std::unique_ptr<QProcess> child;
};

} // namespace

// The child: collects the cash of the order named by the parent, then waits to be killed.
TEST(RestaurantOfflineCrashChild, Collect)
{
    if (qEnvironmentVariableIsEmpty(kOfflineCrashDatabaseVariable))
        GTEST_SKIP() << "started by the crash trials only";
    FakeClock clock(QDateTime::fromMSecsSinceEpoch(
        qEnvironmentVariable(kOfflineCrashClockVariable).toLongLong(), Qt::UTC));
    auto database =
        std::make_shared<AppDatabase>(qEnvironmentVariable(kOfflineCrashDatabaseVariable));
    database->setClock(clock);
    ProviderContainer container;
    overrideAuth(container, restaurantTillSession());
    container.overrideProvider(clockProvider, [&clock](Ref &) -> Clock * { return &clock; });
    container.overrideProvider(databaseProvider, [database](Ref &) { return database; });
    container.overrideProvider(secureStorageProvider, [](Ref &) {
        return std::make_shared<SecureStorageService>(std::make_shared<InMemorySecureStore>());
    });
    RestaurantOfflineSalesSetup setup;
    setup.database = database;
    setup.restaurantId = QString::fromLatin1(demo::kBistroId);
    setup.staffScope = u"1001_"_s + demo::bistroStaffId(601);
    setup.scopeCheck = [] { return true; };
    setup.revisionBump = [] {};
    setup.tokenSource = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    setup.terminalSource = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    setup.preparationRecovery = []() -> QCoro::Task<> { co_return; };
    auto engine = std::make_shared<RestaurantOfflineSales>(std::move(setup), clock);
    container.overrideProvider(restaurantOfflineSalesProvider, [engine](Ref &) { return engine; });

    const std::optional<RestaurantOrderModel> order = await(
        database->restaurantOrderDao().getOrder(qEnvironmentVariable(kOfflineCrashOrderVariable)));
    ASSERT_TRUE(order.has_value());
    announceCrashChildReady();
    await(collectOfflineCash(container, *order, Money::fromCents(2770), Money::fromCents(3000),
                             Money::fromCents(230)));
    // Everything done: the kill still comes.
    waitUntil([] { return false; }, childLimit(std::chrono::seconds(30)));
}

TEST_F(RestaurantOfflineCrashTest, AKillAtAnyMomentLeavesEachRestaurantSaleWholeOrAbsent)
{
    storeLoopbackPrinter(true);
    prepareWith(trialContext());
    int recordedByTheChild = 0;
    int openedByTheChild = 0;
    for (int trial = 1; trial <= kOfflineCrashTrials; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        await(database->restaurantFloorPlanDao().saveTable(localTable(tableOf(trial))));
        const RestaurantOrderModel order = newOrder(RestaurantOrderType::dineIn, tableOf(trial), 2);
        const RestaurantOrderModel draft = sent(openAndSeed(
            order, Json::array({seedLine("std-a", 1), seedLine("std-b", 1), seedLine("beer", 1)})));
        await(database->restaurantOrderDao().saveOrder(draft));
        const int connectionsBefore = printer.connectionCount();

        child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kOfflineCrashDatabaseVariable),
                           folder.filePath(u"restaurant_offline.sqlite"_s));
        environment.insert(QString::fromLatin1(kOfflineCrashOrderVariable), draft.id());
        environment.insert(QString::fromLatin1(kOfflineCrashClockVariable),
                           QString::number(clock.now().toMSecsSinceEpoch()));
        startCrashChild(*child, environment, u"RestaurantOfflineCrashChild.Collect"_s);
        ASSERT_EQ(child->state(), QProcess::Running) << "the child ended before its kill";
        const int delayMs =
            static_cast<int>(QRandomGenerator::global()->bounded(kOfflineCrashLongestDelayMs + 1));
        QElapsedTimer waited;
        waited.start();
        waitUntil([&] { return waited.elapsed() >= delayMs; }, std::chrono::seconds(5));
        child->kill();
        ASSERT_TRUE(child->waitForFinished(childLimitMs(std::chrono::seconds(10))));
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
        // Bytes the child managed to send are in before they are counted.
        waitUntil([] { return false; }, std::chrono::milliseconds(50));

        const auto trialKicks = [&] {
            int counted = 0;
            for (int connection = connectionsBefore; connection < printer.connectionCount();
                 ++connection)
                counted += drawerKicksIn(printer.receivedBytes(connection));
            return counted;
        };
        const int kicks = trialKicks();
        const QString status = statusOf(draft.id());
        const std::optional<RestaurantOrderModel> stored =
            await(database->restaurantOrderDao().getOrder(draft.id()));
        ASSERT_TRUE(stored.has_value());
        if (status == u"pending") {
            ++recordedByTheChild;
            openedByTheChild += kicks;
            EXPECT_EQ(stored->status(), RestaurantOrderStatus::completed);
            EXPECT_EQ(table(tableOf(trial))->status(), TableStatus::dirty);
            EXPECT_LE(kicks, 1);
            EXPECT_EQ(stateError(collectOfflineCash(container, *stored, Money::fromCents(2770),
                                                    Money::fromCents(3000), Money::fromCents(230))),
                      u"Cash is already recorded or this is not a local order."_s);
        } else {
            ASSERT_EQ(status, u"draft"_s);
            EXPECT_EQ(stored->status(), RestaurantOrderStatus::pending);
            EXPECT_EQ(table(tableOf(trial))->status(), TableStatus::available);
            EXPECT_EQ(kicks, 0) << "a kick for cash that was never recorded";
            EXPECT_EQ(drawerJournal(draft.id()), std::nullopt);
            EXPECT_EQ(await(collectOfflineCash(container, *stored, Money::fromCents(2770),
                                               Money::fromCents(3000), Money::fromCents(230)))
                          .status(),
                      RestaurantOrderStatus::completed);
            EXPECT_EQ(statusOf(draft.id()), u"pending"_s);
            ASSERT_TRUE(waitUntil([&] { return trialKicks() == 1; }));
            EXPECT_EQ(drawerJournal(draft.id()), u"submitted"_s);
        }
        // Whatever happened, the drawer opened at most once for this sale.
        EXPECT_LE(trialKicks(), 1);
        // The parent keeps its printer connection open: a new one for each trial's count.
        await(container.notifier(thermalPrinterProvider)->disconnect());
    }
    std::cout << "[ crash    ] " << recordedByTheChild << " of " << kOfflineCrashTrials
              << " sales recorded before the kill, " << openedByTheChild
              << " of them with the drawer opened\n";
}

} // namespace kelvra::test
