// The floor plan client over the restaurant connection as the container builds it: the bodies
// in their key order with the optional keys left out, cleaning sent as dirty, server ids only
// as UUIDs, the table answer shapes, and one bad table failing the whole list.

#include "data/api/restaurant/floor_plan_api.h"
#include "data/api/restaurant/floor_plan_api_provider.h"

#include "data/api/request_failure.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json floorApiTestTable(const char *id, Json extra = Json::object())
{
    Json table{{"id", id}, {"name", std::string("Table ") + id}, {"floor_plan_id", "P1"}};
    for (const auto &[key, value] : extra.items())
        table[key] = value;
    return table;
}

class FloorPlanApiTest : public test::BackendSessionFixture {
protected:
    FloorPlanApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
    }

    FloorPlanApi &floor()
    {
        if (!m_floor)
            m_floor = container.read(floorPlanApiProvider);
        return *m_floor;
    }
    test::RecordedRequest last() const { return restaurant.lastRequest(); }
    // The body exactly as sent, so key order counts.
    std::string lastBodyText() const { return last().body.toStdString(); }

private:
    std::shared_ptr<FloorPlanApi> m_floor;
};

} // namespace

TEST_F(FloorPlanApiTest, StatusChangesSendTheRequestText)
{
    restaurant.onJson("PUT", u"/api/v1/tables/T1/status"_s,
                      Json{{"data", floorApiTestTable("T1", {{"status", "dirty"}})}});
    struct Case {
        TableStatus status;
        const char *body;
    };
    const Case cases[] = {
        {TableStatus::cleaning, R"({"status":"dirty"})"},
        {TableStatus::occupied, R"({"status":"seated"})"},
        {TableStatus::checkPresented, R"({"status":"check_presented"})"},
    };
    for (const Case &c : cases) {
        const TableModel table = test::await(floor().updateTableStatus(u"T1"_s, c.status));
        EXPECT_EQ(last().method, "PUT");
        EXPECT_EQ(lastBodyText(), c.body);
        EXPECT_EQ(table.status(), TableStatus::dirty);
    }
}

TEST_F(FloorPlanApiTest, SeatingSendsOnlyAUuidAsTheServer)
{
    restaurant.onJson("POST", u"/api/v1/tables/T1/seat"_s,
                      Json{{"data", floorApiTestTable("T1", {{"status", "seated"}})}});
    struct Case {
        std::optional<QString> serverId;
        std::optional<QString> reservationId;
        const char *body;
    };
    const Case cases[] = {
        {u"4"_s, std::nullopt, R"({"guest_count":4})"},
        {u"Aisha"_s, std::nullopt, R"({"guest_count":4})"},
        {u""_s, u"RES1"_s, R"({"guest_count":4,"reservation_id":"RES1"})"},
        // Version 0 and a variant outside 8..b are not staff ids either.
        {u"123e4567-e89b-02d3-a456-426614174000"_s, std::nullopt, R"({"guest_count":4})"},
        {u"123e4567-e89b-42d3-c456-426614174000"_s, std::nullopt, R"({"guest_count":4})"},
        {u"123E4567-E89B-42D3-A456-426614174000"_s, u"RES1"_s,
         R"({"guest_count":4,"server_id":"123E4567-E89B-42D3-A456-426614174000",)"
         R"("reservation_id":"RES1"})"},
        {std::nullopt, std::nullopt, R"({"guest_count":4})"},
    };
    QSet<QByteArray> keys;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const TableModel table =
            test::await(floor().seatTable(u"T1"_s, 4, c.serverId, c.reservationId));
        EXPECT_EQ(lastBodyText(), c.body);
        EXPECT_EQ(table.status(), TableStatus::occupied);
        // Seating opens an order: each seating is one write the server can recognise again.
        const QByteArray key = restaurant.requests("POST", u"/api/v1/tables/T1/seat"_s)
                                   .last()
                                   .header("Idempotency-Key");
        EXPECT_FALSE(key.isEmpty());
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), qsizetype(std::size(cases)));
}

