// The kitchen station client over the restaurant connection: its paths and bodies, the store
// it names in every request (or the client's own restaurant without one), and the routing
// rows it accepts.

#include "data/api/restaurant/kitchen_station_api.h"

#include "data/api/api_client.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <optional>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class KitchenStationApiTest : public test::BackendSessionFixture {
protected:
    KitchenStationApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
        answerEverything(test::FakeResponse::json(200, Json{{"data", {{"id", "ks-9"}}}}));
    }
    void answerEverything(const test::FakeResponse &answer)
    {
        restaurant.on("*", u"/api/v1/kitchen/stations"_s, answer);
        restaurant.on("*", u"/api/v1/kitchen/stations/*"_s, answer);
    }
    KitchenStationApi api(std::optional<QString> storeId = u"21"_s)
    {
        return KitchenStationApi(restaurantClient(), std::move(storeId));
    }
};

} // namespace

TEST_F(KitchenStationApiTest, WritesSendTheirPathsAndBodiesForTheStore)
{
    KitchenStationApi stations = api();
    const Json created =
        test::await(stations.create(u"Grill"_s, Json{{"type", "grill"}, {"sort_order", 2}}));
    EXPECT_EQ(fieldOf(fieldOf(created, "data"), "id"), "ks-9");
    test::await(stations.create(u"Grill"_s, Json{{"name", "Pass"}, {"type", "expo"}}));
    test::await(stations.update(u"ks 9"_s, Json{{"is_active", false}}));
    test::await(stations.remove(u"ks 9"_s));
    test::await(stations.saveRouting(u"ks-9"_s, QStringList{u"mi-1"_s, u"mi-2"_s}));
    test::await(stations.list(true));
    test::await(stations.list());

    const QList<test::RecordedRequest> sent = restaurant.requests();
    ASSERT_EQ(sent.size(), 7);
    struct Expected {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QByteArray body;
    };
    const Expected expected[] = {
        {"POST", "/api/v1/kitchen/stations", "",
         R"({"name":"Grill","type":"grill","sort_order":2})"},
        {"POST", "/api/v1/kitchen/stations", "", R"({"name":"Pass","type":"expo"})"},
        {"PUT", "/api/v1/kitchen/stations/ks%209", "", R"({"is_active":false})"},
        {"DELETE", "/api/v1/kitchen/stations/ks%209", "", ""},
        {"PUT", "/api/v1/kitchen/stations/ks-9/routing", "",
         R"({"menu_item_ids":["mi-1","mi-2"]})"},
        {"GET", "/api/v1/kitchen/stations", "active_only=false", ""},
        {"GET", "/api/v1/kitchen/stations", "", ""},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].method, expected[i].method);
        EXPECT_EQ(sent[i].rawPath, expected[i].path);
        EXPECT_EQ(sent[i].rawQuery, expected[i].query);
        EXPECT_EQ(sent[i].body.isEmpty() ? QByteArray()
                                         : QByteArray::fromStdString(sent[i].json().dump()),
                  expected[i].body);
        EXPECT_EQ(sent[i].header("x-restaurant-id"), "21") << "the store wins over the client's";
    }

    restaurant.clearRequests();
    test::await(api(std::nullopt).list());
    EXPECT_EQ(restaurant.lastRequest().header("x-restaurant-id"), "7");

    for (const QString &id : {u""_s, u".."_s}) {
        EXPECT_THROW(test::await(stations.update(id, Json::object())), InvalidPathArgument);
        EXPECT_THROW(test::await(stations.remove(id)), InvalidPathArgument);
        EXPECT_THROW(test::await(stations.getRouting(id)), InvalidPathArgument);
    }
    EXPECT_EQ(restaurant.requests().size(), 1);
}

TEST_F(KitchenStationApiTest, EmptyAnswersAreEmptyObjectsButRoutingMustBeAList)
{
    answerEverything(test::FakeResponse::empty(204));
    KitchenStationApi stations = api();
    EXPECT_EQ(test::await(stations.list()), Json::object());
    EXPECT_EQ(test::await(stations.create(u"Grill"_s)), Json::object());
    EXPECT_EQ(test::await(stations.update(u"ks-1"_s, Json::object())), Json::object());

    struct Case {
        const char *name;
        test::FakeResponse answer;
        std::optional<int> rows; // none: refused as unreadable
    };
    const Case cases[] = {
        {"no body", test::FakeResponse::empty(200), std::nullopt},
        {"data is an object", test::FakeResponse::json(200, Json{{"data", Json::object()}}),
         std::nullopt},
        {"a bare list", test::FakeResponse::json(200, Json::array({Json::object()})), std::nullopt},
        {"an empty list", test::FakeResponse::json(200, Json{{"data", Json::array()}}), 0},
        {"two rows",
         test::FakeResponse::json(
             200, Json{{"data", {{{"menu_item_id", "mi-1"}}, {{"menu_item_id", "mi-2"}}}}}),
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("GET", u"/api/v1/kitchen/stations/ks-1/routing"_s, c.answer);
        if (!c.rows) {
            try {
                test::await(stations.getRouting(u"ks-1"_s));
                ADD_FAILURE() << "read";
            } catch (const FormatException &error) {
                EXPECT_EQ(error.message(), "Invalid station menu routing response.");
            }
            continue;
        }
        const QList<Json> rows = test::await(stations.getRouting(u"ks-1"_s));
        ASSERT_EQ(rows.size(), *c.rows);
        if (*c.rows == 2) {
            EXPECT_EQ(fieldOf(rows[1], "menu_item_id"), "mi-2");
        }
    }

    restaurant.onJson("GET", u"/api/v1/kitchen/stations/ks-1/routing"_s,
                      Json{{"data", {Json::object(), 4}}});
    EXPECT_THROW(test::await(stations.getRouting(u"ks-1"_s)), RecordFormatException);
}

} // namespace kelvra
