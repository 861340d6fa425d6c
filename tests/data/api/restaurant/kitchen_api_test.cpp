// The kitchen display's calls over the restaurant connection: their paths, the station and
// ticket ids as one encoded segment, the ticket list that skips what it cannot read, the
// station list that fails whole, the all-day counts, the ticket actions' keys (kept while the
// outcome is open), and the demo bistro's tickets built from its sent orders.

#include "data/api/restaurant/kitchen_api.h"

#include "data/api/api_client.h"
#include "data/api/request_failure.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/log_capture.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class KitchenApiTest : public test::BackendSessionFixture {
protected:
    KitchenApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
    }
    KitchenApi &kitchen() { return *container.read(kitchenApiProvider); }

    static Json ticketJson(const char *id, const char *station)
    {
        return Json{{"id", id},
                    {"order_id", "o1"},
                    {"station_id", station},
                    {"created_at", "2026-12-15T09:00:00"},
                    {"items", {{{"order_item_id", "oi-1"}, {"name", "Soup"}}}}};
    }
};

using KitchenAction = std::function<QCoro::Task<KitchenTicketModel>(KitchenApi &, QString)>;

struct KitchenActionCase {
    const char *name;
    KitchenAction call;
};

const KitchenActionCase kKitchenActionCases[] = {
    {"start", [](KitchenApi &api, QString id) { return api.startTicket(std::move(id)); }},
    {"ready", [](KitchenApi &api, QString id) { return api.markTicketReady(std::move(id)); }},
    {"bump", [](KitchenApi &api, QString id) { return api.bumpTicket(std::move(id)); }},
    {"recall", [](KitchenApi &api, QString id) { return api.recallTicket(std::move(id)); }},
    {"requeue", [](KitchenApi &api, QString id) { return api.requeueTicket(std::move(id)); }},
};

QStringList kitchenTicketIds(const QList<KitchenTicketModel> &tickets)
{
    QStringList ids;
    for (const KitchenTicketModel &ticket : tickets)
        ids << ticket.id();
    return ids;
}

} // namespace

TEST_F(KitchenApiTest, ReadsAskTheirPathsWithoutAQuery)
{
    restaurant.onJson("GET", u"/api/v1/kitchen/tickets"_s,
                      Json{{"data", {ticketJson("t1", "ks-1"), ticketJson("t2", "ks-2")}}});
    restaurant.onJson("GET", u"/api/v1/kitchen/tickets/station/ks-2"_s,
                      Json{{"data", {ticketJson("t2", "ks-2")}}});
    restaurant.onJson("GET", u"/api/v1/kitchen/stations"_s,
                      Json{{"data",
                            {{{"id", "ks-1"}, {"name", "Grill"}, {"restaurant_id", "7"}},
                             {{"id", "ks-3"}, {"name", "Bar"}, {"output_mode", "printer_only"}}}}});

    EXPECT_EQ(kitchenTicketIds(test::await(kitchen().getTickets())), (QStringList{"t1", "t2"}));
    EXPECT_TRUE(restaurant.lastRequest().rawQuery.isEmpty());

    const QList<KitchenTicketModel> station = test::await(kitchen().getTicketsByStation(u"ks-2"_s));
    EXPECT_EQ(kitchenTicketIds(station), QStringList{"t2"});
    EXPECT_EQ(station.at(0).items().at(0).orderItemId(), "oi-1");
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/kitchen/tickets/station/ks-2");
    EXPECT_TRUE(restaurant.lastRequest().rawQuery.isEmpty());

    const QList<KitchenStationModel> stations = test::await(kitchen().getStations());
    ASSERT_EQ(stations.size(), 2);
    EXPECT_EQ(stations[0].storeId(), "7");
    EXPECT_TRUE(stations[0].showsOnKds());
    EXPECT_FALSE(stations[1].showsOnKds());
    EXPECT_TRUE(restaurant.lastRequest().rawQuery.isEmpty());
    EXPECT_EQ(restaurant.lastRequest().header("x-restaurant-id"), "7");
}

