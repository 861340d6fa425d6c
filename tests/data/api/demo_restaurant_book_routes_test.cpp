// The bistro's demo keeps one book, asked over loopback through the program's own clients: the
// orders rung up and paid on the floor join the history the demo starts with, and the
// dashboard, the operational report with its CSV and the analytics count the same orders and
// money for any period asked.

#include "data/api/restaurant/analytics_v2_api.h"
#include "data/api/restaurant/analytics_v2_api_provider.h"
#include "data/api/restaurant/restaurant_dashboard_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/api/restaurant/restaurant_reports_api.h"
#include "data/models/restaurant/operational_report.h"
#include "data/models/restaurant/restaurant_dashboard_overview.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QSet>

#include <cmath>
#include <cstdint>
#include <string>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoRestaurantBookRoutesTest : public BackendSessionFixture {
protected:
    DemoRestaurantBookRoutesTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
    }

    RestaurantOrderApi &orders() { return *container.read(restaurantOrderApiProvider); }

    QDate today() const { return clock.now().toLocalTime().date(); }
    static QString day(const QDate &date) { return date.toString(Qt::ISODate); }

    RestaurantDashboardPeriod dashboard(const QDate &from, const QDate &to)
    {
        return overview(from, to).periods.value(0);
    }
    RestaurantDashboardOverview overview(const QDate &from, const QDate &to)
    {
        return await(container.read(restaurantDashboardApiProvider)->overview(day(from), day(to)));
    }
    OperationalReport report(const QDate &from, const QDate &to)
    {
        return await(container.read(restaurantReportsApiProvider)
                         ->operational({day(from), day(to), std::nullopt, std::nullopt}));
    }
    QList<QByteArray> csv(const QDate &from, const QDate &to, const char *section)
    {
        const QByteArray bytes =
            await(container.read(restaurantReportsApiProvider)
                      ->exportOperational(day(from), day(to), QString::fromLatin1(section),
                                          std::nullopt, std::nullopt));
        return bytes.trimmed().split('\n');
    }

    Json tableNamed(const char *name)
    {
        const Json tables = await(restaurantClient()->get(u"/api/v1/tables"_s)).body["data"];
        for (const Json &each : tables)
            if (fieldOf(each, "name") == name)
                return each;
        ADD_FAILURE() << "no table " << name;
        return Json::object();
    }

    struct RungUp {
        QString number;
        std::int64_t totalCents = 0;
        std::int64_t netCents = 0;
    };
    // An order of `items` opened (at `table` when one is named), sent and paid in full.
    RungUp ringUp(RestaurantOrderType type, const char *table, Json items, const char *method,
                  const QString &key)
    {
        RestaurantOrderCreateRequest opening;
        opening.type = type;
        opening.items = std::move(items);
        opening.guestCount = 3;
        if (table)
            opening.tableId = json::toQString(fieldOf(tableNamed(table), "id"));
        opening.serverId = demo::bistroStaffId(602);
        const OrderMutationResult created = await(orders().createOrder(opening, key));
        await(orders().submitOrder(created.order.id()));
        const RestaurantOrderModel order = await(orders().getOrder(created.order.id()));
        OrderPaymentRequest payment;
        payment.amountCents = order.amountDueCents();
        payment.method = QString::fromLatin1(method);
        if (payment.method == u"cash"_s)
            payment.cashTenderedCents = order.amountDueCents() + 5000;
        payment.requestId = key + u"-pay"_s;
        await(orders().processPayment(order.id(), payment));
        return {order.orderNumber(), order.totalCents(),
                order.subtotalCents() - order.discountAmountCents()};
    }

    // The menu's item names, as the menu routes serve them.
    QSet<QString> menuNames()
    {
        QSet<QString> names;
        for (int page = 1; page < 10; ++page) {
            const Json body = await(restaurantClient()->get(u"/api/v1/menu-items"_s,
                                                            {{u"page"_s, QString::number(page)}}))
                                  .body;
            for (const Json &item : fieldOf(body, "data"))
                names.insert(json::toQString(fieldOf(item, "name")));
            if (page >= fieldOf(fieldOf(body, "meta"), "last_page").get<int>())
                break;
        }
        return names;
    }

    static std::int64_t cents(const Json &amount)
    {
        return amount.is_number() ? std::llround(amount.get<double>() * 100.0) : -1;
    }
};

