// The bistro's demo floor asked over loopback through the restaurant client, as a demo run
// asks it: what is served, and how the table actions change the reads that follow.

#include "data/api/api_client.h"
#include "data/api/request_failure.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/staff_model.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoRestaurantFloorRoutesTest : public BackendSessionFixture {
protected:
    DemoRestaurantFloorRoutesTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
    }

    static Json dataOf(QCoro::Task<HttpResponse> call)
    {
        return await(std::move(call)).body["data"];
    }
    Json get(const QString &path, ApiClient::QueryParameters query = {})
    {
        return dataOf(restaurantClient()->get(path, std::move(query)));
    }
    Json post(const QString &path, Json body = Json::object())
    {
        return dataOf(restaurantClient()->post(path, std::move(body)));
    }
    Json put(const QString &path, Json body)
    {
        return dataOf(restaurantClient()->put(path, std::move(body)));
    }

    // The table of that name as the table list serves it now.
    Json table(const char *name)
    {
        for (const Json &each : get(u"/api/v1/tables"_s)) {
            if (fieldOf(each, "name") == name)
                return each;
        }
        ADD_FAILURE() << "no table " << name;
        return Json::object();
    }
    static QString idOf(const Json &record) { return json::toQString(fieldOf(record, "id")); }
    static QString tablePath(const Json &record, const char *action = "")
    {
        return u"/api/v1/tables/"_s + idOf(record) + QLatin1String(action);
    }

    // The status and the message of a refused call.
    struct Refusal {
        int status = 0;
        std::string message;
    };
    static Refusal refusalOf(QCoro::Task<HttpResponse> call)
    {
        const std::exception_ptr failure = failureOf(std::move(call));
        Refusal refusal{failureStatus(failure).value_or(0), {}};
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            refusal.message = error.what();
        }
        return refusal;
    }
};

const QString kDemoFloorTablesPath = u"/api/v1/tables"_s;
const QString kDemoFloorServerAhmed = demo::bistroStaffId(602);

} // namespace