TEST_F(KitchenApiTest, AStationIdStaysOneEncodedSegment)
{
    QStringList asked;
    restaurant.on("GET", u"/api/v1/kitchen/tickets/station/:station"_s,
                  [&asked](const test::RecordedRequest &request, const test::RouteParams &params) {
                      asked << params.value(u"station"_s);
                      EXPECT_TRUE(request.rawQuery.isEmpty()) << request.rawQuery.toStdString();
                      return test::FakeResponse::json(200, Json{{"data", Json::array()}});
                  });
    for (const QString &id : {u"ks/../1"_s, u"ks?station=2"_s, u"ks#3"_s, u"ks 4"_s})
        EXPECT_TRUE(test::await(kitchen().getTicketsByStation(id)).isEmpty());
    EXPECT_EQ(asked, (QStringList{u"ks/../1"_s, u"ks?station=2"_s, u"ks#3"_s, u"ks 4"_s}));

    restaurant.clearRequests();
    for (const QString &id : {u""_s, u".."_s})
        EXPECT_THROW(test::await(kitchen().getTicketsByStation(id)), InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty()) << "nothing is sent for a refused id";
}

TEST_F(KitchenApiTest, ATicketListSkipsWhatDoesNotReadAndLogsOnlyTheBadTickets)
{
    Json badType = ticketJson("t-bad", "ks-1");
    badType["order_type"] = "room_service";
    const Json body{{"data", {3, ticketJson("t1", "ks-1"), badType, ticketJson("t2", "ks-1")}}};
    {
        const test::LogCapture log("kelvra.KitchenApi");
        EXPECT_EQ(kitchenTicketIds(KitchenApi::_parseTickets(body)), (QStringList{"t1", "t2"}));
        ASSERT_EQ(log.entries().size(), 2) << log.all().toStdString();
        EXPECT_TRUE(
            log.entries()[0].startsWith(u"[KitchenApi] failed to parse ticket idx=2 id=t-bad: "_s))
            << log.entries()[0].toStdString();
    }
    {
        const test::LogCapture log("kelvra.KitchenApi");
        EXPECT_TRUE(KitchenApi::_parseTickets(Json{{"data", Json::array()}}).isEmpty());
        EXPECT_TRUE(log.entries().isEmpty());
    }
    for (const Json &answer :
         {Json::object(), Json{{"data", nullptr}}, Json{{"data", Json::object()}}, Json(nullptr)})
        EXPECT_THROW(KitchenApi::_parseTickets(answer), RecordFormatException) << answer.dump();

    restaurant.onJson("GET", u"/api/v1/kitchen/tickets"_s, Json{{"tickets", Json::array()}});
    EXPECT_THROW(test::await(kitchen().getTickets()), RecordFormatException);
}

TEST_F(KitchenApiTest, ATicketAnswerReadsAsTheClientDecodesItsText)
{
    const QByteArray tooDeep = QByteArray(200, '[') + QByteArray(200, ']');
    struct Case {
        const char *name;
        QByteArray body;
        QByteArray type;
        bool nestingRefused;
    };
    const Case cases[] = {
        {"no body", QByteArray(), "application/json", false},
        {"blank JSON", "  \n", "application/json", false},
        {"text that is no JSON", "{\"data\": [", "application/json", false},
        {"a list as plain text", "{\"data\": []}", "text/plain", false},
        {"nested past the limit", tooDeep, "application/json", true},
    };
    for (const Case &c : cases) {
        restaurant.on("GET", u"/api/v1/kitchen/tickets/station/ks-1"_s,
                      [&c](const test::RecordedRequest &, const test::RouteParams &) {
                          return test::FakeResponse::raw(200, c.body, c.type);
                      });
        if (c.nestingRefused)
            EXPECT_THROW(test::await(kitchen().getTicketsByStation(u"ks-1"_s)), FormatException)
                << c.name;
        else
            EXPECT_THROW(test::await(kitchen().getTicketsByStation(u"ks-1"_s)),
                         RecordFormatException)
                << c.name;
    }

    restaurant.on("GET", u"/api/v1/kitchen/tickets/station/ks-1"_s,
                  [](const test::RecordedRequest &, const test::RouteParams &) {
                      return test::FakeResponse::raw(
                          200, R"({"data": [{"id": "t1", "order_id": "o1", "station_id": "ks-1",
                                   "created_at": "2026-12-15T09:00:00", "items": []}]})",
                          "application/vnd.kitchen+json; charset=utf-8");
                  });
    EXPECT_EQ(kitchenTicketIds(test::await(kitchen().getTicketsByStation(u"ks-1"_s))),
              QStringList{"t1"});

    restaurant.onJson("GET", u"/api/v1/kitchen/tickets/station/ks-1"_s, Json{{"error", "gone"}},
                      503);
    EXPECT_THROW(test::await(kitchen().getTicketsByStation(u"ks-1"_s)), RequestFailure);
}

