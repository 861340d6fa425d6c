// An order created offline on a real database file: its sale draft, its rows and its table are
// one write, so a failure between them leaves nothing; and a file holding a draft whose order
// never got written, as a kill during an older build's create left it, is cleaned when it is
// opened again, so that draft stops counting as a sale waiting to synchronise.

#include "data/repositories/restaurant/restaurant_order_fixture.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_exception.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantOrderOfflineDraftTest : public RestaurantOrderFixture {
protected:
    RestaurantOrderOfflineDraftTest()
    {
        terminal = u"term-1"_s;
        prepare();
        online = false;
    }

    RestaurantNewOrder takeout(const QString &requestId)
    {
        RestaurantNewOrder order;
        order.storeId = bistroId();
        order.serverId = demo::bistroStaffId(601);
        order.serverName = u"Fathimath Zahir"_s;
        order.currency = u"MVR"_s;
        order.orderType = RestaurantOrderType::takeout;
        order.guestCount = 1;
        order.requestId = requestId;
        order.items = Json::array({seedLine(plainMenuItemId().c_str(), 2)});
        return order;
    }
    void exec(const QString &sql)
    {
        await(database->run([sql](SqliteConnection &c) { c.execute(sql); }));
    }
    std::optional<int> unsynced() { return await(engine->unsyncedOfflineSaleCount()); }
};

} // namespace

TEST_F(RestaurantOrderOfflineDraftTest, AFailureBetweenTheDraftAndItsLinesLeavesNothing)
{
    storeFreeTable(u"tbl-2"_s);
    // The file refuses the order's lines, as a full disk would half-way through the create.
    exec(u"CREATE TRIGGER refuse_lines BEFORE INSERT ON restaurant_order_items "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    RestaurantNewOrder order = takeout(u"lost-1"_s);
    order.orderType = RestaurantOrderType::dineIn;
    order.tableId = u"tbl-2"_s;
    order.tableName = u"tbl-2"_s;

    const std::exception_ptr failure = failureOf(repository->createOrder(order));
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), DatabaseException);
    EXPECT_FALSE(cached(engine->recordKey(u"lost-1"_s))) << "no draft without its order";
    EXPECT_FALSE(localOrder(u"lost-1"_s));
    EXPECT_EQ(localTable(u"tbl-2"_s)->status(), TableStatus::available);
    EXPECT_EQ(unsynced(), 0);

    // Once the file takes lines again, the same create goes through whole.
    exec(u"DROP TRIGGER refuse_lines"_s);
    const OrderMutationResult created = await(repository->createOrder(order));
    EXPECT_EQ(created.order.items().size(), 1);
    EXPECT_EQ(fieldOf(*cached(engine->recordKey(u"lost-1"_s)), "status"), "draft");
    EXPECT_EQ(localTable(u"tbl-2"_s)->currentOrderId(), u"lost-1"_s);
    EXPECT_EQ(unsynced(), 1);
}

TEST_F(RestaurantOrderOfflineDraftTest, ADraftLeftWithoutItsOrderIsRemovedWhenTheFileOpensAgain)
{
    const OrderMutationResult kept = await(repository->createOrder(takeout(u"kept-1"_s)));
    // What a kill during an older build's create left: the draft record, no order rows.
    const RestaurantOrderModel orphan = newOrder();
    await(engine->startDraft(orphan));
    ASSERT_TRUE(cached(engine->recordKey(orphan.id())));
    EXPECT_EQ(unsynced(), 2);
    // Neither reopened nor cancelled: it has no order to show.
    EXPECT_FALSE(orderStateError(repository->cancelOrder(orphan.id())).isEmpty());

    // The next start of the program.
    const QString path = database->path();
    engine.reset();
    repository.reset();
    database->close();
    database = std::make_shared<AppDatabase>(path);
    database->setClock(clock);
    engine = makeEngine();
    repository = makeRepository();

    EXPECT_EQ(unsynced(), 1);
    EXPECT_FALSE(cached(engine->recordKey(orphan.id())));
    EXPECT_EQ(fieldOf(*cached(engine->recordKey(kept.order.id())), "status"), "draft");
    const std::optional<RestaurantOrderModel> stillThere = localOrder(kept.order.id());
    ASSERT_TRUE(stillThere);
    EXPECT_EQ(stillThere->items().size(), 1);
    // The draft that kept its order still cancels on the device.
    await(repository->cancelOrder(kept.order.id()));
    EXPECT_EQ(fieldOf(*cached(engine->recordKey(kept.order.id())), "status"), "cancelled");
    EXPECT_EQ(unsynced(), 0);
}