// The cells of a section's row whose first cell reads `key`; empty when none does.
QList<OperationalReportCell> rowOf(const OperationalReport &report, const char *section,
                                   const QString &key)
{
    const OperationalReportSection *found = report.section(QString::fromLatin1(section));
    if (!found)
        return {};
    for (const QList<OperationalReportCell> &row : found->rows)
        if (!row.isEmpty() && row.first().text == key)
            return row;
    return {};
}

} // namespace

// Two orders rung up and paid on the floor today, and one left open: the dashboard's day, the
// report's summary, its daily and orders sections and their CSVs each count the two paid ones
// on top of what the day held, and agree with each other before and after.
TEST_F(DemoRestaurantBookRoutesTest, OrdersPaidOnTheFloorAreCountedAlikeByTheDashboardAndTheReport)
{
    const QDate day = today();
    const RestaurantDashboardPeriod dashboardBefore = dashboard(day, day);
    const OperationalReport reportBefore = report(day, day);
    EXPECT_EQ(dashboardBefore.orders, reportBefore.summary.orders);
    EXPECT_EQ(dashboardBefore.salesCents, reportBefore.summary.totalCents);

    const RungUp dineIn = ringUp(RestaurantOrderType::dineIn, "T1",
                                 Json::array({{{"menu_item_id", "mi-8"}, {"quantity", 1}},
                                              {{"menu_item_id", "mi-19"}, {"quantity", 2}}}),
                                 "card", u"book-1"_s);
    const RungUp takeout =
        ringUp(RestaurantOrderType::takeout, nullptr,
               Json::array({{{"menu_item_id", "mi-9"}, {"quantity", 1}}}), "cash", u"book-2"_s);
    RestaurantOrderCreateRequest open;
    open.items = Json::array({{{"menu_item_id", "mi-5"}, {"quantity", 1}}});
    await(orders().createOrder(open, u"book-3"_s));
    ASSERT_GT(dineIn.totalCents, 0);
    ASSERT_GT(takeout.totalCents, 0);

    const RestaurantDashboardOverview after = overview(day, day);
    const OperationalReport reportAfter = report(day, day);
    ASSERT_FALSE(after.periods.isEmpty());
    EXPECT_EQ(after.periods[0].orders, dashboardBefore.orders + 2);
    EXPECT_EQ(after.periods[0].salesCents,
              dashboardBefore.salesCents + dineIn.totalCents + takeout.totalCents);
    EXPECT_EQ(after.periods[0].covers, dashboardBefore.covers + 3) << "the dine-in party";
    EXPECT_EQ(reportAfter.summary.orders, reportBefore.summary.orders + 2);
    EXPECT_EQ(reportAfter.summary.totalCents,
              reportBefore.summary.totalCents + dineIn.totalCents + takeout.totalCents);
    EXPECT_EQ(reportAfter.summary.netSalesCents,
              reportBefore.summary.netSalesCents + dineIn.netCents + takeout.netCents);
    EXPECT_EQ(after.periods[0].orders, reportAfter.summary.orders);
    EXPECT_EQ(after.periods[0].salesCents, reportAfter.summary.totalCents);
    EXPECT_EQ(after.periods[0].covers, reportAfter.summary.covers);
    ASSERT_EQ(after.trend.size(), 1);
    EXPECT_EQ(after.trend[0].orders, reportAfter.summary.orders);
    EXPECT_EQ(after.trend[0].salesCents, reportAfter.summary.totalCents);

    for (const RungUp &rung : {dineIn, takeout}) {
        const QList<OperationalReportCell> row = rowOf(reportAfter, "orders", rung.number);
        ASSERT_FALSE(row.isEmpty()) << rung.number.toStdString();
        EXPECT_EQ(row.last().cents, rung.totalCents);
    }
    const QList<OperationalReportCell> daily =
        rowOf(reportAfter, "daily", day.toString(Qt::ISODate));
    ASSERT_EQ(daily.size(), 3);
    EXPECT_EQ(daily[1].number, reportAfter.summary.orders);
    EXPECT_EQ(daily[2].cents, reportAfter.summary.netSalesCents);

    // The CSVs are the same rows.
    const QList<QByteArray> dailyCsv = csv(day, day, "daily");
    ASSERT_EQ(dailyCsv.size(), 2);
    EXPECT_EQ(dailyCsv[1],
              day.toString(Qt::ISODate).toLatin1() + ',' +
                  QByteArray::number(qint64(reportAfter.summary.orders)) + ',' +
                  QByteArray::number(reportAfter.summary.netSalesCents / 100.0, 'f', 2));
    const QList<QByteArray> ordersCsv = csv(day, day, "orders");
    EXPECT_EQ(ordersCsv.size(), qsizetype(reportAfter.summary.orders) + 1);
    bool listed = false;
    for (const QByteArray &line : ordersCsv)
        listed = listed || line.startsWith(takeout.number.toLatin1() + ',');
    EXPECT_TRUE(listed) << "the takeout order is a row of the orders CSV";
}