TEST_F(FloorPlanApiTest, TheSeatAnswersOrderBecomesTheTablesWhenItNamesNone)
{
    struct Case {
        const char *name;
        Json data;
        std::optional<QString> orderId;
    };
    const Case cases[] = {
        {"a text order id fills the table's",
         Json{{"table", floorApiTestTable("T1")}, {"order_id", "O5"}}, u"O5"_s},
        {"a number is ignored", Json{{"table", floorApiTestTable("T1")}, {"order_id", 5}},
         std::nullopt},
        {"the table's own order wins",
         Json{{"table", floorApiTestTable("T1", {{"current_order_id", "O1"}})}, {"order_id", "O5"}},
         u"O1"_s},
        {"a table that is the data itself",
         floorApiTestTable("T1", {{"order_id", "O6"}, {"current_order_id", nullptr}}), u"O6"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("POST", u"/api/v1/tables/T1/seat"_s, Json{{"data", c.data}});
        EXPECT_EQ(test::await(floor().seatTable(u"T1"_s, 2)).currentOrderId(), c.orderId);
    }
}

TEST_F(FloorPlanApiTest, TableWritesTakeTheTableFromDataOrItsTableMember)
{
    struct Case {
        const char *name;
        Json data;
        QString name_;
    };
    const Case cases[] = {
        {"data is the table", floorApiTestTable("T1"), u"Table T1"_s},
        {"data holds the table",
         Json{{"table", floorApiTestTable("T1", {{"name", "Inner"}})}, {"message", "ok"}},
         u"Inner"_s},
        {"a table member that is text is no table",
         floorApiTestTable("T1", {{"table", "T9"}, {"name", "Outer"}}), u"Outer"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("POST", u"/api/v1/tables/T1/bus"_s, Json{{"data", c.data}});
        EXPECT_EQ(test::await(floor().busTable(u"T1"_s)).name(), c.name_);
        EXPECT_TRUE(last().body.isEmpty());
        EXPECT_EQ(last().rawQuery, "");
    }
    restaurant.onJson("POST", u"/api/v1/tables/T1/bus"_s, Json{{"data", Json::array()}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(floor().busTable(u"T1"_s))),
                 FormatException);
}

TEST_F(FloorPlanApiTest, UpdatesAndCreatesSendOnlyWhatIsGiven)
{
    restaurant.onJson("PUT", u"/api/v1/tables/T1"_s,
                      Json{{"data", {{"table", floorApiTestTable("T1")}}}});
    restaurant.onJson("POST", u"/api/v1/tables"_s, Json{{"data", floorApiTestTable("T2")}});
    restaurant.onJson("POST", u"/api/v1/floor-plans"_s,
                      Json{{"data", {{"id", "P9"}, {"name", "Patio"}, {"restaurant_id", "7"}}}});
    restaurant.onJson("PUT", u"/api/v1/floor-plans/P9"_s,
                      Json{{"data", {{"id", "P9"}, {"name", "Patio"}, {"restaurant_id", "7"}}}});
    restaurant.onJson("POST", u"/api/v1/sections"_s,
                      Json{{"data", {{"id", "S1"}, {"name", "Bar"}, {"floor_plan_id", "P9"}}}});

    struct Case {
        const char *name;
        std::function<QCoro::Task<>(FloorPlanApi &)> call;
        const char *method;
        QString path;
        const char *body;
    };
    const Case cases[] = {
        {"a move",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             TableUpdateFields move;
             move.positionX = 120;
             move.positionY = 80;
             co_await f.updateTable(u"T1"_s, std::move(move));
         },
         "PUT", u"/api/v1/tables/T1"_s, R"({"position_x":120,"position_y":80})"},
        {"every table field, in order",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             TableUpdateFields all{u"A"_s, u"12"_s, 6, 2, u"S1"_s, TableShape::round,
                                   1,      2,       3, 4, false,   true};
             co_await f.updateTable(u"T1"_s, std::move(all));
         },
         "PUT", u"/api/v1/tables/T1"_s,
         R"({"name":"A","number":"12","max_capacity":6,"min_capacity":2,"section_id":"S1",)"
         R"("shape":"round","position_x":1,"position_y":2,"width":3,"height":4,)"
         R"("is_active":false,"is_reservable":true})"},
        {"a table without its optional fields",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             TableCreateFields bare;
             bare.floorPlanId = u"P1"_s;
             bare.name = u"T2"_s;
             co_await f.createTable(std::move(bare));
         },
         "POST", u"/api/v1/tables"_s,
         R"({"floor_plan_id":"P1","name":"T2","max_capacity":4,"shape":"square"})"},
        {"a table with them",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             TableCreateFields full{.floorPlanId = u"P1"_s,
                                    .name = u"T2"_s,
                                    .maxCapacity = 8,
                                    .sectionId = u"S1"_s,
                                    .shape = TableShape::oval,
                                    .number = u"2"_s,
                                    .minCapacity = 2,
                                    .isActive = true,
                                    .isReservable = false};
             co_await f.createTable(std::move(full));
         },
         "POST", u"/api/v1/tables"_s,
         R"({"floor_plan_id":"P1","name":"T2","max_capacity":8,"shape":"oval","number":"2",)"
         R"("section_id":"S1","min_capacity":2,"is_active":true,"is_reservable":false})"},
        {"a plan without a description",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             co_await f.createFloorPlan(u"Patio"_s, std::nullopt, true);
         },
         "POST", u"/api/v1/floor-plans"_s, R"({"name":"Patio","is_active":true})"},
        {"a plan with one",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             co_await f.createFloorPlan(u"Patio"_s, u"Outside"_s, false);
         },
         "POST", u"/api/v1/floor-plans"_s,
         R"({"name":"Patio","is_active":false,"description":"Outside"})"},
        {"a plan update puts the description before the flag",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             co_await f.updateFloorPlan(u"P9"_s, u"Patio"_s, u"Outside"_s, true);
         },
         "PUT", u"/api/v1/floor-plans/P9"_s,
         R"({"name":"Patio","description":"Outside","is_active":true})"},
        {"a section with a colour",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             co_await f.createSection(u"P9"_s, u"Bar"_s, u"#f80"_s, true);
         },
         "POST", u"/api/v1/sections"_s,
         R"({"name":"Bar","floor_plan_id":"P9","color":"#f80","is_active":true})"},
        {"tables combined in the given order",
         [](FloorPlanApi &f) -> QCoro::Task<> {
             QStringList ids{u"A"_s, u"B"_s, u"C"_s};
             co_await f.combineTables(std::move(ids));
         },
         "POST", u"/api/v1/tables/combine"_s, R"({"table_ids":["A","B","C"]})"},
        {"a split", [](FloorPlanApi &f) -> QCoro::Task<> { co_await f.splitTables(u"CMB1"_s); },
         "POST", u"/api/v1/tables/split"_s, R"({"combination_id":"CMB1"})"},
    };
    restaurant.onJson("POST", u"/api/v1/tables/combine"_s, Json{{"success", true}});
    restaurant.onJson("POST", u"/api/v1/tables/split"_s, Json::object());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::await(c.call(floor()));
        EXPECT_EQ(last().method, c.method);
        EXPECT_EQ(last().path, c.path);
        EXPECT_EQ(lastBodyText(), c.body);
    }
}

