// The order, reservation and staff calls the floor's table actions use, over the restaurant
// connection: presenting a check in two requests, the shapes of an order change's answer, the
// deletion of a reservation and the staff list read whole or not at all.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/api/restaurant/staff_api.h"
#include "data/api/restaurant/staff_api_provider.h"

#include "data/api/request_failure.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json orderApiTestOrder(const char *id = "O1")
{
    return Json{{"id", id},
                {"order_number", "R-1"},
                {"status", "ready"},
                {"created_at", "2026-12-15T09:00:00Z"}};
}

Json orderApiTestTable(const char *id, const char *status)
{
    return Json{{"id", id}, {"name", id}, {"floor_plan_id", "P1"}, {"status", status}};
}

class RestaurantOrderApiTest : public test::BackendSessionFixture {
protected:
    RestaurantOrderApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
    }

    RestaurantOrderApi &orders() { return *container.read(restaurantOrderApiProvider); }
};

} // namespace

TEST_F(RestaurantOrderApiTest, PresentingACheckFindsItsIdThenPresentsIt)
{
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", {{"id", 42}}}});
    restaurant.onJson(
        "POST", u"/api/v1/orders/O1/checks/42/present"_s,
        Json{{"data", {{"id", 42}}}, {"table", orderApiTestTable("T1", "check_presented")}});
    const std::optional<TableModel> table = test::await(orders().presentCheck(u"O1"_s));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->status(), TableStatus::checkPresented);
    EXPECT_TRUE(restaurant.lastRequest().body.isEmpty());
    EXPECT_EQ(restaurant.requests().size(), 2);

    // The table is read beside "data" only; without one the floor reloads instead.
    restaurant.onJson("POST", u"/api/v1/orders/O1/checks/42/present"_s,
                      Json{{"data", {{"table", orderApiTestTable("T1", "check_presented")}}}});
    EXPECT_FALSE(test::await(orders().presentCheck(u"O1"_s)));
    restaurant.on("POST", u"/api/v1/orders/O1/checks/42/present"_s, test::FakeResponse::empty());
    EXPECT_FALSE(test::await(orders().presentCheck(u"O1"_s)));
}

TEST_F(RestaurantOrderApiTest, ACheckWithoutAnIdIsNeverPresented)
{
    const Json answers[] = {
        Json{{"data", {{"id", ""}}}},
        Json{{"data", {{"total", 10}}}},
        Json{{"data", Json::array({{{"id", "C1"}}})}},
        Json{{"id", "C1"}},
    };
    for (const Json &answer : answers) {
        SCOPED_TRACE(answer.dump());
        restaurant.clearRequests();
        restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, answer);
        try {
            test::await(orders().presentCheck(u"O1"_s));
            ADD_FAILURE() << "presented";
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), "The backend did not return a check ID");
        }
        EXPECT_EQ(restaurant.requests().size(), 1);
    }
    // A refusal of the check read arrives as the client raised it.
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"message", "No check"}}, 404);
    EXPECT_EQ(failureStatus(test::failureOf(orders().presentCheck(u"O1"_s))), 404);
}

TEST_F(RestaurantOrderApiTest, ATransferNamesItsTargetAndReadsBothTables)
{
    restaurant.onJson("POST", u"/api/v1/orders/O1/transfer"_s,
                      Json{{"data",
                            {{"order", orderApiTestOrder()},
                             {"target_table", orderApiTestTable("T2", "ordered")},
                             {"source_table", orderApiTestTable("T1", "dirty")}}}});
    const OrderMutationResult result = test::await(orders().transferOrder(u"O1"_s, u"T2"_s));
    EXPECT_EQ(restaurant.lastRequest().body, R"({"table_id":"T2"})");
    EXPECT_EQ(result.order.id(), "O1");
    EXPECT_EQ(result.order.status(), RestaurantOrderStatus::ready);
    ASSERT_TRUE(result.table);
    EXPECT_EQ(result.table->id(), "T2");
    ASSERT_TRUE(result.sourceTable);
    EXPECT_EQ(result.sourceTable->status(), TableStatus::dirty);

    restaurant.onJson("POST", u"/api/v1/orders/O1/close"_s, Json{{"data", orderApiTestOrder()}});
    const OrderMutationResult closed = test::await(orders().closeOrder(u"O1"_s));
    EXPECT_EQ(closed.order.orderNumber(), "R-1");
    EXPECT_FALSE(closed.table);
    EXPECT_TRUE(restaurant.lastRequest().body.isEmpty());

    restaurant.onJson("POST", u"/api/v1/orders/O1/close"_s, Json{{"success", true}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().closeOrder(u"O1"_s))),
                 FormatException);
    restaurant.onJson("POST", u"/api/v1/orders/O1/close"_s,
                      Json{{"data", {{"order", {{"id", "O1"}}}}}});
    EXPECT_THROW(std::rethrow_exception(test::failureOf(orders().closeOrder(u"O1"_s))),
                 RecordFormatException);
}

