// The order list holder against a loopback backend on a fake clock: the query its filters
// send, the newest answer winning, the device filter with its top-up against an older server,
// the reload once a server shows it can filter, failures, and the export's parameters.

#include "features/orders/state/orders_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kOrdersListPath = QStringLiteral("/api/v1/orders");

Json ordersTestOrder(const std::string &id, const std::string &source, bool capable = false,
                     Json extra = Json::object())
{
    Json order = {{"id", id},
                  {"order_number", id},
                  {"source_name", source},
                  {"financial_status", "paid"},
                  {"total_price", 10.0},
                  {"supports_location_fulfillment", capable}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        order[it.key()] = it.value();
    return order;
}

// A page of `size` orders, the first `pos` of them till orders, ids "<prefix>-<n>".
Json ordersTestPage(const std::string &prefix, int size, int pos, bool capable = false)
{
    Json data = Json::array();
    for (int i = 0; i < size; ++i)
        data.push_back(
            ordersTestOrder(prefix + "-" + std::to_string(i), i < pos ? "pos" : "web", capable));
    return {{"data", data}};
}

int ordersTestPageOf(const RecordedRequest &request)
{
    return request.queryValue(QStringLiteral("page")).toInt();
}

class OrdersProviderTest : public BackendSessionFixture {
protected:
    std::shared_ptr<OrdersNotifier> holder() { return container.notifier(ordersStateProvider); }
    const OrdersState &state() { return holder()->state(); }
    QList<RecordedRequest> listRequests() { return retail.requests("GET", kOrdersListPath); }
    QStringList shownIds()
    {
        QStringList ids;
        for (const OrderModel &order : state().orders)
            ids << order.id();
        return ids;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return !state().isLoading; }, 5s));
        drainEvents();
    }
};

} // namespace

TEST_F(OrdersProviderTest, TheFiltersMakeOneQueryAndAMarchRangeEndsOnItsLastMillisecond)
{
    retail.onJson("GET", kOrdersListPath, ordersTestPage("a", 3, 0));
    holder()->setPayment(PaymentFilter::partial);
    holder()->setPaymentType(PaymentTypeFilter::bankTransfer);
    holder()->setFulfillment(FulfillmentFilter::restocked);
    holder()->search(QStringLiteral("  "));
    holder()->setDateRange(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::LocalTime),
                           QDateTime(QDate(2026, 3, 3), QTime(0, 0), Qt::LocalTime));
    settle();
    // Each setter sent a request and they may arrive in any order: one more shows the query.
    retail.clearRequests();
    await(holder()->refresh());
    settle();
    ASSERT_EQ(listRequests().size(), 1);

    const RecordedRequest last = listRequests().last();
    const QDateTime startOfMarch(QDate(2026, 3, 1), QTime(0, 0), Qt::LocalTime);
    const int offset = startOfMarch.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(last.queryValue(QStringLiteral("processed_at_min")),
              QStringLiteral("2026-03-01T00:00:00.000") + zone);
    EXPECT_EQ(last.queryValue(QStringLiteral("processed_at_max")),
              QStringLiteral("2026-03-03T23:59:59.999") + zone);
    EXPECT_EQ(last.queryValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(last.queryValue(QStringLiteral("per_page")), QStringLiteral("20"));
    EXPECT_EQ(last.queryValue(QStringLiteral("financial_status")),
              QStringLiteral("partially_paid"));
    EXPECT_EQ(last.queryValue(QStringLiteral("gateway")), QStringLiteral("bank_transfer"));
    EXPECT_EQ(last.queryValue(QStringLiteral("fulfillment_status")), QStringLiteral("restocked"));
    EXPECT_EQ(last.queryValue(QStringLiteral("q")), QStringLiteral("  ")) << "sent as typed";
    EXPECT_FALSE(last.hasQueryItem(QStringLiteral("exclude_pos")));
    EXPECT_FALSE(last.hasQueryItem(QStringLiteral("source_name")));
    EXPECT_EQ(state().orders.size(), 3);
    EXPECT_FALSE(state().hasMore);
    EXPECT_EQ(state().currentPage, 2);

    holder()->search(QString());
    holder()->setChannel(OrderChannelFilter::inStore);
    settle();
    retail.clearRequests();
    await(holder()->refresh());
    settle();
    ASSERT_EQ(listRequests().size(), 1);
    const RecordedRequest inStore = listRequests().last();
    EXPECT_FALSE(inStore.hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(inStore.queryValue(QStringLiteral("source_name")), QStringLiteral("pos"));
    EXPECT_EQ(inStore.queryValue(QStringLiteral("fulfillment_status")), QStringLiteral("restocked"))
        << "kept in the query though its pill is hidden";
}

TEST_F(OrdersProviderTest, ThreeSearchesAnsweredInReverseOrderShowOnlyTheThirdsRows)
{
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &request, const RouteParams &) {
        const QString q = request.queryValue(QStringLiteral("q"));
        const auto delay = std::chrono::milliseconds(400 - 100 * q.size());
        return FakeResponse::json(200, ordersTestPage(q.toStdString(), 2, 0)).withDelay(delay);
    });
    holder()->search(QStringLiteral("a"));
    holder()->search(QStringLiteral("ab"));
    holder()->search(QStringLiteral("abc"));
    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 3; }, 5s));
    clock.advance(100ms); // "abc" answers first
    ASSERT_TRUE(waitUntil([this] { return !state().isLoading; }, 5s));
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("abc-0"), QStringLiteral("abc-1")}));
    clock.advance(300ms); // then "ab", then "a"
    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 0; }, 5s));
    drainEvents(10);
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("abc-0"), QStringLiteral("abc-1")}));
    EXPECT_FALSE(state().isLoading);
}

