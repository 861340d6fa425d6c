// The offline retail sale on a SQLite file: the three tables written together or not at all,
// amounts in cents (halves away from zero), the payment legs checked against the total, the
// cash added to the cached till session; and the batch entry built from a queued sale.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/repositories/session_repository.h"
#include "features/cart/state/cart_provider.h"
#include "foundation/utils/format/formatting.h"
#include "services/sync/offline_order_sync_payload.h"
#include "session/entries/session_repository_provider.h"
#include "support/json_fields.h"
#include "support/sync_engine_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct OfflineSaleRow {
    std::int64_t paid = 0, change = 0, total = 0, orders = 0, lines = 0, outbox = 0;
    QString paymentMethod;
};

class OfflineOrderServiceTest : public SyncEngineFixture {
protected:
    OfflineOrderRequest cashSale(double tendered, double total, double change)
    {
        OfflineOrderRequest request;
        request.actor = u"u7:st3"_s;
        request.storeId = u"11"_s;
        request.sessionId = u"S1"_s;
        request.items = {CartItem({.id = "l1",
                                   .variantId = "v1",
                                   .productId = "12",
                                   .title = "Tea",
                                   .sku = "TEA",
                                   .priceCents = toCents(total),
                                   .quantity = 1})};
        request.payments = {SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(tendered))};
        request.amountPaid = Money::fromReal(tendered);
        request.change = Money::fromReal(change);
        request.subtotal = Money::fromReal(total);
        request.total = Money::fromReal(total);
        return request;
    }
    OfflineOrderResult create(OfflineOrderRequest request)
    {
        return await(container.read(offlineOrderServiceProvider)->createOfflineOrder(request));
    }
    OfflineSaleRow stored()
    {
        return await(container.read(databaseProvider)->run([](SqliteConnection &c) {
            OfflineSaleRow row;
            const auto count = [&c](const char *table) {
                return std::get<std::int64_t>(
                    c.queryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
            };
            row.orders = count("orders");
            row.lines = count("order_items");
            row.outbox = count("sync_queue");
            if (row.orders == 1) {
                row.paid = std::get<std::int64_t>(
                    c.queryValue(u"SELECT paid_amount_in_cents FROM orders"_s));
                row.change = std::get<std::int64_t>(
                    c.queryValue(u"SELECT change_amount_in_cents FROM orders"_s));
                row.total =
                    std::get<std::int64_t>(c.queryValue(u"SELECT total_in_cents FROM orders"_s));
                row.paymentMethod =
                    std::get<QString>(c.queryValue(u"SELECT payment_method FROM orders"_s));
            }
            return row;
        }));
    }
    void cacheSession(double balance)
    {
        const Json session{{"id", "S1"},
                           {"opening_balance", "100.00"},
                           {"current_balance", QString::number(balance, 'f', 2).toStdString()},
                           {"status", "open"}};
        await(container.read(databaseProvider)
                  ->cacheDao()
                  .set(cache_keys::currentSession, QString::fromUtf8(json::dump(session))));
    }
    double cachedBalance()
    {
        return centsToDouble(await(container.read(sessionRepositoryProvider)->getCurrentSession())
                                 ->currentBalanceValueCents());
    }
};

} // namespace

TEST_F(OfflineOrderServiceTest, CashSaleIsWrittenWholeInCentsWithItsOutboxRow)
{
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    cacheSession(100);
    const OfflineOrderResult result = create(cashSale(50.00, 42.30, 7.70));
    ASSERT_TRUE(result.success()) << result.error().value_or(QString()).toStdString();
    EXPECT_TRUE(result.orderNumber()->startsWith(u"OFF-"_s));
    EXPECT_EQ(result.orderNumber()->size(), 10);

    const OfflineSaleRow row = stored();
    EXPECT_EQ(row.paid, 5000);
    EXPECT_EQ(row.change, 770);
    EXPECT_EQ(row.total, 4230);
    EXPECT_EQ(row.lines, 1);
    EXPECT_EQ(row.paymentMethod, u"cash"_s);
    const auto queued = await(outbox().getPendingByType(sync_queue::entityOrder));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].priority(), 100);
    EXPECT_EQ(queued[0].entityLocalId(), *result.localId());
    const Json payload = json::parse(queued[0].payload());
    EXPECT_EQ(fieldOf(payload, "transactions"),
              Json::parse(R"([{"kind":"sale","amount":42.3,"gateway":"cash"}])"));
    std::vector<std::string> keys;
    for (auto it = payload.begin(); it != payload.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"local_id",
                                              "store_id",
                                              "actor",
                                              "order_number",
                                              "customer_id",
                                              "line_items",
                                              "payment_legs_version",
                                              "transactions",
                                              "subtotal",
                                              "tax_total",
                                              "discount_total",
                                              "total",
                                              "discount_codes",
                                              "note",
                                              "staff_id",
                                              "pos_session_id",
                                              "location_id",
                                              "tip_amount",
                                              "source",
                                              "created_at"}));
    EXPECT_EQ(toCents(cachedBalance()), 14230);
}

