// Cart tabs over a real SQLite file and a fake clock: opening, switching and closing carts,
// the stored tab set across restarts with its repairs, and the tab set and the cart written
// together or not at all.

#include "features/cart/state/open_carts_provider.h"

#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/database/sqlite_connection.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_multi_window_service.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

VariantModel openCartsVariant(const char *id, double price)
{
    return VariantModel({.id = id,
                         .productId = QStringLiteral("p-") + id,
                         .title = "Default Title",
                         .priceCents = toCents(price),
                         .inventoryPolicy = QStringLiteral("continue")});
}

class OpenCartsNotifierTest : public ::testing::Test {
protected:
    OpenCartsNotifierTest() { start(); }

    // A fresh container over the same database file, as after a restart.
    void start()
    {
        container.reset();
        container = std::make_unique<ProviderContainer>();
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container->overrideProvider(databaseProvider, [path, this](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            database->setClock(clock);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        container->overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        auth = overrideAuth(*container);
        // No tax rules: the checkout total is the discounted subtotal, while the cart's
        // flat-rate total adds 10 %.
        container->overrideProvider(taxRepositoryProvider, [this](Ref &) {
            return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                                   clock);
        });
        container->overrideProvider(taxConfigurationProvider,
                                    [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return {}; });
        container->overrideProvider(taxSettingsProvider,
                                    [](Ref &) -> QCoro::Task<TaxSettings> { co_return {}; });
        container->overrideProvider(discountPreviewProvider,
                                    [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                                        co_return std::nullopt;
                                    });
        display = std::make_shared<FakeMultiWindowService>();
        container->overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
    }

    std::shared_ptr<CartNotifier> cart()
    {
        auto holder = container->notifier(cartProvider);
        await(holder->hydrated());
        return holder;
    }
    std::shared_ptr<OpenCartsNotifier> tabs()
    {
        auto holder = container->notifier(openCartsProvider);
        await(holder->initialize());
        return holder;
    }
    const OpenCartsState &state() { return container->notifier(openCartsProvider)->state(); }
    QStringList cartTitles()
    {
        QStringList titles;
        for (const CartItem &item : cart()->state().items())
            titles << item.title();
        return titles;
    }
    AppDatabase &database() { return *container->read(databaseProvider); }
    std::optional<QString> row(const QString &key) { return await(database().cacheDao().get(key)); }
    void putRow(const QString &key, const Json &value)
    {
        await(database().cacheDao().set(key, QString::fromUtf8(json::dump(value))));
    }
    void sellOne(const char *id, double price, const char *title)
    {
        cart()->addVariant(openCartsVariant(id, price), title);
        await(cart()->flushPersist());
    }
    static Json slotJson(const char *id, int number, const char *createdAt)
    {
        return Json{{"id", id},
                    {"slotNumber", number},
                    {"snapshot", cartStateToMap(CartState())},
                    {"createdAt", createdAt},
                    {"updatedAt", createdAt}};
    }

    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<FakeMultiWindowService> display;
};

TEST_F(OpenCartsNotifierTest, NewCartsNumberTheirIdsAndStopAtTwenty)
{
    const auto holder = tabs();
    EXPECT_TRUE(state().initialized());
    EXPECT_EQ(state().slotOrder(), QStringList{"cart_1"});

    clock.setExtraMicros(123);
    const qint64 micros = clock.now().toMSecsSinceEpoch() * 1000 + 123;
    EXPECT_TRUE(await(holder->newCart()));
    EXPECT_EQ(state().activeId(), QStringLiteral("cart_2_%1").arg(micros));
    for (int opened = 2; opened < 20; ++opened) {
        clock.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(await(holder->newCart()));
    }
    EXPECT_TRUE(state().activeId().startsWith("cart_20_"));
    EXPECT_TRUE(state().slotOrder().at(2).startsWith("cart_3_"));
    EXPECT_EQ(state().totalCount(), 20);
    EXPECT_FALSE(state().canAddMore());

    const OpenCartsState before = state();
    const std::optional<QString> storedBefore = row(cache_keys::openCarts);
    EXPECT_FALSE(await(holder->newCart()));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(row(cache_keys::openCarts), storedBefore);
}

TEST_F(OpenCartsNotifierTest, SwitchingAwayAndBackGivesEachCartBackWhole)
{
    const auto holder = tabs();
    sellOne("tea", 10.0, "Tea");
    cart()->setCustomer(CustomerModel::fromJson(Json{{"id", "c1"}, {"first_name", "Ann"}}));
    ASSERT_TRUE(await(holder->newCart()));
    EXPECT_TRUE(cartTitles().isEmpty());
    sellOne("milk", 4.0, "Milk");
    const QString b = state().activeId();

    await(holder->switchTo("cart_1"));
    EXPECT_EQ(cartTitles(), QStringList{"Tea"});
    EXPECT_EQ(container->read(cartProvider).customer()->id(), "c1");
    EXPECT_EQ(state().slotOrder(), (QStringList{"cart_1", b})) << "tabs keep their places";
    ASSERT_EQ(state().inactiveSlots().size(), 1);
    const OpenCartSlot &left = state().inactiveSlots().first();
    EXPECT_EQ(left.id(), b);
    EXPECT_EQ(left.capturedItemCount(), 1);

    await(holder->switchTo(b));
    EXPECT_EQ(cartTitles(), QStringList{"Milk"});
    const OpenCartSlot &first = state().inactiveSlots().first();
    EXPECT_EQ(first.capturedCustomerName(), QStringLiteral("Ann"));
    // The checkout total (no tax rules here), not the flat-rate 11.00.
    EXPECT_DOUBLE_EQ(first.capturedTotal(), 10.0);

    const OpenCartsState before = state();
    await(holder->switchTo(b));
    await(holder->switchTo("cart_404"));
    EXPECT_EQ(state(), before);
}

// A cart whose sale may already be recorded keeps its request id while it waits in a tab.
TEST_F(OpenCartsNotifierTest, ACartParkedInATabKeepsItsSaleAttempt)
{
    const auto holder = tabs();
    sellOne("tea", 10.0, "Tea");
    const CartSaleAttempt attempt{"7c0d2e1f-1111-4222-8333-944445555666", "sale-print"};
    await(cart()->keepSaleAttempt(attempt));
    ASSERT_TRUE(await(holder->newCart()));
    EXPECT_FALSE(cart()->saleAttempt()) << "the new cart is another sale";
    sellOne("milk", 4.0, "Milk");
    const QString b = state().activeId();

    await(holder->switchTo("cart_1"));
    EXPECT_EQ(cart()->saleAttempt(), attempt);
    await(holder->closeCart(b));
    await(holder->newCart());
    await(holder->closeCart(state().activeId()));
    EXPECT_EQ(cartTitles(), QStringList{"Tea"});
    EXPECT_EQ(cart()->saleAttempt(), attempt);
}

TEST_F(OpenCartsNotifierTest, ARestartBringsBackTheTabsAndTheActiveCart)
{
    const auto holder = tabs();
    sellOne("tea", 10.0, "Tea");
    ASSERT_TRUE(await(holder->newCart()));
    sellOne("milk", 4.0, "Milk");
    const OpenCartsState before = state();

    start();
    const auto restored = tabs();
    EXPECT_EQ(restored->state().activeId(), before.activeId());
    EXPECT_EQ(restored->state().inactiveSlots(), before.inactiveSlots());
    EXPECT_EQ(restored->state().slotOrder(), before.slotOrder());
    EXPECT_EQ(restored->state().nextSlotNumber(), 3);
    EXPECT_EQ(cartTitles(), QStringList{"Milk"});
    await(restored->switchTo("cart_1"));
    EXPECT_EQ(cartTitles(), QStringList{"Tea"});
}

TEST_F(OpenCartsNotifierTest, DiscardingTheStoresEntriesStartsAgainFromOneCart)
{
    const auto holder = tabs();
    ASSERT_TRUE(await(holder->newCart()));
    await(database().cacheDao().remove(cache_keys::openCarts));
    container->invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_NE(container->notifier(openCartsProvider), holder);
    tabs();
    EXPECT_EQ(state().slotOrder(), QStringList{"cart_1"});
    EXPECT_EQ(state().nextSlotNumber(), 2);
}

TEST_F(OpenCartsNotifierTest, ClosingActivatesTheTabBeforeAndTheOnlyTabIsEmptied)
{
    const auto holder = tabs();
    sellOne("a", 1.0, "A");
    ASSERT_TRUE(await(holder->newCart()));
    sellOne("b", 2.0, "B");
    const QString b = state().activeId();
    ASSERT_TRUE(await(holder->newCart()));
    sellOne("c", 3.0, "C");
    const QString c = state().activeId();
    await(holder->switchTo(b));

    await(holder->closeCart(b));
    EXPECT_EQ(state().activeId(), "cart_1");
    EXPECT_EQ(cartTitles(), QStringList{"A"});
    EXPECT_EQ(state().slotOrder(), (QStringList{"cart_1", c}));

    await(holder->closeCart("cart_1"));
    EXPECT_EQ(state().activeId(), c) << "the first tab closed: the next one takes over";
    EXPECT_EQ(cartTitles(), QStringList{"C"});

    await(holder->closeCart(c));
    EXPECT_EQ(state().activeId(), c);
    EXPECT_TRUE(cartTitles().isEmpty());
    EXPECT_EQ(state().slotOrder(), QStringList{c});
}

TEST_F(OpenCartsNotifierTest, ClosingAnInactiveTabLeavesTheActiveCartAlone)
{
    const auto holder = tabs();
    sellOne("a", 1.0, "A");
    ASSERT_TRUE(await(holder->newCart()));
    sellOne("b", 2.0, "B");
    await(holder->closeCart("cart_1"));
    EXPECT_EQ(cartTitles(), QStringList{"B"});
    EXPECT_TRUE(state().inactiveSlots().isEmpty());
    EXPECT_EQ(state().slotOrder(), QStringList{state().activeId()});
}

TEST_F(OpenCartsNotifierTest, StoredTabSetsAreRepairedOrDropped)
{
    const Json ten = slotJson("cart_2_1", 2, "2026-12-15T10:00:00.000Z");
    const Json nine = slotJson("cart_5_1", 5, "2026-12-15T09:00:00.000Z");
    struct Case {
        const char *name;
        Json stored;
        QStringList order;
        std::int64_t next;
    };
    const std::vector<Case> cases = {
        {"no order: oldest slot first, active last",
         Json{{"activeId", "cart_1"}, {"inactiveSlots", Json::array({ten, nine})}},
         {"cart_5_1", "cart_2_1", "cart_1"},
         6},
        {"unknown ids dropped, missing ones appended",
         Json{{"activeId", "cart_1"},
              {"inactiveSlots", Json::array({ten, nine})},
              {"slotOrder", Json::array({"cart_9", "cart_2_1"})},
              {"nextSlotNumber", 7}},
         {"cart_2_1", "cart_1", "cart_5_1"},
         7},
        {"a slot with a bad time: one empty tab",
         Json{{"activeId", "cart_2_1"},
              {"inactiveSlots", Json::array({slotJson("cart_5_1", 5, "yesterday")})}},
         {"cart_1"},
         2},
        {"a slot order that is not texts: one empty tab",
         Json{{"slotOrder", Json::array({1, 2})}},
         {"cart_1"},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        putRow(cache_keys::openCarts, c.stored);
        start();
        tabs();
        EXPECT_TRUE(state().initialized());
        EXPECT_EQ(state().slotOrder(), c.order);
        EXPECT_EQ(state().nextSlotNumber(), c.next);
    }

    await(database().cacheDao().set(cache_keys::openCarts, "not json"));
    start();
    tabs();
    EXPECT_EQ(state().slotOrder(), QStringList{"cart_1"});
    EXPECT_EQ(row(cache_keys::openCarts), QStringLiteral("not json")) << "kept until a change";
}

TEST_F(OpenCartsNotifierTest, AFailedTabWriteKeepsBothRowsTabsAndCart)
{
    const auto holder = tabs();
    sellOne("tea", 10.0, "Tea");
    ASSERT_TRUE(await(holder->newCart()));
    sellOne("milk", 4.0, "Milk");
    const std::optional<QString> tabsRow = row(cache_keys::openCarts);
    const std::optional<QString> cartRow = row(cache_keys::persistedCart);
    const OpenCartsState before = state();

    await(database().run([](SqliteConnection &connection) {
        for (const char *when : {"INSERT", "UPDATE"}) {
            connection.execute(QStringLiteral("CREATE TRIGGER refuse_tabs_%1 BEFORE %1 ON "
                                              "cache_entries WHEN NEW.key = 'open_carts_v1' "
                                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                   .arg(QLatin1String(when)));
        }
    }));
    EXPECT_ANY_THROW(await(holder->newCart()));
    EXPECT_EQ(row(cache_keys::openCarts), tabsRow);
    EXPECT_EQ(row(cache_keys::persistedCart), cartRow);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(cartTitles(), QStringList{"Milk"});
}

TEST_F(OpenCartsNotifierTest, AnUnreadableSnapshotFailsTheSwitchAndChangesNothing)
{
    Json broken = slotJson("cart_2_1", 2, "2026-12-15T08:00:00.000Z");
    broken["snapshot"] = Json{{"items", "not a list"}};
    putRow(cache_keys::openCarts,
           Json{{"activeId", "cart_1"}, {"inactiveSlots", Json::array({broken})}});
    start();
    const auto holder = tabs();
    sellOne("tea", 10.0, "Tea");
    const std::optional<QString> tabsRow = row(cache_keys::openCarts);
    const OpenCartsState before = state();

    EXPECT_ANY_THROW(await(holder->switchTo("cart_2_1")));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(cartTitles(), QStringList{"Tea"});
    EXPECT_EQ(row(cache_keys::openCarts), tabsRow);
}

} // namespace