TEST_F(OrdersProviderTest, OnlineOnAnOlderServerDropsTillOrdersAndFetchesThePageAfterAtOnce)
{
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &request, const RouteParams &) {
        switch (ordersTestPageOf(request)) {
        case 1:
            return FakeResponse::json(200, ordersTestPage("p1", 20, 15));
        case 2:
            return FakeResponse::json(200, ordersTestPage("p2", 20, 2));
        default:
            return FakeResponse::json(200, ordersTestPage("p3", 4, 0));
        }
    });
    holder()->setChannel(OrderChannelFilter::online);
    ASSERT_TRUE(waitUntil([this] { return listRequests().size() >= 2; }, 5s));
    settle();

    const QList<RecordedRequest> sent = listRequests();
    ASSERT_EQ(sent.size(), 2) << "5 rows of page 1 were topped up by page 2 alone";
    EXPECT_EQ(ordersTestPageOf(sent[0]), 1);
    EXPECT_EQ(ordersTestPageOf(sent[1]), 2);
    for (const RecordedRequest &request : sent)
        EXPECT_FALSE(request.hasQueryItem(QStringLiteral("exclude_pos")));
    EXPECT_EQ(state().orders.size(), 5 + 18);
    EXPECT_EQ(state().orders.first().id(), QStringLiteral("p1-15"));
    EXPECT_TRUE(state().hasMore);
    EXPECT_FALSE(state().supportsLocationFulfillment);
}

TEST_F(OrdersProviderTest, TheTopUpAfterOnePageOfFiveStopsAtTenPagesOrAShortPage)
{
    // Each page keeps only one row: the top-up goes on for ten pages, then waits.
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &request, const RouteParams &) {
        return FakeResponse::json(
            200, ordersTestPage("p" + std::to_string(ordersTestPageOf(request)), 20, 19));
    });
    holder()->setChannel(OrderChannelFilter::online);
    ASSERT_TRUE(waitUntil([this] { return listRequests().size() >= 11; }, 5s));
    settle();
    drainEvents(10);
    EXPECT_EQ(listRequests().size(), 1 + kOrdersTopUpPageLimit);
    EXPECT_EQ(state().orders.size(), 11);
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().currentPage, 12);

    // Scrolling on starts a new top-up; a short page ends it.
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(200, ordersTestPage("end", 3, 1));
    });
    retail.clearRequests();
    await(holder()->loadOrders());
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_FALSE(state().hasMore);
    EXPECT_EQ(state().orders.size(), 13);
}

