// Held orders on a loopback backend, a real SQLite file and a fake clock: holding online and
// on the device, the outcomes that must not save a second copy, the merged list, deletion,
// the held lines read back, and recalling one into the cart.

#include "data/repositories/held_orders_repository.h"

#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/held_order_recall.h"
#include "session/entries/customer_repository_provider.h"
#include "session/entries/held_orders_repository_provider.h"

#include "data/api/endpoints/customers_api.h"
#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/local/database/sqlite_connection.h"
#include "data/repositories/customer_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "support/closed_port.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/fake_multi_window_service.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kHeldOrdersPath = QStringLiteral("/api/v1/pos/held-orders");

CartItem heldTestLine(const char *id, const char *variant, double price, std::int64_t quantity)
{
    CartItem::Fields f;
    f.id = id;
    f.variantId = variant;
    f.productId = QStringLiteral("p") + variant;
    f.title = QStringLiteral("Line ") + variant;
    f.priceCents = toCents(price);
    f.quantity = quantity;
    return CartItem(std::move(f));
}

// 0.35 kg at 10 a kg, as the weight entry makes it.
CartItem heldTestWeighedLine()
{
    CartItem::Fields f;
    f.id = "w1";
    f.variantId = "apples";
    f.productId = "papples";
    f.title = "Apples";
    f.priceCents = 350;
    f.quantity = 1;
    f.soldByWeight = true;
    f.soldByUnit = true;
    f.weight = 0.35;
    f.enteredQuantity = 0.35;
    f.weightUnit = "kg";
    f.enteredUnitCode = "kg";
    f.priceUnitCode = "kg";
    f.unitPriceCents = 1000;
    return CartItem(std::move(f));
}

class HeldOrdersRepositoryTest : public RetailClientFixture {
protected:
    HeldOrdersRepositoryTest()
    {
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 5), Qt::LocalTime));
        repository = makeRepository(posApi);
    }

    std::shared_ptr<HeldOrdersRepository> makeRepository(std::shared_ptr<PosApi> api)
    {
        return std::make_shared<HeldOrdersRepository>(
            std::move(api), database, [this] { return online; }, clock);
    }

    QCoro::Task<HeldOrderData> hold(std::optional<QString> name = std::nullopt, QString key = {},
                                    std::optional<QString> code = std::nullopt)
    {
        return holdWith(repository, std::move(name), std::move(key), std::move(code));
    }
    QCoro::Task<HeldOrderData> holdWith(std::shared_ptr<HeldOrdersRepository> repo,
                                        std::optional<QString> name, QString key,
                                        std::optional<QString> code)
    {
        return repo->holdOrder({heldTestLine("l1", "7", 2.5, 2), heldTestWeighedLine()},
                               QStringLiteral("c9"), std::move(code), std::move(name),
                               QStringLiteral("by the window"), 1.0, 8.5, 0.75, 8.25,
                               std::move(key));
    }
    Json localList()
    {
        const std::optional<QString> text = cached(cache_keys::heldOrders);
        return text ? json::parse(*text) : Json::array();
    }
    static Json serverOrder(int id) { return Json{{"id", id}, {"name", "Server"}}; }

    bool online = true;
    std::shared_ptr<HeldOrdersRepository> repository;
};

TEST_F(HeldOrdersRepositoryTest, OfflineHoldsStayOnTheDeviceNamedByTheTime)
{
    online = false;
    const HeldOrderData held = await(hold());
    EXPECT_TRUE(QRegularExpression("^local_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                   "[0-9a-f]{12}$")
                    .match(held.id())
                    .hasMatch())
        << held.id().toStdString();
    EXPECT_EQ(held.name(), QStringLiteral("Held Order 9:05"));
    EXPECT_EQ(held.customerId(), QStringLiteral("c9"));
    EXPECT_TRUE(backend.requests().isEmpty());

    clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(14, 7), Qt::LocalTime));
    const HeldOrderData later = await(hold());
    EXPECT_EQ(later.name(), QStringLiteral("Held Order 14:07"));

    const Json list = localList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(json::toQString(fieldOf(list[0], "id")), held.id());
    EXPECT_EQ(HeldOrderData::fromLocalJson(list[1]), later);
}