TEST_F(OfflineOrderServiceTest, SplitLegsGiveUpTheChangeFromCash)
{
    cacheSession(0);
    OfflineOrderRequest request = cashSale(30, 45, 5);
    request.payments = {SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(20), u"A1"_s),
                        SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(30))};
    request.amountPaid = Money::fromReal(50);
    ASSERT_TRUE(create(request).success());
    EXPECT_EQ(stored().paymentMethod, u"split"_s);
    const Json payload = json::parse(await(outbox().getPendingItems()).front().payload());
    EXPECT_EQ(fieldOf(fieldOf(payload, "transactions")[0], "amount"), 20.0);
    EXPECT_EQ(fieldOf(fieldOf(payload, "transactions")[1], "amount"), 25.0);
    EXPECT_EQ(toCents(cachedBalance()), 2500);
}

TEST_F(OfflineOrderServiceTest, RefusedSalesWriteNothing)
{
    struct Case {
        const char *name;
        OfflineOrderRequest request;
        QString sentence;
    };
    OfflineOrderRequest credit = cashSale(10, 10, 0);
    credit.payments = {SplitPaymentEntry(SplitPaymentMethod::credit, Money::fromReal(10))};
    const Case cases[] = {
        {"a cent over", cashSale(42.31, 42.30, 0),
         u"Offline payment legs must match the sale total."_s},
        {"a cent short", cashSale(42.29, 42.30, 0),
         u"Offline payment legs must match the sale total."_s},
        {"credit", credit,
         u"Gift card, store credit and credit payments require an online connection."_s},
        {"negative change", cashSale(10, 10, -1), u"Invalid cash change amount."_s},
        {"change beyond the cash", cashSale(10, 5, 11),
         u"Cash change exceeds the cash tender or no payment remains."_s},
    };
    for (const Case &c : cases) {
        const OfflineOrderResult result = create(c.request);
        EXPECT_FALSE(result.success()) << c.name;
        EXPECT_EQ(result.error(), std::optional<QString>(c.sentence)) << c.name;
    }
    const OfflineSaleRow row = stored();
    EXPECT_EQ(row.orders + row.lines + row.outbox, 0);
}

// The saved cart is emptied by the sale's own transaction; a refused sale leaves it. A local
// id already recorded answers that sale and writes nothing more, cash included.
TEST_F(OfflineOrderServiceTest, TheSavedCartGoesWithTheSaleAndAnIdIsRecordedOnce)
{
    cacheSession(100);
    auto &cache = container.read(databaseProvider)->cacheDao();
    const QString savedCart = u"{\"items\":[],\"note\":\"cart of the sale\"}"_s;
    await(cache.set(cache_keys::persistedCart, savedCart));

    OfflineOrderRequest refused = cashSale(42.31, 42.30, 0);
    refused.clearsSavedCart = true;
    EXPECT_FALSE(create(refused).success());
    EXPECT_EQ(await(cache.get(cache_keys::persistedCart)), savedCart);

    OfflineOrderRequest request = cashSale(50, 42.30, 7.70);
    request.localId = u"8a1e4a52-2f7e-4c1b-9d1a-5b6c7d8e9f00"_s;
    request.clearsSavedCart = true;
    const OfflineOrderResult first = create(request);
    ASSERT_TRUE(first.success()) << first.error().value_or(QString()).toStdString();
    EXPECT_FALSE(first.alreadyRecorded());
    const std::optional<QString> cleared = await(cache.get(cache_keys::persistedCart));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cartStateFromMap(json::parse(*cleared)), CartState());

    await(cache.set(cache_keys::persistedCart, savedCart));
    const OfflineOrderResult again = create(request);
    ASSERT_TRUE(again.success()) << again.error().value_or(QString()).toStdString();
    EXPECT_TRUE(again.alreadyRecorded());
    EXPECT_EQ(again.localId(), first.localId());
    EXPECT_EQ(again.orderNumber(), first.orderNumber());
    const OfflineSaleRow row = stored();
    EXPECT_EQ(row.orders, 1);
    EXPECT_EQ(row.lines, 1);
    EXPECT_EQ(row.outbox, 1);
    EXPECT_EQ(toCents(cachedBalance()), 14230) << "the cash of one sale";
    EXPECT_EQ(cartStateFromMap(json::parse(*await(cache.get(cache_keys::persistedCart)))),
              CartState());
}

