// Crash trials of the checkout: a child process completes a sale and is killed with SIGKILL
// between the sale's commit and the cart's clear, then restarts on the same file and completes
// whatever cart comes back. Online the kill comes from the loopback server once it has stored
// the order; offline the child kills itself as soon as the sale's rows are committed. Either
// way the server ends up holding the sale exactly once (offline: after the replay).

#include "features/register/state/sale_submission.h"

#include "features/register/state/sale_checkout_fixture.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/utils/format/formatting.h"
#include "services/multi_window/multi_window_service.h"
#include "support/child_limits.h"
#include "support/crash_child.h"
#include "support/fake_multi_window_service.h"
#include "support/sync_engine_fixture.h"
#include "support/temp_home.h"

#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const char *const kSaleCrashRoleVariable = "KELVRA_SALE_CRASH_ROLE";
const char *const kSaleCrashRoadVariable = "KELVRA_SALE_CRASH_ROAD";
const char *const kSaleCrashDatabaseVariable = "KELVRA_SALE_CRASH_DATABASE";
const char *const kSaleCrashRetailVariable = "KELVRA_SALE_CRASH_RETAIL";
const QString kSaleCrashOrders = u"/api/v1/orders"_s;
constexpr qint64 kSaleCrashTotalCents = 3000;

// The application's parts in a child: the database file and the retail server named by the
// parent, a signed-in register of store "11", a network that is up, a checkout total fixed
// to the one line the child sells.
class SaleCrashChildApp {
public:
    SaleCrashChildApp()
    {
        overrideCrashChildApp(container, qEnvironmentVariable(kSaleCrashDatabaseVariable),
                              qEnvironmentVariable(kSaleCrashRetailVariable));
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
        container.overrideProvider(taxSummaryProvider, [](Ref &) {
            return TaxSummary{.subtotalCents = kSaleCrashTotalCents,
                              .totalCents = kSaleCrashTotalCents};
        });
        container.overrideProvider(effectiveDiscountSummaryProvider,
                                   [](Ref &) { return EffectiveDiscountSummary{}; });
    }

    std::shared_ptr<FakeMultiWindowService> display = std::make_shared<FakeMultiWindowService>();
    ProviderContainer container;
};

struct SaleCrashRoad {
    const char *name;
    bool offline;
};

void PrintTo(const SaleCrashRoad &road, std::ostream *out)
{
    *out << road.name;
}

class SaleCrashTest : public ::testing::TestWithParam<SaleCrashRoad> {
protected:
    QString databasePath() const { return tempDocuments() + u"/sale_crash.sqlite"_s; }

    // Starts the child test `name` as `role` and waits for its ready line; `child` is set
    // before anything is awaited, so the server can kill it.
    void startChild(const char *name, const char *role, const QString &retail)
    {
        child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSaleCrashRoleVariable), QString::fromLatin1(role));
        environment.insert(QString::fromLatin1(kSaleCrashRoadVariable),
                           GetParam().offline ? u"offline"_s : u"online"_s);
        environment.insert(QString::fromLatin1(kSaleCrashDatabaseVariable), databasePath());
        environment.insert(QString::fromLatin1(kSaleCrashRetailVariable), retail);
        startCrashChild(*child, environment, u"SaleCrashChild."_s + QString::fromLatin1(name));
    }
    // Keeps the event loop (and the server) running until the child has ended.
    void waitForChild()
    {
        ASSERT_TRUE(waitUntil([this] { return child->state() == QProcess::NotRunning; },
                              childLimit(std::chrono::seconds(60))));
    }
    CartState savedCart()
    {
        AppDatabase database(databasePath());
        const std::optional<QString> text =
            await(database.cacheDao().get(cache_keys::persistedCart));
        database.close();
        return text ? cartStateFromMap(json::parse(*text)) : CartState();
    }
    std::int64_t localSales()
    {
        AppDatabase database(databasePath());
        const std::int64_t count = await(database.run([](SqliteConnection &c) {
            return std::get<std::int64_t>(c.queryValue(u"SELECT COUNT(*) FROM orders"_s));
        }));
        database.close();
        return count;
    }

    std::unique_ptr<QProcess> child;
};

} // namespace