TEST_F(HeldOrdersRepositoryTest, OnlineHoldsPostTheHeldCartWithTheirKey)
{
    backend.onJson("POST", kHeldOrdersPath,
                   Json{{"data", Json{{"id", 42}, {"name", "Table 5"}, {"customer_id", 9}}}}, 201);
    const HeldOrderData held =
        await(hold(QStringLiteral("Table 5"), QStringLiteral("key-1"), QStringLiteral("SAVE5")));
    EXPECT_EQ(held.id(), "42");
    EXPECT_EQ(held.customerId(), "9");
    EXPECT_EQ(localList(), Json::array());

    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.header("idempotency-key"), "key-1");
    const Json body = sent.json();
    QStringList keys;
    for (const auto &[key, value] : body.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"cart", "customer_id", "note", "name"}));
    QStringList cartKeys;
    for (const auto &[key, value] : fieldOf(body, "cart").items())
        cartKeys << QString::fromStdString(key);
    EXPECT_EQ(cartKeys, (QStringList{"line_items", "items", "discount", "discount_code", "subtotal",
                                     "tax", "total"}));
    EXPECT_EQ(fieldOf(fieldOf(body, "cart"), "items")[0].begin().key(), "id");
    EXPECT_FALSE(fieldOf(fieldOf(body, "cart"), "line_items")[0].contains("title"));
    EXPECT_EQ(fieldOf(fieldOf(fieldOf(body, "cart"), "items")[0], "title"), "Line 7");
    EXPECT_EQ(fieldOf(fieldOf(body, "cart"), "total"), 8.25);

    await(hold());
    const Json plain = backend.lastRequest().json()["cart"];
    EXPECT_FALSE(plain.contains("discount_code"));
    EXPECT_EQ(fieldOf(plain, "discount"), 1.0);
    EXPECT_FALSE(backend.lastRequest().header("idempotency-key").isEmpty());
}