// The history the demo starts with is one book too: for a day, a week and a month before
// today, the dashboard's period, its days and its best sellers are the report's.
TEST_F(DemoRestaurantBookRoutesTest, TheDemosHistoryReadsTheSameInTheDashboardAndTheReport)
{
    const QSet<QString> menu = menuNames();
    const QDate yesterday = today().addDays(-1);
    const struct {
        QDate from;
        QDate to;
    } periods[] = {
        {yesterday, yesterday}, {today().addDays(-6), today()}, {today().addDays(-30), yesterday}};
    for (const auto &period : periods) {
        SCOPED_TRACE(day(period.from).toStdString() + " to " + day(period.to).toStdString());
        const RestaurantDashboardOverview board = overview(period.from, period.to);
        const OperationalReport sheet = report(period.from, period.to);
        ASSERT_FALSE(board.periods.isEmpty());
        EXPECT_GT(sheet.summary.orders, 0);
        EXPECT_EQ(board.periods[0].orders, sheet.summary.orders);
        EXPECT_EQ(board.periods[0].salesCents, sheet.summary.totalCents);
        EXPECT_EQ(board.periods[0].covers, sheet.summary.covers);
        EXPECT_EQ(board.periods[0].refundsCents, sheet.summary.refundsCents);
        ASSERT_EQ(board.trend.size(), sheet.section(u"daily"_s)->rows.size());
        for (const RestaurantDashboardTrendDay &trendDay : board.trend)
            EXPECT_EQ(trendDay.orders, rowOf(sheet, "daily", trendDay.date).value(1).number)
                << trendDay.date.toStdString();
        for (const RestaurantDashboardTopItem &item : board.topItems) {
            EXPECT_TRUE(menu.contains(item.name)) << item.name.toStdString();
            EXPECT_LE(item.salesCents, board.periods[0].salesCents) << item.name.toStdString();
            const QList<OperationalReportCell> row = rowOf(sheet, "items", item.name);
            ASSERT_EQ(row.size(), 3) << item.name.toStdString();
            EXPECT_EQ(row[1].number, item.quantity) << item.name.toStdString();
        }
        const OperationalReportSection *items = sheet.section(u"items"_s);
        std::int64_t itemsNet = 0;
        for (const QList<OperationalReportCell> &row : items->rows) {
            EXPECT_TRUE(menu.contains(row[0].text)) << row[0].text.toStdString();
            itemsNet += row[2].cents;
        }
        EXPECT_EQ(itemsNet, sheet.summary.netSalesCents) << "the items make the net sales";
    }
}

