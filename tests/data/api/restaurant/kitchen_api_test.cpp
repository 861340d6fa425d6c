// The kitchen display's reads over the restaurant connection: their paths, the station id as
// one encoded segment, the ticket list that skips what it cannot read, the station list that
// fails whole, and the demo bistro's tickets built from its sent orders.

#include "data/api/restaurant/kitchen_api.h"

#include "data/api/api_client.h"
#include "foundation/constants/invalid_path_argument.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(listed, (QStringList{"ks-1=Grill", "ks-2=Cold Kitchen", "ks-3=Bar (printer)"}));
}

} // namespace kelvra