TEST_F(KitchenApiTest, OneStationThatDoesNotReadFailsTheList)
{
    restaurant.onJson(
        "GET", u"/api/v1/kitchen/stations"_s,
        Json{{"data",
              {{{"id", "ks-1"}, {"name", "Grill"}},
               {{"id", "ks-2"}, {"name", "Cold"}, {"warning_threshold_seconds", 90}}}}});
    EXPECT_THROW(test::await(kitchen().getStations()), RecordFormatException);
}

TEST_F(KitchenApiTest, TheBistroSendsATicketPerStationOfASubmittedOrder)
{
    test::registerDemoRestaurantRoutes(restaurant);
    store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
    store->set(u"selected_restaurant_id"_s, QString::fromLatin1(test::demo::kBistroId));

    const auto ticketsOf = [](const QList<KitchenTicketModel> &tickets, const QString &orderId) {
        QList<KitchenTicketModel> of;
        for (const KitchenTicketModel &ticket : tickets) {
            if (ticket.orderId() == orderId)
                of << ticket;
        }
        return of;
    };
    // Table 2 has its drink out and two dishes still to send.
    const QList<KitchenTicketModel> before =
        ticketsOf(test::await(kitchen().getTickets()), u"ro-1001"_s);
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0].stationId(), "ks-3");

    auto submit = restaurantClient()->post(u"/api/v1/orders/ro-1001/submit"_s);
    test::await(std::move(submit));

    const QList<KitchenTicketModel> after =
        ticketsOf(test::await(kitchen().getTickets()), u"ro-1001"_s);
    ASSERT_EQ(after.size(), 3);
    QStringList stations;
    for (const KitchenTicketModel &ticket : after) {
        stations << ticket.stationId() + u'=' + ticket.stationName();
        ASSERT_EQ(ticket.items().size(), 1);
        EXPECT_FALSE(ticket.items()[0].orderItemId().isEmpty());
        EXPECT_TRUE(ticket.isFired());
    }
    EXPECT_EQ(stations, (QStringList{"ks-3=Bar", "ks-1=Grill", "ks-2=Cold Kitchen"}));
    EXPECT_EQ(after[1].items()[0].orderItemId(), "roi-1001-2");
    EXPECT_EQ(after[1].items()[0].name(), "Chicken Burger");
    EXPECT_EQ(after[1].items()[0].modifiers().at(0).fullDisplay(), "Medium");
    EXPECT_EQ(after[1].status(), KitchenTicketStatus::newTicket);
    EXPECT_EQ(after[0].status(), KitchenTicketStatus::served);
    EXPECT_EQ(after[2].items()[0].orderItemId(), "roi-1001-3");

    const QList<KitchenTicketModel> grill = test::await(kitchen().getTicketsByStation(u"ks-1"_s));
    ASSERT_FALSE(grill.isEmpty());
    for (const KitchenTicketModel &ticket : grill)
        EXPECT_EQ(ticket.stationId(), "ks-1");
    EXPECT_EQ(ticketsOf(grill, u"ro-1001"_s).size(), 1);

    // The stations these tickets name are the ones the bistro lists.
    QStringList listed;
    for (const KitchenStationModel &station : test::await(kitchen().getStations()))
        listed << station.id() + u'=' + station.name() +
                      (station.showsOnKds() ? QString() : u" (printer)"_s);
    EXPECT_EQ(listed, (QStringList{"ks-1=Grill", "ks-2=Cold Kitchen", "ks-3=Bar (printer)",
                                   "ks-4=Pastry"}));
}