// Analytics reads the same book: its orders and revenue are the report's, each best seller is
// on the menu and none sold more than the period took, on a day with only the floor's orders
// as on a month of history.
TEST_F(DemoRestaurantBookRoutesTest, AnalyticsBestSellersAreOnTheMenuAndNeverAboveThePeriodsRevenue)
{
    ringUp(RestaurantOrderType::dineIn, "T1",
           Json::array({{{"menu_item_id", "mi-8"}, {"quantity", 4}}}), "card", u"book-a"_s);
    const QSet<QString> menu = menuNames();
    const std::shared_ptr<AnalyticsV2Api> analytics = container.read(analyticsV2ApiProvider);
    for (const int back : {0, 6, 29}) {
        const QDate from = today().addDays(-back);
        SCOPED_TRACE(back);
        const Json summary =
            fieldOf(await(analytics->salesSummary(day(from), day(today()))), "data");
        const OperationalReport sheet = report(from, today());
        const std::int64_t gross = cents(fieldOf(fieldOf(summary, "revenue"), "gross"));
        EXPECT_EQ(gross, sheet.summary.totalCents);
        EXPECT_EQ(cents(fieldOf(fieldOf(summary, "revenue"), "net")), sheet.summary.netSalesCents);
        EXPECT_EQ(fieldOf(fieldOf(summary, "orders"), "total"), Json(sheet.summary.orders));
        const Json sellers =
            fieldOf(fieldOf(await(analytics->menuPerformance(day(from), day(today()))), "data"),
                    "top_sellers");
        ASSERT_FALSE(sellers.empty());
        for (const Json &seller : sellers) {
            const QString name = json::toQString(fieldOf(seller, "name"));
            EXPECT_TRUE(menu.contains(name)) << name.toStdString();
            EXPECT_LE(cents(fieldOf(seller, "revenue")), gross) << name.toStdString();
        }
        std::int64_t paid = 0;
        const Json methods = fieldOf(
            fieldOf(await(analytics->salesPayments(day(from), day(today()))), "data"), "by_method");
        for (const Json &method : methods)
            paid += cents(fieldOf(method, "amount"));
        EXPECT_EQ(paid, sheet.summary.collectionsCents);
    }
}

// The drawer's closed day is the book's day: its Z report's cash sales are the cash the report
// counts for the day it opened, each of them a cash-in of its activity.
TEST_F(DemoRestaurantBookRoutesTest, AClosedDaysZReportHoldsTheCashTheReportCountsForThatDay)
{
    const Json z = fieldOf(
        await(restaurantClient()->get(u"/api/v1/cash-drawer/cds-bistro-0c/z-report"_s)).body,
        "data");
    // The restaurant's day it opened, as its time is written there.
    const QDate opened = QDate::fromString(
        json::toQString(fieldOf(fieldOf(z, "session"), "opened_at")).left(10), Qt::ISODate);
    EXPECT_EQ(opened, today().addDays(-1));
    const std::int64_t cashSales = cents(fieldOf(fieldOf(z, "reconciliation"), "cash_sales"));
    const QList<OperationalReportCell> cash = rowOf(report(opened, opened), "payments", u"cash"_s);
    ASSERT_EQ(cash.size(), 3);
    EXPECT_GT(cashSales, 0);
    EXPECT_EQ(cashSales, cash[2].cents);
    std::int64_t cashIns = 0;
    int count = 0;
    for (const Json &movement : fieldOf(z, "transactions"))
        if (fieldOf(movement, "type") == "cash_in") {
            cashIns += cents(fieldOf(movement, "amount"));
            ++count;
        }
    EXPECT_EQ(cashIns, cashSales);
    EXPECT_EQ(count, int(cash[1].number));
}