TEST_F(FloorPlanApiTest, ListsAskForTheirPlanAndOneBadTableFailsThemAll)
{
    restaurant.onJson(
        "GET", u"/api/v1/tables"_s,
        Json{{"data", Json::array({floorApiTestTable("T1"),
                                   floorApiTestTable("T2", {{"status", "seated"}})})}});
    QList<TableModel> tables = test::await(floor().getTables());
    EXPECT_EQ(last().rawQuery, "");
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[1].status(), TableStatus::occupied);
    test::await(floor().getTables(u"P 1"_s));
    EXPECT_EQ(last().queryValue(u"floor_plan_id"_s), u"P 1"_s);

    // One unknown status, one table that is no object, one wrong kind: nothing partial.
    restaurant.onJson(
        "GET", u"/api/v1/tables"_s,
        Json{{"data", Json::array({floorApiTestTable("T1"),
                                   floorApiTestTable("T2", {{"status", "occupied"}})})}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(floor().getTables())),
                 std::invalid_argument);
    restaurant.onJson("GET", u"/api/v1/tables"_s,
                      Json{{"data", Json::array({floorApiTestTable("T1"), "T2"})}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(floor().getTables())),
                 RecordFormatException);
    restaurant.onJson("GET", u"/api/v1/tables"_s, Json{{"data", {{"id", "T1"}}}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(floor().getTables())), FormatException);
    restaurant.on("GET", u"/api/v1/tables"_s, test::FakeResponse::empty(200));
    EXPECT_THROW(std::rethrow_exception(test::failureOf(floor().getTables())), FormatException);

    // The server's refusal arrives as the client raised it.
    restaurant.onJson("GET", u"/api/v1/floor-plans"_s, Json{{"message", "No access"}}, 403);
    EXPECT_EQ(failureStatus(test::failureOf(floor().getFloorPlans())), 403);
    restaurant.onJson("GET", u"/api/v1/floor-plans"_s,
                      Json{{"data", Json::array({{{"id", "P1"}, {"name", "Main"}}})}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(floor().getFloorPlans())),
                 RecordFormatException);
    restaurant.onJson(
        "GET", u"/api/v1/sections"_s,
        Json{{"data", Json::array({{{"id", "S1"}, {"name", "Bar"}, {"floor_plan_id", "P1"}}})}});
    EXPECT_EQ(test::await(floor().getSections()).size(), 1);
}

TEST_F(FloorPlanApiTest, DeletesReadNothingOfTheAnswer)
{
    restaurant.on("DELETE", u"/api/v1/tables/T1"_s, test::FakeResponse::empty(204));
    restaurant.on("DELETE", u"/api/v1/floor-plans/P1"_s,
                  test::FakeResponse::raw(200, "gone", "text/plain"));
    restaurant.onJson("DELETE", u"/api/v1/sections/S1"_s, Json::object());
    test::await(floor().deleteTable(u"T1"_s));
    test::await(floor().deleteFloorPlan(u"P1"_s));
    test::await(floor().deleteSection(u"S1"_s));
    EXPECT_EQ(restaurant.requests().size(), 3);
    // Headers of the restaurant client go with every call.
    EXPECT_EQ(last().header("X-Restaurant-Id"), "7");
}

} // namespace kelvra
