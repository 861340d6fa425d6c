// Retail sales recorded offline: the rows' defaults, the sale written with its outbox row in
// one transaction, and marking an order synced.

#include "data/local/daos/orders_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_exception.h"
#include "data/local/database/invalid_data_exception.h"
#include "data/local/database_probe.h"
#include "data/local/qt_printers.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

class OrdersDaoTest : public ::testing::Test {
protected:
    OrdersDaoTest() { db.setClock(clock); }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    OrdersDao &orders = db.ordersDao();

    QStringList row(const QString &query) { return test::firstRow(db, query); }
    QString count(const QString &table) { return test::rowCount(db, table); }
    static OrdersCompanion sale(const QString &localId)
    {
        OrdersCompanion order = OrdersCompanion::insert(localId, "OFF-123456", "");
        order.status = QStringLiteral("completed");
        order.totalInCents = std::int64_t(1520);
        order.customerId = std::optional<std::int64_t>();
        order.syncStatus = QStringLiteral("pending");
        return order;
    }
    static OrderItemsCompanion line(const QString &orderId, int position)
    {
        OrderItemsCompanion item =
            OrderItemsCompanion::insert(orderId, 7, "Tea", "", 760, 760, 760);
        item.quantity = 2.0;
        item.sortOrder = std::int64_t(position);
        return item;
    }
};

} // namespace

TEST_F(OrdersDaoTest, RowsInsertedWithOnlyRequiredFieldsTakeTheirDefaults)
{
    test::await(orders.insertOrder(OrdersCompanion::insert("L1", "OFF-000001", "")));
    const QString nowCheck = "abs(%1 - CAST(strftime('%s', 'now') AS INTEGER)) < 60";
    EXPECT_EQ(row("SELECT status, subtotal_in_cents, tax_amount_in_cents, "
                  "discount_amount_in_cents, total_in_cents, paid_amount_in_cents, "
                  "change_amount_in_cents, sync_status, session_id, server_id, customer_id, "
                  "discount_type, discount_value, payment_method, notes, staff_user_id, "
                  "completed_at, voided_at, void_reason, server_created_at, "
                  "server_updated_at, " +
                  nowCheck.arg("order_date") + ", " + nowCheck.arg("local_created_at") + ", " +
                  nowCheck.arg("local_updated_at") + " FROM orders"),
              (QStringList{"draft",  "0",       "0",      "0",      "0",      "0",
                           "0",      "pending", "",       "<null>", "<null>", "<null>",
                           "<null>", "<null>",  "<null>", "<null>", "<null>", "<null>",
                           "<null>", "<null>",  "<null>", "1",      "1",      "1"}));

    const auto first = test::await(db.run([](SqliteConnection &c) {
        return OrdersDao::insertOrderItem(c,
                                          OrderItemsCompanion::insert("L1", 1, "A", "", 1, 1, 1));
    }));
    test::await(db.run([first](SqliteConnection &c) {
        c.execute(QStringLiteral("DELETE FROM order_items WHERE id = ?"), {first});
    }));
    // A line of no order is accepted: the tables declare no foreign key.
    const auto second = test::await(db.run([](SqliteConnection &c) {
        return OrdersDao::insertOrderItem(
            c, OrderItemsCompanion::insert("nobody", 0, "B", "", 1, 1, 1));
    }));
    EXPECT_GT(second, first) << "ids are never reused";
    EXPECT_EQ(row("SELECT quantity, discount_amount_in_cents, tax_amount_in_cents, "
                  "tax_rate_in_basis_points, sort_order, is_refund, cost_price_in_cents, notes "
                  "FROM order_items"),
              (QStringList{"1.0", "0", "0", "0", "0", "0", "<null>", "<null>"}));
}