TEST_F(KitchenApiTest, AllDayCountsNameAStationOnlyWhenGiven)
{
    restaurant.onJson("GET", u"/api/v1/kitchen/all-day"_s,
                      Json{{"data",
                            {{"items",
                              {{{"name", "Burger"}, {"total_quantity", 3}, {"order_count", 2}},
                               {{"name", "Soup"}, {"total_quantity", 1}}}},
                             {"total_items", 4}}}});
    struct Case {
        const char *name;
        std::optional<QString> station;
        QString query;
    };
    const Case cases[] = {
        {"every station", std::nullopt, QString()},
        {"one station", u"ks-1"_s, u"station_id=ks-1"_s},
        {"an id a query would split", u"a&b=c"_s, u"station_id=a%26b%3Dc"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AllDayCount counts = test::await(kitchen().getAllDayCount(c.station));
        EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/kitchen/all-day");
        EXPECT_EQ(QString::fromUtf8(restaurant.lastRequest().rawQuery), c.query);
        if (c.station) {
            EXPECT_EQ(restaurant.lastRequest().queryValue(u"station_id"_s), *c.station);
        }
        ASSERT_EQ(counts.items.size(), 2);
        EXPECT_EQ(counts.items[0].name, "Burger");
        EXPECT_EQ(counts.items[0].totalQuantity, 3);
    }

    for (const Json &answer : {Json{{"data", Json::array()}}, Json{{"items", Json::array()}}}) {
        restaurant.onJson("GET", u"/api/v1/kitchen/all-day"_s, answer);
        EXPECT_THROW(test::await(kitchen().getAllDayCount()), RecordFormatException)
            << answer.dump();
    }
}

TEST_F(KitchenApiTest, EachActionPutsItsPathWithoutABodyUnderAFreshKey)
{
    const QRegularExpression keyForm(u"^kds_[0-9a-f-]{36}$"_s);
    for (const KitchenActionCase &c : kKitchenActionCases) {
        SCOPED_TRACE(c.name);
        const QString path = u"/api/v1/kitchen/tickets/t 1/"_s + QString::fromLatin1(c.name);
        Json answered = ticketJson("t 1", "ks-1");
        answered["status"] = "in_progress";
        restaurant.on("PUT", u"/api/v1/kitchen/tickets/:id/"_s + QString::fromLatin1(c.name),
                      test::FakeResponse::json(200, Json{{"data", answered}}));
        restaurant.clearRequests();

        const KitchenTicketModel ticket = test::await(c.call(kitchen(), u"t 1"_s));
        test::await(c.call(kitchen(), u"t 1"_s));

        EXPECT_EQ(ticket.id(), "t 1");
        EXPECT_EQ(ticket.status(), KitchenTicketStatus::inProgress);
        const QList<test::RecordedRequest> sent = restaurant.requests();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].method, "PUT");
        EXPECT_EQ(sent[0].rawPath, "/api/v1/kitchen/tickets/t%201/" + QByteArray(c.name));
        EXPECT_TRUE(sent[0].body.isEmpty());
        const QString first = QString::fromUtf8(sent[0].header("Idempotency-Key"));
        const QString second = QString::fromUtf8(sent[1].header("Idempotency-Key"));
        EXPECT_TRUE(keyForm.match(first).hasMatch()) << first.toStdString();
        EXPECT_TRUE(keyForm.match(second).hasMatch()) << second.toStdString();
        EXPECT_NE(first, second) << "a settled action's next call is a new write";
    }
}