TEST(OrderMutationResultShapes, TheOrderAndItsTablesComeFromTheirMembers)
{
    struct Case {
        const char *name;
        Json answer;
        std::optional<QString> table;
        std::optional<QString> source;
    };
    const Case cases[] = {
        {"the whole object is the order", orderApiTestOrder(), std::nullopt, std::nullopt},
        {"an order that is no object leaves the whole as the order",
         [] {
             Json j = orderApiTestOrder();
             j["order"] = "O1";
             j["table"] = orderApiTestTable("T1", "ordered");
             return j;
         }(),
         std::nullopt, std::nullopt},
        {"table wins over target table",
         Json{{"order", orderApiTestOrder()},
              {"table", orderApiTestTable("T1", "ordered")},
              {"target_table", orderApiTestTable("T2", "ordered")}},
         u"T1"_s, std::nullopt},
        {"a null table gives way to the target",
         Json{{"order", orderApiTestOrder()},
              {"table", nullptr},
              {"target_table", orderApiTestTable("T2", "ordered")}},
         u"T2"_s, std::nullopt},
        {"tables that are no objects are none",
         Json{{"order", orderApiTestOrder()},
              {"table", "T1"},
              {"target_table", orderApiTestTable("T2", "ordered")},
              {"source_table", 3}},
         std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderMutationResult result = OrderMutationResult::fromJson(c.answer);
        EXPECT_EQ(result.order.id(), "O1");
        EXPECT_EQ(result.table ? std::optional(result.table->id()) : std::nullopt, c.table);
        EXPECT_EQ(result.sourceTable ? std::optional(result.sourceTable->id()) : std::nullopt,
                  c.source);
    }
    // A table that fails to read fails the answer.
    EXPECT_THROW(
        OrderMutationResult::fromJson(
            Json{{"order", orderApiTestOrder()}, {"table", orderApiTestTable("T1", "occupied")}}),
        std::invalid_argument);
}

TEST_F(RestaurantOrderApiTest, AReservationIsDeletedByItsPath)
{
    restaurant.on("DELETE", u"/api/v1/reservations/RES 1"_s, test::FakeResponse::empty());
    test::await(container.read(reservationApiProvider)->deleteReservation(u"RES 1"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/reservations/RES%201");
    restaurant.onJson("DELETE", u"/api/v1/reservations/R2"_s, Json{{"message", "Gone"}}, 404);
    EXPECT_EQ(failureStatus(test::failureOf(
                  container.read(reservationApiProvider)->deleteReservation(u"R2"_s))),
              404);
}

TEST_F(RestaurantOrderApiTest, TheStaffListAsksForEveryoneAndIsReadWhole)
{
    const Json aisha{{"id", "S1"}, {"first_name", "Aisha"}, {"role", "server"}};
    const Json ali{{"id", "S2"}, {"first_name", "Ali"}, {"status", "inactive"}};
    restaurant.onJson("GET", u"/api/v1/staff"_s, Json{{"data", Json::array({aisha, ali})}});
    const auto staff = container.read(staffApiProvider);
    const QList<RestaurantStaffModel> members = test::await(staff->getStaff());
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "active_only=false");
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].id(), "S1");
    EXPECT_EQ(members[1].status(), StaffStatus::inactive);

    const Json bad[] = {
        Json{{"data", Json::array({aisha, "S2"})}},
        Json{{"data", Json::array({aisha, {{"id", "S3"}, {"hourly_rate", "ten"}}})}},
        Json{{"data", aisha}},
    };
    for (const Json &answer : bad) {
        SCOPED_TRACE(answer.dump());
        restaurant.onJson("GET", u"/api/v1/staff"_s, answer);
        EXPECT_TRUE(test::failureOf(staff->getStaff()));
    }
}

} // namespace kelvra