// The child: the first run builds the cart and saves it, then completes it (and is killed on
// the way); a restart completes whatever cart came back. The replay sends the queue.
TEST(SaleCrashChild, Complete)
{
    if (qEnvironmentVariableIsEmpty(kSaleCrashRoleVariable))
        GTEST_SKIP() << "started by the crash trials only";
    const bool offline = qEnvironmentVariable(kSaleCrashRoadVariable) == u"offline"_s;
    const bool first = qEnvironmentVariable(kSaleCrashRoleVariable) == u"CompleteFirst"_s;
    SaleCrashChildApp app;
    ProviderContainer &container = app.container;
    const std::shared_ptr<CartNotifier> cart = container.notifier(cartProvider);
    await(cart->hydrated());
    if (first) {
        cart->addItemDirectly(CartItem({.id = "l1",
                                        .variantId = "v1",
                                        .productId = "12",
                                        .title = "Tea",
                                        .priceCents = kSaleCrashTotalCents,
                                        .quantity = 1}));
        await(cart->flushPersist());
    }
    if (offline) {
        container.notifier(forcedOfflineModeProvider)->set(true);
        container.read(connectivityServiceProvider)->setForcedOffline(true);
    }
    // Offline, the kill point: on the database worker, right after the commit that holds the
    // sale's rows and before any later write of the sale runs.
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    std::optional<WatchSubscription> killAfterCommit;
    if (first && offline)
        killAfterCommit.emplace(database->watch<std::int64_t>(
            {database->orders().sqlName()},
            [](SqliteConnection &c) {
                const std::int64_t sales =
                    std::get<std::int64_t>(c.queryValue(u"SELECT COUNT(*) FROM orders"_s));
                if (sales > 0)
                    std::raise(SIGKILL);
                return sales;
            },
            [](const std::int64_t &) {}));
    // The watch's first run has ended once a later statement has: the sale's commit starts
    // a new run at once.
    await(database->run([](SqliteConnection &) {}));
    announceCrashChildReady();
    if (cart->state().isEmpty())
        return;

    CheckoutModel model(app.display);
    const std::vector<Subscription> bindings = bindCheckoutModel(container, model);
    const auto ui = std::make_shared<CountedSaleUi>();
    {
        SaleSubmission submission(container, model, ui);
        model.selectMethod(SplitPaymentMethod::card);
        model.setAmountText(formatAmountCents(kSaleCrashTotalCents));
        ASSERT_TRUE(model.canCompleteSimple());
        await(submission.processSimplePayment());
        EXPECT_EQ(ui->outcomes, 1) << model.errorMessage().value_or(QString()).toStdString();
        EXPECT_TRUE(waitUntil([&] { return submission.tasks().isIdle(); }));
    }
    await(cart->flushPersist());
}

TEST(SaleCrashChild, Replay)
{
    if (qEnvironmentVariableIsEmpty(kSaleCrashRoleVariable))
        GTEST_SKIP() << "started by the crash trials only";
    SaleCrashChildApp app;
    announceCrashChildReady();
    replayCrashChildQueue(app.container);
}

TEST_P(SaleCrashTest, AKillBetweenTheSalesCommitAndTheCartsClearNeverRecordsItTwice)
{
    FakeBackend retail;
    FakePosSync sync(retail);
    // Orders stored by key: a repeated key answers the first order and stores nothing.
    QHash<QByteArray, Json> orders;
    bool killedByServer = false;
    retail.on("POST", kSaleCrashOrders, [&](const RecordedRequest &request, const RouteParams &) {
        const QByteArray key = request.header("Idempotency-Key");
        if (!orders.contains(key)) {
            const int number = 1003 + static_cast<int>(orders.size());
            orders.insert(key, {{"id", "5d1f0c2e-7a3b-4c9d-8e1f-00000000" + std::to_string(number)},
                                {"order_number", number},
                                {"order_name", "#" + std::to_string(number)},
                                {"financial_status", "paid"},
                                {"line_items", Json::array()}});
            // The first order is stored: the till dies before it hears so.
            if (orders.size() == 1 && child && child->state() != QProcess::NotRunning) {
                child->kill();
                child->waitForFinished(childLimitMs(std::chrono::seconds(10)));
                killedByServer = true;
            }
        }
        return FakeResponse::json(201, {{"data", orders.value(key)}});
    });
    const QString origin = retail.baseUrl().toString();

    startChild("Complete", "CompleteFirst", origin);
    waitForChild();
    ASSERT_EQ(child->exitStatus(), QProcess::CrashExit) << "the first run reached no kill point";
    if (GetParam().offline) {
        EXPECT_FALSE(killedByServer);
        EXPECT_EQ(localSales(), 1);
    } else {
        EXPECT_TRUE(killedByServer);
        EXPECT_EQ(orders.size(), 1);
    }

    startChild("Complete", "CompleteAgain", origin);
    waitForChild();
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_TRUE(savedCart().isEmpty()) << "the cart of the recorded sale is gone";

    if (GetParam().offline) {
        EXPECT_EQ(localSales(), 1);
        EXPECT_TRUE(orders.isEmpty());
        startChild("Replay", "Replay", origin);
        waitForChild();
        EXPECT_EQ(child->exitCode(), 0);
        EXPECT_EQ(sync.createdOfflineIds().size(), 1)
            << sync.createdOfflineIds().join(u", "_s).toStdString();
    } else {
        EXPECT_EQ(localSales(), 0);
        EXPECT_EQ(orders.size(), 1) << "one order on the server";
        EXPECT_EQ(retail.count("POST", kSaleCrashOrders), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SaleCrashTest,
                         ::testing::Values(SaleCrashRoad{"Offline", true},
                                           SaleCrashRoad{"Online", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace kelvra::test