TEST_F(DemoRestaurantFloorRoutesTest, TheBistroHasTwoFloorsOfTwelveTablesInEveryServiceState)
{
    const Json plans = get(u"/api/v1/floor-plans"_s);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(fieldOf(plans[0], "name"), "Main Dining");
    EXPECT_EQ(fieldOf(plans[0], "is_default"), true);
    EXPECT_EQ(fieldOf(plans[1], "name"), "Terrace");
    EXPECT_EQ(fieldOf(plans[1], "is_default"), false);
    EXPECT_EQ(fieldOf(plans[0], "restaurant_id"), demo::kBistroId);
    EXPECT_EQ(fieldOf(plans[0], "sections").size(), 2u);
    EXPECT_EQ(fieldOf(plans[1], "sections").size(), 1u);
    const FloorLayoutModel layout = FloorLayoutModel::fromJson(fieldOf(plans[0], "layout"));
    EXPECT_EQ(layout.width(), 1000);
    EXPECT_EQ(layout.height(), 800);

    const Json sections = get(u"/api/v1/sections"_s);
    ASSERT_EQ(sections.size(), 3u);
    const QRegularExpression colour(u"^#[0-9A-F]{6}$"_s);
    std::size_t listed = 0;
    for (const Json &section : sections) {
        const FloorSectionModel read = FloorSectionModel::fromJson(section);
        EXPECT_TRUE(colour.match(read.color().value_or(QString())).hasMatch()) << section.dump();
        listed += read.tableIds().size();
    }
    EXPECT_EQ(listed, 12u) << "every table is in a section";

    const Json tables = get(kDemoFloorTablesPath);
    ASSERT_EQ(tables.size(), 12u);
    QSet<QString> statuses;
    int primaries = 0;
    int combined = 0;
    int foodReady = 0;
    for (const Json &each : tables) {
        statuses.insert(json::toQString(fieldOf(each, "status")));
        EXPECT_GE(fieldOf(each, "position_x").get<int>(), 0);
        EXPECT_LE(fieldOf(each, "position_x").get<int>() + fieldOf(each, "width").get<int>(), 1000)
            << fieldOf(each, "name");
        EXPECT_LE(fieldOf(each, "position_y").get<int>() + fieldOf(each, "height").get<int>(), 800)
            << fieldOf(each, "name");
        combined += fieldOf(each, "is_combined") == true;
        primaries += fieldOf(each, "is_combination_primary") == true;
        foodReady += fieldOf(each, "current_order_status") == "ready" &&
                     fieldOf(each, "current_order_id").is_string();
        if (fieldOf(each, "status") == "seated" || fieldOf(each, "status") == "ordered" ||
            fieldOf(each, "status") == "check_presented") {
            EXPECT_TRUE(fieldOf(each, "current_order_id").is_string()) << fieldOf(each, "name");
            EXPECT_TRUE(fieldOf(each, "server_name").is_string()) << fieldOf(each, "name");
            EXPECT_TRUE(fieldOf(each, "current_order_total").is_number()) << fieldOf(each, "name");
            EXPECT_TRUE(
                QDateTime::fromString(json::toQString(fieldOf(each, "seated_at")), Qt::ISODate)
                    .isValid());
        }
    }
    EXPECT_EQ(statuses,
              (QSet<QString>{u"available"_s, u"seated"_s, u"ordered"_s, u"check_presented"_s,
                             u"reserved"_s, u"dirty"_s, u"blocked"_s}));
    EXPECT_EQ(combined, 2);
    EXPECT_EQ(primaries, 1);
    EXPECT_EQ(foodReady, 1);
    EXPECT_EQ(table("T5")["reservation_guest_name"], "Hawwa Nashid");

    const Json terrace = get(kDemoFloorTablesPath, {{u"floor_plan_id"_s, idOf(plans[1])}});
    ASSERT_EQ(terrace.size(), 4u);
    for (const Json &each : terrace)
        EXPECT_EQ(fieldOf(each, "floor_plan_id"), fieldOf(plans[1], "id"));

    // Another restaurant's floor is not served.
    store->set(u"selected_restaurant_id"_s, u"99"_s);
    EXPECT_EQ(refusalOf(restaurantClient()->get(kDemoFloorTablesPath)).status, 403);
}