TEST_F(KitchenApiTest, AnOpenOutcomeResendsItsKeyAndADefiniteAnswerEndsIt)
{
    const Json good{{"data", ticketJson("t1", "ks-1")}};
    struct Case {
        const char *name;
        test::FakeResponse first;
        bool keyKept;
    };
    const Case cases[] = {
        {"gateway time-out", test::FakeResponse::json(504, Json{{"message", "Upstream"}}), true},
        {"request time-out", test::FakeResponse::json(408, Json::object()), true},
        {"server error", test::FakeResponse::json(500, Json{{"message", "Boom"}}), true},
        {"an answer that does not read", test::FakeResponse::json(200, Json{{"data", 3}}), true},
        {"refused", test::FakeResponse::json(422, Json{{"message", "Already bumped"}}), false},
        {"not found", test::FakeResponse::json(404, Json{{"message", "Gone"}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onSequence("PUT", u"/api/v1/kitchen/tickets/t1/bump"_s,
                              {c.first, test::FakeResponse::json(200, good)});
        restaurant.onJson("PUT", u"/api/v1/kitchen/tickets/t1/start"_s, good);
        restaurant.clearRequests();

        EXPECT_ANY_THROW(test::await(kitchen().bumpTicket(u"t1"_s)));
        // Another action of the same ticket is another write with its own key.
        test::await(kitchen().startTicket(u"t1"_s));
        test::await(kitchen().bumpTicket(u"t1"_s));
        test::await(kitchen().bumpTicket(u"t1"_s));

        const QList<test::RecordedRequest> bumps =
            restaurant.requests("PUT", u"/api/v1/kitchen/tickets/t1/bump"_s);
        ASSERT_EQ(bumps.size(), 3);
        const QByteArray failed = bumps[0].header("Idempotency-Key");
        EXPECT_EQ(bumps[1].header("Idempotency-Key") == failed, c.keyKept);
        EXPECT_NE(bumps[2].header("Idempotency-Key"), bumps[1].header("Idempotency-Key"))
            << "the answer after the retry settles it";
        EXPECT_NE(restaurant.requests("PUT", u"/api/v1/kitchen/tickets/t1/start"_s)
                      .at(0)
                      .header("Idempotency-Key"),
                  failed);
    }
}

TEST_F(KitchenApiTest, ATicketIdStaysOneEncodedSegment)
{
    QStringList asked;
    restaurant.on("PUT", u"/api/v1/kitchen/tickets/:ticket/ready"_s,
                  [&asked](const test::RecordedRequest &, const test::RouteParams &params) {
                      asked << params.value(u"ticket"_s);
                      return test::FakeResponse::json(200, Json{{"data", ticketJson("x", "ks")}});
                  });
    for (const QString &id : {u"t/../1"_s, u"t?x=2"_s, u"t#3"_s})
        test::await(kitchen().markTicketReady(id));
    EXPECT_EQ(asked, (QStringList{u"t/../1"_s, u"t?x=2"_s, u"t#3"_s}));

    restaurant.clearRequests();
    for (const KitchenActionCase &c : kKitchenActionCases) {
        for (const QString &id : {u""_s, u"."_s, u".."_s})
            EXPECT_THROW(test::await(c.call(kitchen(), id)), InvalidPathArgument) << c.name;
    }
    EXPECT_TRUE(restaurant.requests().isEmpty()) << "nothing is sent for a refused id";
}

TEST_F(KitchenApiTest, TheBistroKitchenMovesATicketAndAnswersARepeatedKeyOnce)
{
    test::registerDemoRestaurantRoutes(restaurant);
    store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
    store->set(u"selected_restaurant_id"_s, QString::fromLatin1(test::demo::kBistroId));
    auto submit = restaurantClient()->post(u"/api/v1/orders/ro-1001/submit"_s);
    test::await(std::move(submit));
    const auto statusOf = [this](const QString &id) {
        for (const KitchenTicketModel &ticket : test::await(kitchen().getTickets())) {
            if (ticket.id() == id)
                return wireText(ticket.status());
        }
        return u"gone"_s;
    };
    const QString grill = u"kt-ro-1001-ks-1"_s;
    ASSERT_EQ(statusOf(grill), "new");

    const AllDayCount before = test::await(kitchen().getAllDayCount(u"ks-1"_s));
    ASSERT_FALSE(before.items.isEmpty());
    const auto burgers = [](const AllDayCount &counts) {
        for (const AllDayCountItem &item : counts.items) {
            if (item.name == u"Chicken Burger"_s)
                return item.totalQuantity;
        }
        return std::int64_t(0);
    };
    EXPECT_GE(burgers(before), 1);

    EXPECT_EQ(test::await(kitchen().startTicket(grill)).status(), KitchenTicketStatus::inProgress);
    EXPECT_EQ(statusOf(grill), "in_progress");
    EXPECT_EQ(test::await(kitchen().bumpTicket(grill)).status(), KitchenTicketStatus::served);
    EXPECT_EQ(statusOf(grill), "served");
    EXPECT_LT(burgers(test::await(kitchen().getAllDayCount(u"ks-1"_s))), burgers(before));

    // The same recall sent twice under one key is one recall: the second gets the first answer.
    RequestOptions options;
    options.headers.insert("Idempotency-Key", "kds_demo-recall");
    const QString recallPath = u"/api/v1/kitchen/tickets/"_s + grill + u"/recall"_s;
    auto first = restaurantClient()->put(recallPath, RequestBody(), options);
    const HttpResponse recalled = test::await(std::move(first));
    auto again = restaurantClient()->put(recallPath, RequestBody(), options);
    EXPECT_EQ(test::await(std::move(again)).body, recalled.body);
    EXPECT_EQ(fieldOf(fieldOf(recalled.body, "data"), "status"), "recalled");

    EXPECT_EQ(test::await(kitchen().requeueTicket(grill)).status(), KitchenTicketStatus::newTicket);
    EXPECT_EQ(statusOf(grill), "new");
    try {
        test::await(kitchen().recallTicket(grill));
        ADD_FAILURE() << "a new ticket cannot be recalled";
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.status(), 422);
    }
}

TEST_F(KitchenApiTest, APaidCounterOrderStaysOnItsStationUntilItIsBumped)
{
    test::registerDemoRestaurantRoutes(restaurant);
    store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
    store->set(u"selected_restaurant_id"_s, QString::fromLatin1(test::demo::kBistroId));
    // Counter service: the takeout order is sent and paid in full before the Grill cooks it.
    auto creating = restaurantClient()->post(
        u"/api/v1/orders"_s, Json{{"type", "takeout"},
                                  {"guest_count", 1},
                                  {"items", {{{"menu_item_id", "mi-7"}, {"quantity", 1}}}}});
    const Json created = fieldOf(fieldOf(test::await(std::move(creating)).body, "data"), "order");
    const QString orderId = QString::fromStdString(fieldOf(created, "id").get<std::string>());
    auto submitting = restaurantClient()->post(u"/api/v1/orders/"_s + orderId + u"/submit"_s);
    test::await(std::move(submitting));
    auto reading = restaurantClient()->get(u"/api/v1/orders/"_s + orderId);
    const Json due = fieldOf(fieldOf(test::await(std::move(reading)).body, "data"), "amount_due");
    auto paying = restaurantClient()->post(
        u"/api/v1/orders/"_s + orderId + u"/payment"_s,
        Json{{"method", "credit_card"}, {"amount", due}, {"request_id", "counter-pay-1"}});
    ASSERT_EQ(fieldOf(fieldOf(test::await(std::move(paying)).body, "order"), "status"), "paid");

    const QString ticketId = u"kt-"_s + orderId + u"-ks-1"_s;
    const auto listed = [this, &ticketId] {
        QStringList where;
        for (const KitchenTicketModel &ticket : test::await(kitchen().getTickets()))
            if (ticket.id() == ticketId)
                where << u"all="_s + wireText(ticket.status());
        for (const KitchenTicketModel &ticket :
             test::await(kitchen().getTicketsByStation(u"ks-1"_s)))
            if (ticket.id() == ticketId)
                where << u"ks-1="_s + wireText(ticket.status());
        return where;
    };
    EXPECT_EQ(listed(), (QStringList{u"all=new"_s, u"ks-1=new"_s}));
    const auto curries = [](const AllDayCount &counts) {
        for (const AllDayCountItem &item : counts.items)
            if (item.name == u"Reef Fish Curry"_s)
                return item.totalQuantity;
        return std::int64_t(0);
    };
    const std::int64_t toMake = curries(test::await(kitchen().getAllDayCount(u"ks-1"_s)));
    EXPECT_GE(toMake, 1) << "the paid dish is still to make";

    EXPECT_EQ(test::await(kitchen().startTicket(ticketId)).status(),
              KitchenTicketStatus::inProgress);
    EXPECT_EQ(listed(), (QStringList{u"all=in_progress"_s, u"ks-1=in_progress"_s}));
    EXPECT_EQ(test::await(kitchen().bumpTicket(ticketId)).status(), KitchenTicketStatus::served);
    EXPECT_TRUE(listed().isEmpty()) << "a bumped ticket of a paid order leaves the kitchen";
    EXPECT_EQ(curries(test::await(kitchen().getAllDayCount(u"ks-1"_s))), toMake - 1);
}

} // namespace kelvra