TEST_F(HeldOrdersRepositoryTest, AnOutcomeThatMayHaveHeldTheCartFailsAndSavesNothing)
{
    struct Case {
        const char *name;
        FakeResponse answer;
    };
    const std::vector<Case> cases = {
        {"server error", FakeResponse::json(500, Json{{"message", "Boom"}})},
        {"request time-out", FakeResponse::json(408, Json::object())},
        {"a success without a held order", FakeResponse::json(200, Json{{"message", "Queued"}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("POST", kHeldOrdersPath, c.answer);
        EXPECT_ANY_THROW(await(hold()));
        EXPECT_EQ(localList(), Json::array());
    }
    backend.on("POST", kHeldOrdersPath, FakeResponse::json(200, Json{{"message", "Queued"}}));
    EXPECT_EQ(userMessage(failureOf(hold())), "Queued");
}

TEST_F(HeldOrdersRepositoryTest, ATimedOutHoldIsRetriedWithTheSameKey)
{
    backend.on("POST", kHeldOrdersPath,
               FakeResponse::json(201, Json{{"data", serverOrder(42)}}).withDelay(120s));
    auto first = hold(std::nullopt, QStringLiteral("dialog-key"));
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", kHeldOrdersPath) == 1; }));
    clock.advance(60s);
    EXPECT_ANY_THROW(await(std::move(first)));
    EXPECT_EQ(localList(), Json::array());

    backend.onJson("POST", kHeldOrdersPath, Json{{"data", serverOrder(42)}}, 201);
    EXPECT_EQ(await(hold(std::nullopt, QStringLiteral("dialog-key"))).id(), "42");
    const QList<RecordedRequest> posts = backend.requests("POST", kHeldOrdersPath);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].header("idempotency-key"), "dialog-key");
    EXPECT_EQ(posts[1].header("idempotency-key"), "dialog-key");
}

TEST_F(HeldOrdersRepositoryTest, ARefusedConnectionOrARefusedHoldIsKeptOnTheDevice)
{
    const ClosedPort closed;
    auto connection = std::make_shared<HttpConnection>(closed.url(), clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    const auto unreachable =
        makeRepository(std::make_shared<PosApi>(std::make_shared<ApiClient>(connection)));
    EXPECT_TRUE(await(holdWith(unreachable, std::nullopt, {}, std::nullopt)).isLocal());

    backend.onJson("POST", kHeldOrdersPath, Json{{"message", "The cart is invalid."}}, 422);
    EXPECT_TRUE(await(hold()).isLocal());
    EXPECT_EQ(localList().size(), 2u);
}

TEST_F(HeldOrdersRepositoryTest, AFailedLocalWriteFailsTheHold)
{
    online = false;
    await(database->run([](SqliteConnection &connection) {
        connection.execute(QStringLiteral(
            "CREATE TRIGGER refuse_held BEFORE INSERT ON cache_entries WHEN NEW.key = "
            "'held_orders' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }));
    EXPECT_ANY_THROW(await(hold()));
    EXPECT_FALSE(cached(cache_keys::heldOrders).has_value());
}

TEST_F(HeldOrdersRepositoryTest, TheListShowsDeviceOrdersFirstAndSkipsOnlyWhatDoesNotRead)
{
    online = false;
    const HeldOrderData a = await(hold(QStringLiteral("A")));
    const HeldOrderData b = await(hold(QStringLiteral("B")));
    Json list = localList();
    list.insert(list.begin() + 1, Json{{"id", 5}, {"name", "corrupt"}});
    putCache(cache_keys::heldOrders, list);

    EXPECT_EQ(await(repository->getHeldOrders()), (QList<HeldOrderData>{a, b}));
    online = true;
    backend.onJson("GET", kHeldOrdersPath,
                   Json{{"data", Json::array({serverOrder(1), serverOrder(2), serverOrder(3)})}});
    QStringList ids;
    for (const HeldOrderData &order : await(repository->getHeldOrders()))
        ids << order.id();
    EXPECT_EQ(ids, (QStringList{a.id(), b.id(), "1", "2", "3"}));

    backend.onJson("GET", kHeldOrdersPath,
                   Json{{"data", json::dump(Json::array({serverOrder(8)})).toStdString()}});
    EXPECT_EQ(await(repository->getHeldOrders()).size(), 3);
    backend.onJson("GET", kHeldOrdersPath, Json{{"data", serverOrder(8)}});
    EXPECT_EQ(await(repository->getHeldOrders()).size(), 2);
    backend.onJson("GET", kHeldOrdersPath, Json{{"message", "Boom"}}, 500);
    EXPECT_EQ(await(repository->getHeldOrders()).size(), 2);

    // A change of the list keeps the entry that does not read.
    await(repository->deleteHeldOrder(a.id()));
    EXPECT_EQ(localList().size(), 2u);
}

TEST_F(HeldOrdersRepositoryTest, DeletingServerOrdersNeedsAConnection)
{
    online = false;
    const HeldOrderData local = await(hold());
    await(repository->deleteHeldOrder(local.id()));
    EXPECT_EQ(localList(), Json::array());

    const std::exception_ptr offline = failureOf(repository->deleteHeldOrder("42"));
    EXPECT_EQ(failureTextForm(offline), "Exception: Cannot delete server held order while offline");
    EXPECT_TRUE(backend.requests().isEmpty());

    online = true;
    backend.onJson("DELETE", kHeldOrdersPath + "/42", Json{{"message", "Deleted"}});
    await(repository->deleteHeldOrder("42"));
    EXPECT_EQ(backend.count("DELETE", kHeldOrdersPath + "/42"), 1);
    backend.onJson("DELETE", kHeldOrdersPath + "/43", Json{{"message", "Gone"}}, 404);
    EXPECT_ANY_THROW(await(repository->deleteHeldOrder("43")));
}

TEST_F(HeldOrdersRepositoryTest, TheDemoBackendParksARetriedHoldOnceUntilItIsDeleted)
{
    registerDemoHeldOrderRoutes(backend);
    const HeldOrderData first = await(hold(QStringLiteral("Table 5"), QStringLiteral("k1")));
    const HeldOrderData again = await(hold(QStringLiteral("Table 5"), QStringLiteral("k1")));
    EXPECT_FALSE(first.isLocal());
    EXPECT_EQ(again.id(), first.id());
    const QList<HeldOrderData> listed = await(repository->getHeldOrders());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().totalQuantity(), 3);
    EXPECT_DOUBLE_EQ(*listed.first().storedTotal(), 8.25);

    await(repository->deleteHeldOrder(first.id()));
    EXPECT_TRUE(await(repository->getHeldOrders()).isEmpty());
    EXPECT_ANY_THROW(await(repository->deleteHeldOrder(first.id())));
}

TEST(HeldOrderDataTest, HeldLinesReadBackWithTheirFiguresAndFallbacks)
{
    const Json plain{{"id", "l1"}, {"variant_id", 7}, {"price", 2.5}, {"quantity", 2}};
    const Json weighed{{"id", "w1"},       {"variant_id", "apples"}, {"price", 10},
                       {"quantity", 0.35}, {"sold_by_weight", true}, {"sold_by_unit", true},
                       {"unit_price", 10}, {"weight_value", 0.35},   {"entered_quantity", 0.35}};
    const HeldOrderData order = HeldOrderData::fromJson(
        Json{{"id", "1"}, {"cart_data", Json{{"items", Json::array({plain, weighed})}}}});
    EXPECT_DOUBLE_EQ(order.subtotal(), 8.5);
    EXPECT_FALSE(order.storedTotal().has_value());
    EXPECT_EQ(order.totalQuantity(), 3);

    const QList<CartItem> lines = order.cartItems();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].variantId(), "7");
    EXPECT_EQ(lines[0].quantity(), 2);
    EXPECT_EQ(lines[0].title(), "Product");
    EXPECT_TRUE(lines[0].taxable());
    EXPECT_EQ(lines[1].priceCents(), 350) << "unit price × weight, not the unit price";
    EXPECT_EQ(lines[1].subtotalCents(), 350);
    EXPECT_EQ(lines[1].quantity(), 1);

    struct Case {
        Json quantity;
        std::int64_t expected;
    };
    for (const Case &c : {Case{"3", 3}, Case{"x", 0}, Case{2.9, 2}}) {
        const Json entry{{"variant_id", 17}, {"price", 1}, {"quantity", c.quantity}};
        const HeldOrderData one = HeldOrderData::fromJson(Json{
            {"id", "2"}, {"cart_data", Json{{"total", "12.5"}, {"items", Json::array({entry})}}}});
        const CartItem line = one.cartItems().first();
        EXPECT_EQ(line.quantity(), c.expected);
        EXPECT_TRUE(QRegularExpression("^[0-9]{13}_17$").match(line.id()).hasMatch());
        EXPECT_EQ(one.storedTotal(), 12.5);
    }
}

TEST(HeldOrderDataTest, TheServerFormIsReadLenientlyAndTheDeviceFormStrictly)
{
    const Json server{{"id", 42}, {"customer_id", 9}, {"created_at", "soon"}};
    const HeldOrderData read = HeldOrderData::fromJson(server);
    EXPECT_EQ(read.id(), "42");
    EXPECT_EQ(read.customerId(), "9");
    EXPECT_FALSE(read.createdAt().has_value());
    EXPECT_ANY_THROW(HeldOrderData::fromLocalJson(server));
    EXPECT_ANY_THROW(HeldOrderData::fromJson(Json{{"id", 1}, {"cart_data", "x"}}));

    const HeldOrderData local(
        HeldOrderData::Fields{.id = "local_1",
                              .name = "A",
                              .cartData = Json{{"items", Json::array()}},
                              .customerId = std::nullopt,
                              .note = std::nullopt,
                              .createdAt = QDateTime(QDate(2026, 12, 15), QTime(9, 5), Qt::UTC)});
    EXPECT_EQ(HeldOrderData::fromLocalJson(local.toJson()), local);
}

// ---- recall --------------------------------------------------------------------------------

class HeldOrderRecallTest : public HeldOrdersRepositoryTest {
protected:
    HeldOrderRecallTest()
    {
        auto shared = database;
        container.overrideProvider(databaseProvider, [shared](Ref &) { return shared; });
        auth = overrideAuth(container);
        container.overrideProvider(heldOrdersRepositoryProvider,
                                   [this](Ref &) { return repository; });
        auto customersApi = std::make_shared<CustomersApi>(client);
        customers = std::make_shared<CustomerRepository>(
            customersApi, database, [this] { return online; }, clock);
        container.overrideProvider(customerRepositoryProvider, [this](Ref &) { return customers; });
        container.overrideProvider(taxRepositoryProvider, [this](Ref &) {
            return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                                   clock);
        });
        container.overrideProvider(taxConfigurationProvider,
                                   [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return {}; });
        container.overrideProvider(taxSettingsProvider,
                                   [](Ref &) -> QCoro::Task<TaxSettings> { co_return {}; });
        container.overrideProvider(discountPreviewProvider,
                                   [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                                       co_return std::nullopt;
                                   });
        container.overrideProvider(multiWindowServiceProvider,
                                   [](Ref &) -> std::shared_ptr<MultiWindowService> {
                                       return std::make_shared<FakeMultiWindowService>();
                                   });
        backend.onJson("GET", "/api/v1/customers/9",
                       Json{{"data", Json{{"id", 9}, {"first_name", "Ann"}}}});
        backend.onJson("GET", "/api/v1/customers/404", Json{{"message", "Not found"}}, 404);
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
    }

    HeldOrderData serverHeld(const char *code, const char *customerId)
    {
        Json cartData = HeldOrdersRepository::heldCartMap(
            {heldTestLine("l1", "7", 2.5, 1), heldTestLine("l2", "7", 2.5, 2),
             heldTestWeighedLine()},
            code ? std::optional<QString>(code) : std::nullopt, 2.0, 11.0, 0, 9.0);
        return HeldOrderData::fromJson(
            Json{{"id", 42},
                 {"cart_data", cartData},
                 {"customer_id", customerId ? Json(customerId) : Json(nullptr)},
                 {"note", "gift wrap"}});
    }

    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<CustomerRepository> customers;
    std::shared_ptr<CartNotifier> cart;
};

TEST_F(HeldOrderRecallTest, TheHeldCartComesBackWithNoteCustomerAndCode)
{
    backend.onJson("DELETE", kHeldOrdersPath + "/42", Json{{"message", "Deleted"}});
    await(recallHeldOrder(container, serverHeld("SAVE5", "9")));

    EXPECT_EQ(backend.count("DELETE", kHeldOrdersPath + "/42"), 1);
    const CartState &now = cart->state();
    ASSERT_EQ(now.items().size(), 2) << "the two plain lines of one variant merge";
    EXPECT_EQ(now.items()[0].quantity(), 3);
    EXPECT_EQ(now.items()[1].priceCents(), 350);
    EXPECT_EQ(now.note(), QStringLiteral("gift wrap"));
    ASSERT_TRUE(now.customer().has_value());
    EXPECT_EQ(now.customer()->firstName(), "Ann");
    EXPECT_EQ(now.discountCode(), QStringLiteral("SAVE5"));
    EXPECT_EQ(now.discountAmountCents(), 200);
    EXPECT_FALSE(now.isManualDiscount());
}

TEST_F(HeldOrderRecallTest, AManualCodeComesBackManualAndAnUnknownCustomerIsLeftOut)
{
    backend.onJson("DELETE", kHeldOrdersPath + "/42", Json{{"message", "Deleted"}});
    await(recallHeldOrder(container, serverHeld("MANUAL:10%", "404")));
    EXPECT_TRUE(cart->state().isManualDiscount());
    EXPECT_EQ(cart->state().discountCode(), QStringLiteral("MANUAL:10%"));
    EXPECT_FALSE(cart->state().customer().has_value());
    EXPECT_EQ(cart->state().items().size(), 2);
}

TEST_F(HeldOrderRecallTest, AFailedDeleteLeavesTheCartAndTheListAsTheyWere)
{
    cart->addItemDirectly(heldTestLine("mine", "99", 1.0, 1));
    const CartState before = cart->state();
    backend.onJson("DELETE", kHeldOrdersPath + "/42", Json{{"message", "Boom"}}, 500);
    EXPECT_ANY_THROW(await(recallHeldOrder(container, serverHeld(nullptr, nullptr))));
    EXPECT_EQ(cart->state(), before);

    online = false;
    EXPECT_ANY_THROW(await(recallHeldOrder(container, serverHeld(nullptr, nullptr))));
    EXPECT_EQ(cart->state(), before);

    const HeldOrderData local = await(hold());
    await(recallHeldOrder(container, local));
    EXPECT_EQ(await(repository->getHeldOrders()), QList<HeldOrderData>{});
    EXPECT_EQ(cart->state().items().size(), 2);
}

} // namespace