TEST_F(OrdersDaoTest, MissingRequiredFieldsAndBadRowsAreRefused)
{
    OrdersCompanion noSession;
    noSession.localId = QStringLiteral("L1");
    noSession.orderNumber = QStringLiteral("OFF-1");
    EXPECT_THROW(test::await(orders.insertOrder(noSession)), InvalidDataException);

    test::await(orders.insertOrder(OrdersCompanion::insert("L1", "OFF-1", "")));
    EXPECT_THROW(test::await(orders.insertOrder(OrdersCompanion::insert("L1", "OFF-2", ""))),
                 DatabaseException);
    EXPECT_EQ(count("orders"), "1");
    EXPECT_THROW(test::await(db.run([](SqliteConnection &c) {
                     c.execute(QStringLiteral(
                         "INSERT INTO order_items (order_local_id, product_id, product_name, "
                         "product_sku, unit_price_in_cents, subtotal_in_cents, total_in_cents, "
                         "is_refund) VALUES ('L1', 1, 'A', '', 1, 1, 1, 2)"));
                 })),
                 DatabaseException);
}

TEST_F(OrdersDaoTest, SaleIsWrittenWithItsOutboxRowOrNotAtAll)
{
    const auto outboxId = test::await(
        orders.recordOfflineSale(sale("L1"), {line("L1", 0), line("L1", 1)}, R"({"a":1})"));
    EXPECT_EQ(count("orders"), "1");
    EXPECT_EQ(row("SELECT group_concat(sort_order) FROM order_items WHERE order_local_id = 'L1'"),
              QStringList{"0,1"});
    const auto queued = test::await(db.syncQueueDao().getById(outboxId));
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->entityType(), "order");
    EXPECT_EQ(queued->entityLocalId(), "L1");
    EXPECT_EQ(queued->operation(), "create");
    EXPECT_EQ(queued->priority(), 100);
    EXPECT_EQ(queued->payload(), R"({"a":1})");

    // A line that fails its check takes the order and the outbox row with it; so does a
    // second sale under a local id already used.
    OrderItemsCompanion broken = line("L2", 0);
    broken.productSku = Value<QString>::absent();
    EXPECT_THROW(test::await(orders.recordOfflineSale(sale("L2"), {line("L2", 0), broken}, "{}")),
                 InvalidDataException);
    EXPECT_THROW(test::await(orders.recordOfflineSale(sale("L1"), {line("L1", 2)}, "{}")),
                 DatabaseException);
    EXPECT_EQ(count("orders"), "1");
    EXPECT_EQ(count("order_items"), "2");
    EXPECT_EQ(count("sync_queue"), "1");
}

TEST_F(OrdersDaoTest, UpdateSyncStatusMarksSyncedAndStampsEachTime)
{
    test::await(orders.insertOrder(sale("L1")));
    test::await(orders.insertOrder(sale("L2")));

    clock.advance(1h);
    EXPECT_TRUE(test::await(orders.updateSyncStatus("L1")));
    EXPECT_EQ(row("SELECT sync_status, server_id, local_updated_at, status FROM orders "
                  "WHERE local_id = 'L1'"),
              (QStringList{"synced", "<null>", QString::number(clock.now().toSecsSinceEpoch()),
                           "completed"}));

    clock.advance(1h);
    EXPECT_TRUE(test::await(orders.updateSyncStatus("L1", 5001)));
    EXPECT_EQ(row("SELECT server_id, local_updated_at FROM orders WHERE local_id = 'L1'"),
              (QStringList{"5001", QString::number(clock.now().toSecsSinceEpoch())}));
    EXPECT_TRUE(test::await(orders.updateSyncStatus("L1")));
    EXPECT_EQ(row("SELECT server_id FROM orders WHERE local_id = 'L1'"), QStringList{"5001"})
        << "no server id leaves the stored one";

    EXPECT_EQ(row("SELECT sync_status FROM orders WHERE local_id = 'L2'"), QStringList{"pending"});
    EXPECT_FALSE(test::await(orders.updateSyncStatus("missing", 1)));
    EXPECT_FALSE(test::await(orders.updateOrder("L2", OrdersCompanion{})));
}

TEST_F(OrdersDaoTest, EqualOrderNumbersAreBothStored)
{
    test::await(orders.insertOrder(OrdersCompanion::insert("L1", "OFF-000000", "s")));
    test::await(orders.insertOrder(OrdersCompanion::insert("L2", "OFF-000000", "s")));
    EXPECT_EQ(count("orders"), "2");
}