TEST_F(OrdersProviderTest, ACapableServerIsAskedAgainOnceAndKeepsItsExcludePosForTheQuery)
{
    // Page 1 shows the capability; the reload asks the server to filter; page 2 lacks the
    // capability (a mixed page) and page 3 shows it again: neither reloads page 1, and both
    // are still asked with exclude_pos, as the query began.
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &request, const RouteParams &) {
        const bool excluded = request.queryValue(QStringLiteral("exclude_pos")) == "true";
        const int page = ordersTestPageOf(request);
        if (page == 1 && !excluded)
            return FakeResponse::json(200, ordersTestPage("raw", 20, 10, true));
        if (page == 2) {
            Json mixed = ordersTestPage("p2", 20, 0, true);
            mixed["data"][0]["supports_location_fulfillment"] = false;
            return FakeResponse::json(200, mixed);
        }
        return FakeResponse::json(
            200, ordersTestPage("p" + std::to_string(page), page == 3 ? 5 : 20, 0, true));
    });
    holder()->setChannel(OrderChannelFilter::online);
    settle();
    ASSERT_EQ(listRequests().size(), 2);
    EXPECT_FALSE(listRequests()[0].hasQueryItem(QStringLiteral("exclude_pos")));
    EXPECT_EQ(listRequests()[1].queryValue(QStringLiteral("exclude_pos")), QStringLiteral("true"));
    EXPECT_EQ(ordersTestPageOf(listRequests()[1]), 1);
    EXPECT_TRUE(state().supportsLocationFulfillment);
    EXPECT_EQ(state().orders.first().id(), QStringLiteral("p1-0")) << "the raw page was dropped";

    await(holder()->loadOrders());
    EXPECT_FALSE(state().supportsLocationFulfillment) << "page 2 lacks the capability";
    await(holder()->loadOrders());
    const QList<RecordedRequest> sent = listRequests();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(ordersTestPageOf(sent[2]), 2);
    EXPECT_EQ(ordersTestPageOf(sent[3]), 3);
    for (const RecordedRequest &request : sent.mid(1))
        EXPECT_EQ(request.queryValue(QStringLiteral("exclude_pos")), QStringLiteral("true"));
    EXPECT_EQ(state().orders.size(), 45);
    EXPECT_FALSE(state().hasMore);

    // A refresh under a server that keeps flip-flopping reloads page 1 once at most.
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &request, const RouteParams &) {
        const bool excluded = request.queryValue(QStringLiteral("exclude_pos")) == "true";
        return FakeResponse::json(200, ordersTestPage(excluded ? "x" : "raw", 20, 10, !excluded));
    });
    retail.clearRequests();
    await(holder()->refresh());
    settle();
    EXPECT_LE(listRequests().size(), 1 + 1 + kOrdersTopUpPageLimit);
}

TEST_F(OrdersProviderTest, TheQueueOnAnOlderServerKeepsOnlyOpenOnlineOrders)
{
    Json page = Json::array({
        ordersTestOrder("keep-none", "web", false, {{"fulfillment_status", nullptr}}),
        ordersTestOrder("keep-partial", "whatsapp", false, {{"fulfillment_status", "partial"}}),
        ordersTestOrder("till", "pos", false, {{"fulfillment_status", "unfulfilled"}}),
        ordersTestOrder("cancelled", "web", false, {{"is_cancelled", true}}),
        ordersTestOrder("closed", "web", false, {{"closed_at", "2026-12-01T10:00:00Z"}}),
        ordersTestOrder("fulfilled", "web", false, {{"is_fulfilled", true}}),
        ordersTestOrder("shipped", "web", false, {{"fulfillment_status", "shipped"}}),
    });
    retail.onJson("GET", kOrdersListPath, {{"data", page}});
    holder()->setFulfillmentLocation(QStringLiteral("loc-1"));
    holder()->setFulfillment(FulfillmentFilter::fulfilled);
    settle();
    // The earlier filters' requests may reach the server in any order; only the queue's counts.
    retail.clearRequests();
    holder()->setChannel(OrderChannelFilter::queue);
    settle();
    EXPECT_EQ(state().fulfillmentLocationId, std::nullopt) << "a channel change clears it";
    EXPECT_EQ(shownIds(),
              (QStringList{QStringLiteral("keep-none"), QStringLiteral("keep-partial")}));
    ASSERT_EQ(listRequests().size(), 1);
    const RecordedRequest last = listRequests().last();
    EXPECT_FALSE(last.hasQueryItem(QStringLiteral("fulfillment_status")));
    EXPECT_FALSE(last.hasQueryItem(QStringLiteral("exclude_pos")));
    EXPECT_FALSE(holder()->canExport());

    // An empty page keeps what was learned.
    retail.onJson("GET", kOrdersListPath, {{"data", Json::array()}});
    holder()->setPayment(PaymentFilter::paid);
    settle();
    EXPECT_FALSE(state().supportsLocationFulfillment);
    EXPECT_TRUE(state().orders.isEmpty());
}