TEST_F(OfflineOrderServiceTest, WeighedLineAndCustomerIdKeepTheirForms)
{
    OfflineOrderRequest request = cashSale(15, 15, 0);
    request.customerId = u"5d0c6f3e-0000-4000-8000-000000000001"_s;
    request.items = {CartItem({.id = "w1",
                               .variantId = "v9",
                               .productId = "p9",
                               .title = "Rice",
                               .priceCents = 2000,
                               .quantity = 1,
                               .soldByWeight = true,
                               .weight = 0.75,
                               .unitPriceCents = 2000})};
    ASSERT_TRUE(create(request).success());
    const auto [quantity, unitCents,
                customer] = await(container.read(databaseProvider)->run([](SqliteConnection &c) {
        return std::tuple{
            std::get<double>(c.queryValue(u"SELECT quantity FROM order_items"_s)),
            std::get<std::int64_t>(c.queryValue(u"SELECT unit_price_in_cents FROM order_items"_s)),
            c.queryValue(u"SELECT customer_id FROM orders"_s)};
    }));
    EXPECT_EQ(quantity, 0.75);
    EXPECT_EQ(unitCents, 2000);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(customer));
    const Json payload = json::parse(await(outbox().getPendingItems()).front().payload());
    EXPECT_EQ(fieldOf(payload, "customer_id"), "5d0c6f3e-0000-4000-8000-000000000001");
}

TEST(OfflineOrderSyncPayloadTest, EntryKeepsTheServersKeyOrder)
{
    const Json payload = Json::parse(R"({
        "local_id": "L1", "store_id": "11", "actor": "u7:st3", "order_number": "OFF-123456",
        "customer_id": "c9", "line_items": [{"variant_id": "v1", "quantity": 2}],
        "payment_legs_version": 1,
        "transactions": [{"kind": "sale", "amount": 12.5, "gateway": "card"}],
        "subtotal": 12.5, "tax_total": 0, "discount_total": 0, "total": 12.5,
        "discount_codes": null, "note": null, "staff_id": "st3", "pos_session_id": 501,
        "location_id": "L2", "source": "pos", "created_at": "2026-03-01T10:00:00.000"})");
    const Json entry = buildOfflineOrderSyncPayload(u"L1"_s, payload);
    EXPECT_EQ(entry.dump(),
              R"({"offline_id":"L1","line_items":[{"variant_id":"v1","quantity":2}],)"
              R"("total_price":12.5,"payment_method":"card","transactions":[{"kind":"sale",)"
              R"("amount":12.5,"gateway":"card"}],"pos_session_id":"501","tip_amount":0,)"
              R"("created_at":"2026-03-01T10:00:00.000","location_id":"L2","customer_id":"c9"})");

    Json laterVersion = payload;
    laterVersion["payment_legs_version"] = 2;
    laterVersion.erase("pos_session_id");
    const Json without = buildOfflineOrderSyncPayload(u"L1"_s, laterVersion);
    EXPECT_FALSE(without.contains("transactions"));
    EXPECT_FALSE(without.contains("pos_session_id"));

    Json offlineSession = payload;
    offlineSession["pos_session_id"] = "offline_abc";
    EXPECT_THROW(buildOfflineOrderSyncPayload(u"L1"_s, offlineSession), OfflineSyncStateError);
    Json noLegs = payload;
    noLegs["transactions"] = Json::array();
    EXPECT_THROW(buildOfflineOrderSyncPayload(u"L1"_s, noLegs), FormatException);
}

} // namespace kelvra::test