// A refund given from Payments is money out on the day it is given: the report's refunds and
// its net collections, and the dashboard's refunds, count it.
TEST_F(DemoRestaurantBookRoutesTest, ARefundFromPaymentsIsCountedOnTheDayItIsGiven)
{
    const RungUp sold =
        ringUp(RestaurantOrderType::takeout, nullptr,
               Json::array({{{"menu_item_id", "mi-7"}, {"quantity", 1}}}), "card", u"book-r"_s);
    const OperationalReport before = report(today(), today());
    const Json payments = fieldOf(
        await(restaurantClient()->get(u"/api/v1/payments"_s, {{u"search"_s, sold.number}})).body,
        "data");
    ASSERT_EQ(payments.size(), 1u);
    const QString paymentId = json::toQString(fieldOf(payments[0], "id"));
    await(restaurantClient()->post(u"/api/v1/payments/"_s + paymentId + u"/refund"_s,
                                   Json{{"amount", 100.0},
                                        {"tip_amount", 0.0},
                                        {"reason", "Cold food"},
                                        {"request_id", "refund-book-r"},
                                        {"external_refund_confirmed", true}}));
    const OperationalReport after = report(today(), today());
    EXPECT_EQ(after.summary.refundsCents, before.summary.refundsCents + 10000);
    EXPECT_EQ(after.summary.netCollectionsCents, before.summary.netCollectionsCents - 10000);
    EXPECT_FALSE(rowOf(after, "refunds", QDate(today()).toString(Qt::ISODate)).isEmpty());
    EXPECT_EQ(dashboard(today(), today()).refundsCents, after.summary.refundsCents);
}

// The order history lists the book's finished orders, the floor's among them: a past day's
// history is the dashboard's and the report's orders of that day, and an order paid on the
// floor today is in today's.
TEST_F(DemoRestaurantBookRoutesTest, TheOrderHistoryListsTheBooksOrdersWithThoseFinishedOnTheFloor)
{
    registerDemoRestaurantHistoryRoutes(restaurant, clock.now());
    const auto historyOf = [this](const QDate &date) {
        QList<RestaurantOrderModel> all;
        for (int page = 1; page < 20; ++page) {
            const RestaurantOrderHistoryPage read = await(orders().getOrderHistory(
                day(date), day(date), page, QString(), std::nullopt, std::nullopt));
            all += read.orders;
            if (page >= read.lastPage)
                break;
        }
        return all;
    };
    const QDate yesterday = today().addDays(-1);
    // The checks cancelled or voided are history too, but no sales.
    QList<RestaurantOrderModel> listed;
    int unsold = 0;
    for (const RestaurantOrderModel &order : historyOf(yesterday)) {
        if (order.status() == RestaurantOrderStatus::cancelled ||
            order.status() == RestaurantOrderStatus::voided)
            ++unsold;
        else
            listed << order;
    }
    EXPECT_GT(unsold, 0);
    const RestaurantDashboardPeriod board = dashboard(yesterday, yesterday);
    const OperationalReport sheet = report(yesterday, yesterday);
    ASSERT_GT(board.orders, 0);
    EXPECT_EQ(listed.size(), qsizetype(board.orders));
    std::int64_t listedCents = 0;
    for (const RestaurantOrderModel &order : listed) {
        listedCents += order.totalCents();
        const QList<OperationalReportCell> row = rowOf(sheet, "orders", order.orderNumber());
        ASSERT_FALSE(row.isEmpty()) << order.orderNumber().toStdString();
        EXPECT_EQ(row.last().cents, order.totalCents()) << order.orderNumber().toStdString();
    }
    EXPECT_EQ(listedCents, board.salesCents);

    const RungUp takeout =
        ringUp(RestaurantOrderType::takeout, nullptr,
               Json::array({{{"menu_item_id", "mi-9"}, {"quantity", 1}}}), "card", u"hist-1"_s);
    bool found = false;
    for (const RestaurantOrderModel &order : historyOf(today()))
        if (order.orderNumber() == takeout.number) {
            found = true;
            EXPECT_EQ(order.totalCents(), takeout.totalCents);
        }
    EXPECT_TRUE(found) << "the paid takeout is in today's history";
}