TEST_F(OrdersProviderTest, AFailedThirdPageKeepsTheRowsAndIsRetried)
{
    retail.on("GET", kOrdersListPath, [](const RecordedRequest &request, const RouteParams &) {
        const int page = ordersTestPageOf(request);
        return FakeResponse::json(200, ordersTestPage("p" + std::to_string(page), 20, 0));
    });
    await(holder()->refresh());
    const OrdersState firstPage = state();
    await(holder()->loadOrders());
    EXPECT_EQ(&state().orders.at(19), &firstPage.orders.at(19))
        << "the orders held are not copied for the next page";
    retail.onJson("GET", kOrdersListPath, {{"message", "Server busy"}}, 500);
    await(holder()->loadOrders());
    EXPECT_EQ(state().orders.size(), 40);
    ASSERT_TRUE(state().error.has_value());
    EXPECT_TRUE(state().error->contains(QStringLiteral("Server busy")))
        << state().error->toStdString();
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().currentPage, 3);
    EXPECT_FALSE(state().isLoading);

    retail.onJson("GET", kOrdersListPath, ordersTestPage("again", 2, 0));
    await(holder()->loadOrders());
    EXPECT_EQ(ordersTestPageOf(listRequests().last()), 3);
    EXPECT_EQ(state().orders.size(), 42);
    EXPECT_EQ(state().error, std::nullopt);
}

TEST_F(OrdersProviderTest, TheExportSendsTheListsDayBoundsWithTheOffset)
{
    retail.onJson("GET", kOrdersListPath, ordersTestPage("a", 1, 0, true));
    holder()->setChannel(OrderChannelFilter::queue);
    holder()->setDateRange(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::LocalTime),
                           QDateTime(QDate(2026, 3, 3), QTime(0, 0), Qt::LocalTime));
    holder()->search(QStringLiteral("Ali"));
    settle();
    ASSERT_TRUE(state().supportsLocationFulfillment);
    ASSERT_TRUE(holder()->canExport());

    retail.on("GET", kOrdersListPath,
              FakeResponse::raw(200, "a,b\n", "text/csv")
                  .withHeader("Content-Disposition", "attachment; filename=\"../../q.csv\""));
    const ReportExportBytes file = await(holder()->exportOrders(QStringLiteral("csv")));
    EXPECT_EQ(file.bytes, QByteArray("a,b\n"));
    EXPECT_EQ(file.filename, QStringLiteral("../../q.csv")) << "left for the saver to clean";
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.header("Accept"), "text/csv");
    EXPECT_EQ(sent.queryValue(QStringLiteral("format")), QStringLiteral("csv"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("fulfillment_status")), QStringLiteral("outstanding"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("exclude_pos")), QStringLiteral("true"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("q")), QStringLiteral("Ali"));
    EXPECT_TRUE(sent.queryValue(QStringLiteral("created_at_min"))
                    .startsWith(QStringLiteral("2026-03-01T00:00:00.000")));
    const QString end = sent.queryValue(QStringLiteral("created_at_max"));
    EXPECT_TRUE(end.startsWith(QStringLiteral("2026-03-03T23:59:59.999"))) << end.toStdString();
    EXPECT_TRUE(end.size() == 29 && (end[23] == u'+' || end[23] == u'-')) << end.toStdString();

    retail.onJson("GET", kOrdersListPath, {{"message", "Exports are switched off"}});
    const auto refusal = failureOf(holder()->exportOrders(QStringLiteral("pdf")));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("paper")), QStringLiteral("a4"));
    EXPECT_EQ(retail.lastRequest().header("Accept"), "application/pdf");
    EXPECT_TRUE(describe(refusal).contains(QStringLiteral("Exports are switched off")));
}

TEST_F(OrdersProviderTest, TheClearAllForgetsTheRowsAndDropsAnAnswerOnItsWay)
{
    retail.onJson("GET", kOrdersListPath, ordersTestPage("a", 3, 0));
    await(holder()->refresh());
    ASSERT_EQ(state().orders.size(), 3);
    retail.on("GET", kOrdersListPath,
              FakeResponse::json(200, ordersTestPage("late", 3, 0)).withDelay(100ms));
    const auto kept = holder();
    kept->search(QStringLiteral("late"));
    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 1; }, 5s));
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::holders))
        await(step(&container, LifeToken()));
    EXPECT_EQ(kept->state(), OrdersState{});
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 0; }, 5s));
    drainEvents(10);
    EXPECT_TRUE(kept->state().orders.isEmpty());
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_NE(holder(), kept);
}