TEST_F(DemoRestaurantFloorRoutesTest, TheStaffListOffersServersByUuid)
{
    const Json all = get(u"/api/v1/staff"_s, {{u"active_only"_s, u"false"_s}});
    ASSERT_EQ(all.size(), 5u);
    const QRegularExpression uuid(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    QStringList names;
    for (const Json &member : all) {
        const RestaurantStaffModel read = RestaurantStaffModel::fromJson(member);
        EXPECT_TRUE(uuid.match(read.id()).hasMatch()) << member.dump();
        names << read.fullName();
    }
    EXPECT_EQ(names.mid(0, 2), (QStringList{u"Fathimath Zahir"_s, u"Ahmed Rizwan"_s}));
    EXPECT_EQ(get(u"/api/v1/staff"_s, {{u"active_only"_s, u"true"_s}}).size(), 4u);
}

TEST_F(DemoRestaurantFloorRoutesTest, SeatingThenBussingATableShowsInLaterReads)
{
    const Json free = table("T1");
    const Json seated =
        post(tablePath(free, "/seat"),
             Json{{"guest_count", 2}, {"server_id", kDemoFloorServerAhmed.toStdString()}});
    ASSERT_TRUE(fieldOf(seated, "order_id").is_string());
    EXPECT_EQ(fieldOf(fieldOf(seated, "table"), "current_order_id"), fieldOf(seated, "order_id"));
    EXPECT_EQ(fieldOf(fieldOf(seated, "table"), "status"), "seated");

    const Json after = table("T1");
    EXPECT_EQ(fieldOf(after, "status"), "seated");
    EXPECT_EQ(fieldOf(after, "guest_count"), 2);
    EXPECT_EQ(fieldOf(after, "server_name"), "Ahmed Rizwan");
    EXPECT_EQ(fieldOf(after, "current_order_id"), fieldOf(seated, "order_id"));
    const QDateTime seatedAt =
        QDateTime::fromString(json::toQString(fieldOf(after, "seated_at")), Qt::ISODate);
    EXPECT_EQ(seatedAt, clock.now()) << "seated as the backend's clock reads";
    // The new order is one the order calls know.
    EXPECT_TRUE(
        get(u"/api/v1/orders/"_s + json::toQString(fieldOf(seated, "order_id")) + u"/check"_s)["id"]
            .is_string());

    const Json bussed = post(tablePath(free, "/bus"));
    EXPECT_EQ(fieldOf(bussed, "status"), "available");
    const Json cleared = table("T1");
    EXPECT_EQ(fieldOf(cleared, "status"), "available");
    for (const char *key : {"current_order_id", "guest_count", "server_name", "seated_at"})
        EXPECT_TRUE(fieldOf(cleared, key).is_null()) << key;

    struct Case {
        const char *what;
        QString path;
        Json body;
        int status;
    };
    const Case refused[] = {
        {"a table with guests", tablePath(table("T2"), "/seat"), Json{{"guest_count", 2}}, 422},
        {"no guests", tablePath(free, "/seat"), Json{{"guest_count", 0}}, 422},
        {"an inactive server", tablePath(free, "/seat"),
         Json{{"guest_count", 2}, {"server_id", demo::bistroStaffId(605).toStdString()}}, 422},
        {"an unknown table", u"/api/v1/tables/tbl-99/seat"_s, Json{{"guest_count", 2}}, 404},
    };
    for (const Case &c : refused) {
        const Refusal refusal = refusalOf(restaurantClient()->post(c.path, c.body));
        EXPECT_EQ(refusal.status, c.status) << c.what;
    }
    EXPECT_EQ(refusalOf(restaurantClient()->post(u"/api/v1/tables/tbl-99/bus"_s)).message,
              "Table not found");
    EXPECT_EQ(table("T1")["status"], "available") << "nothing refused was seated";
}

TEST_F(DemoRestaurantFloorRoutesTest, TablesCombineOnOneFloorAndSplitAgain)
{
    const Json t1 = table("T1");
    const Json p1 = table("P1");
    const Json p2 = table("P2");
    // Each refused for one reason alone: T1, P1 and P2 are free and single.
    struct Case {
        const char *what;
        Json ids;
    };
    const Case refused[] = {
        {"one table", Json::array({fieldOf(t1, "id")})},
        {"the same table twice", Json::array({fieldOf(t1, "id"), fieldOf(t1, "id")})},
        {"a dirty table", Json::array({fieldOf(t1, "id"), table("T6")["id"]})},
        {"an already combined table", Json::array({fieldOf(t1, "id"), table("T7")["id"]})},
        {"two floors", Json::array({fieldOf(t1, "id"), fieldOf(p1, "id")})},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(refusalOf(restaurantClient()->post(u"/api/v1/tables/combine"_s,
                                                     Json{{"table_ids", c.ids}}))
                      .status,
                  422)
            << c.what;
    }
    EXPECT_EQ(table("T1")["is_combined"], false);

    const Json combination =
        post(u"/api/v1/tables/combine"_s,
             Json{{"table_ids", Json::array({fieldOf(p1, "id"), fieldOf(p2, "id")})}});
    const Json combinationId = fieldOf(combination, "combination_id");
    ASSERT_TRUE(combinationId.is_string());
    const Json primary = table("P1");
    const Json joined = table("P2");
    EXPECT_EQ(fieldOf(primary, "is_combined"), true);
    EXPECT_EQ(fieldOf(primary, "is_combination_primary"), true);
    EXPECT_EQ(fieldOf(joined, "is_combination_primary"), false);
    EXPECT_EQ(fieldOf(primary, "combination_id"), combinationId);
    EXPECT_EQ(fieldOf(joined, "combination_id"), combinationId);
    EXPECT_EQ(fieldOf(primary, "combined_table_ids"), Json::array({fieldOf(p2, "id")}));
    EXPECT_EQ(fieldOf(primary, "combined_capacity"), 4);

    post(u"/api/v1/tables/split"_s, Json{{"combination_id", combinationId}});
    for (const char *name : {"P1", "P2"}) {
        const Json split = table(name);
        EXPECT_EQ(fieldOf(split, "is_combined"), false) << name;
        EXPECT_TRUE(fieldOf(split, "combination_id").is_null()) << name;
        EXPECT_EQ(fieldOf(split, "combined_table_ids"), Json::array()) << name;
    }
    EXPECT_EQ(refusalOf(restaurantClient()->post(u"/api/v1/tables/split"_s,
                                                 Json{{"combination_id", combinationId}}))
                  .status,
              404);
    EXPECT_EQ(table("T7")["combination_id"], "comb-1") << "the other pair stays together";
}

TEST_F(DemoRestaurantFloorRoutesTest, AStatusChangeAndAnEditShowInLaterReads)
{
    const Json dirty = table("T6");
    EXPECT_EQ(put(tablePath(dirty, "/status"), Json{{"status", "available"}})["status"],
              "available");
    EXPECT_EQ(table("T6")["status"], "available");
    put(tablePath(dirty, "/status"), Json{{"status", "blocked"}});
    EXPECT_EQ(table("T6")["status"], "blocked");

    // The record's word for seated guests is not one the backend takes.
    for (const char *unknown : {"occupied", "closed"}) {
        EXPECT_EQ(refusalOf(restaurantClient()->put(tablePath(dirty, "/status"),
                                                    Json{{"status", unknown}}))
                      .status,
                  422)
            << unknown;
    }
    EXPECT_EQ(refusalOf(restaurantClient()->put(u"/api/v1/tables/tbl-99/status"_s,
                                                Json{{"status", "dirty"}}))
                  .status,
              404);

    // A table moved on the canvas keeps everything else.
    const Json moved =
        put(tablePath(dirty),
            Json{{"position_x", 500}, {"position_y", 620}, {"width", 140}, {"height", 90}});
    EXPECT_EQ(fieldOf(moved, "position_x"), 500);
    EXPECT_EQ(table("T6")["height"], 90);
    EXPECT_EQ(table("T6")["status"], "blocked");
    EXPECT_EQ(table("T6")["shape"], fieldOf(dirty, "shape"));
    EXPECT_EQ(
        refusalOf(restaurantClient()->put(tablePath(dirty), Json{{"shape", "hexagon"}})).status,
        422);
    // Into the terrace's section from the main floor: refused.
    EXPECT_EQ(
        refusalOf(restaurantClient()->put(tablePath(dirty), Json{{"section_id", "sec-3"}})).status,
        422);
}

TEST_F(DemoRestaurantFloorRoutesTest, ASectionsServerIsNamedOnItsTables)
{
    const Json sections = get(u"/api/v1/sections"_s);
    const Json &patio = sections[2];
    ASSERT_EQ(fieldOf(patio, "name"), "Patio");
    const QString assign = u"/api/v1/sections/"_s + idOf(patio) + u"/assign"_s;
    const Json assigned = put(assign, Json{{"server_id", demo::bistroStaffId(603).toStdString()}});
    EXPECT_EQ(fieldOf(assigned, "id"), fieldOf(patio, "id"));
    EXPECT_EQ(fieldOf(assigned, "server_name"), "Aminath Leena");
    for (const Json &each : get(kDemoFloorTablesPath)) {
        if (fieldOf(each, "section_id") == fieldOf(patio, "id")) {
            EXPECT_EQ(fieldOf(each, "server_name"), "Aminath Leena") << fieldOf(each, "name");
        } else if (fieldOf(each, "name") == "T1") {
            EXPECT_TRUE(fieldOf(each, "server_name").is_null());
        }
    }
    EXPECT_EQ(refusalOf(restaurantClient()->put(
                            assign, Json{{"server_id", demo::bistroStaffId(605).toStdString()}}))
                  .status,
              422)
        << "inactive";
    EXPECT_EQ(
        refusalOf(restaurantClient()->put(u"/api/v1/sections/sec-99/assign"_s,
                                          Json{{"server_id", kDemoFloorServerAhmed.toStdString()}}))
            .status,
        404);
}

TEST_F(DemoRestaurantFloorRoutesTest, TheOrderCallsMoveTheirTablesThroughService)
{
    // The check of T2's order is presented.
    const Json t2 = table("T2");
    const QString t2Order = u"/api/v1/orders/"_s + json::toQString(fieldOf(t2, "current_order_id"));
    const Json check = get(t2Order + u"/check"_s);
    const Json presented =
        post(t2Order + u"/checks/"_s + json::toQString(fieldOf(check, "id")) + u"/present"_s);
    EXPECT_EQ(fieldOf(fieldOf(presented, "table"), "status"), "check_presented");
    EXPECT_EQ(table("T2")["status"], "check_presented");
    EXPECT_EQ(refusalOf(restaurantClient()->post(t2Order + u"/checks/chk-nope/present"_s)).status,
              404);

    // T4's guests pay and leave.
    const QString t4Order = u"/api/v1/orders/"_s + json::toQString(table("T4")["current_order_id"]);
    const Json closed = post(t4Order + u"/close"_s);
    EXPECT_EQ(fieldOf(fieldOf(closed, "order"), "status"), "closed");
    EXPECT_EQ(fieldOf(fieldOf(closed, "order"), "order_type"), "dine_in");
    EXPECT_TRUE(fieldOf(fieldOf(closed, "order"), "items").is_array());
    EXPECT_EQ(fieldOf(fieldOf(closed, "table"), "status"), "dirty");
    EXPECT_TRUE(table("T4")["current_order_id"].is_null());
    EXPECT_EQ(refusalOf(restaurantClient()->post(t4Order + u"/close"_s)).status, 422);

    // T3's party moves to T1 with its ready food.
    const Json t3 = table("T3");
    const Json target = table("T1");
    const QString t3Order = u"/api/v1/orders/"_s + json::toQString(fieldOf(t3, "current_order_id"));
    const Json moved = post(t3Order + u"/transfer"_s, Json{{"table_id", fieldOf(target, "id")}});
    EXPECT_EQ(fieldOf(fieldOf(moved, "order"), "table_id"), fieldOf(target, "id"));
    EXPECT_EQ(fieldOf(fieldOf(moved, "table"), "id"), fieldOf(target, "id"));
    EXPECT_EQ(fieldOf(fieldOf(moved, "source_table"), "id"), fieldOf(t3, "id"));
    const Json t1 = table("T1");
    EXPECT_EQ(fieldOf(t1, "status"), "ordered");
    EXPECT_EQ(fieldOf(t1, "current_order_id"), fieldOf(t3, "current_order_id"));
    EXPECT_EQ(fieldOf(t1, "current_order_status"), "ready");
    EXPECT_EQ(fieldOf(t1, "guest_count"), fieldOf(t3, "guest_count"));
    EXPECT_EQ(table("T3")["status"], "available");
    EXPECT_TRUE(table("T3")["current_order_id"].is_null());
    // Onto a table with guests: refused.
    EXPECT_EQ(refusalOf(restaurantClient()->post(t3Order + u"/transfer"_s,
                                                 Json{{"table_id", table("P4")["id"]}}))
                  .status,
              422);
    EXPECT_EQ(refusalOf(restaurantClient()->post(u"/api/v1/orders/ro-1/close"_s)).message,
              "Order not found");

    // T5's booking is cancelled.
    const Json t5 = table("T5");
    await(restaurantClient()->del(u"/api/v1/reservations/"_s +
                                  json::toQString(fieldOf(t5, "reservation_id"))));
    const Json freed = table("T5");
    EXPECT_EQ(fieldOf(freed, "status"), "available");
    EXPECT_TRUE(fieldOf(freed, "reservation_id").is_null());
    EXPECT_TRUE(fieldOf(freed, "reservation_guest_name").is_null());
    EXPECT_EQ(refusalOf(restaurantClient()->del(u"/api/v1/reservations/"_s +
                                                json::toQString(fieldOf(t5, "reservation_id"))))
                  .status,
              404);
}
