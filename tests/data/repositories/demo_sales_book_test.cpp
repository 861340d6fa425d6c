// The demo retail store keeps one book of orders: two sales the till posts (one online, one as
// an offline upload) are counted by every report of the day and by the dashboard's today,
// every report of a period counts the same orders to the same total, the reports speak of the
// store's own tax rate, catalogue prices, staff and orders, and every order the book starts with
// carries the GST of its lines, as the tax tab counts it.

#include "data/api/endpoints/analytics_api.h"
#include "data/api/endpoints/reports_api.h"
#include "data/models/reports/report_values.h"
#include "data/repositories/analytics_repository.h"
#include "data/repositories/reports_repository.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <set>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

std::int64_t centsOf(const Json &row, const char *key)
{
    return reports::asCents(json::member(row, key));
}

std::int64_t intOf(const Json &row, const char *key)
{
    return reports::asInt(json::member(row, key));
}

std::int64_t sumOf(const Json &rows, const char *key, bool money = true)
{
    std::int64_t sum = 0;
    for (const Json &row : rows)
        sum += money ? centsOf(row, key) : intOf(row, key);
    return sum;
}

// One period's figures as each report reads them.
struct DemoBookFigures {
    std::int64_t orders = 0;
    std::int64_t totalCents = 0;
};

class DemoSalesBookTest : public BackendSessionFixture {
protected:
    DemoSalesBookTest()
    {
        registerDemoRetailRoutes(retail);
        // Kelvra Demo Mart's manager, signed in at the till.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
    }

    QDate today() const { return clock.now().toLocalTime().date(); }

    const Json &data(const Json &answer) { return json::member(answer, "data"); }
    Json get(const QString &path, ApiClient::QueryParameters query = {})
    {
        return await(retailClient()->get(path, std::move(query))).body;
    }
    Json report(const char *name, const QDate &from, const QDate &to,
                ApiClient::QueryParameters more = {})
    {
        more.prepend({u"to"_s, to.toString(Qt::ISODate)});
        more.prepend({u"from"_s, from.toString(Qt::ISODate)});
        return data(get(u"/api/v1/reports/"_s + QString::fromLatin1(name), std::move(more)));
    }
    DashboardSnapshot dashboard(const QDate &from, const QDate &to)
    {
        AnalyticsRepository repository{std::make_shared<AnalyticsApi>(retailClient())};
        return await(repository.getDashboard(QDateTime(from, QTime(0, 0)),
                                             QDateTime(to, QTime(23, 59, 59, 999)), clock.now()));
    }

    // A sale rung up at the till and posted as it is made.
    Json postSale(const Json &lines, const char *gateway, const char *key, double paid)
    {
        const Json body{{"line_items", lines},
                        {"source_name", "pos"},
                        {"financial_status", "paid"},
                        {"fulfilled", true},
                        {"staff_id", 501},
                        {"transactions", Json::array({{{"gateway", gateway}, {"amount", paid}}})}};
        RequestOptions options;
        options.headers.insert("Idempotency-Key", key);
        return data(await(retailClient()->post(u"/api/v1/orders"_s, body, options)).body);
    }
    // A sale made offline and uploaded later with its offline id; answers the order it became.
    Json uploadOfflineSale(const Json &lines, const char *gateway, double total,
                           const char *offlineId)
    {
        const Json entry{
            {"offline_id", offlineId},
            {"line_items", lines},
            {"total_price", total},
            {"payment_method", gateway},
            {"transactions", Json::array({{{"gateway", gateway}, {"amount", total}}})},
            {"tip_amount", 0},
            {"created_at", clock.now().addSecs(-3600).toUTC().toString(Qt::ISODate).toStdString()}};
        const Json answer = await(retailClient()->post(u"/api/v1/pos/sync"_s,
                                                       Json{{"orders", Json::array({entry})}}))
                                .body;
        const Json &results = json::member(data(answer), "results");
        const Json result = results.is_array() && !results.empty() ? results[0] : Json();
        EXPECT_EQ(json::member(result, "success"), true) << answer.dump();
        return data(get(u"/api/v1/orders/"_s + json::textOf(json::member(result, "server_id"))));
    }

    // Each report's order count and total for the days from `from` to `to`.
    std::map<std::string, DemoBookFigures> figures(const QDate &from, const QDate &to)
    {
        std::map<std::string, DemoBookFigures> out;
        const Json summary = json::member(report("sales-summary", from, to), "totals");
        out["sales summary"] = {intOf(summary, "orders"), centsOf(summary, "gross_sales")};
        const Json byDay = json::member(report("sales-by-day", from, to), "series");
        out["sales by day"] = {sumOf(byDay, "orders", false), sumOf(byDay, "sales")};
        const Json listed =
            json::member(report("orders-list", from, to, {{u"per_page"_s, u"1"_s}}), "totals");
        out["orders list"] = {intOf(listed, "orders"), centsOf(listed, "total")};
        const Json byStaff = json::member(report("sales-by-staff", from, to), "staff");
        out["sales by staff"] = {sumOf(byStaff, "orders", false), sumOf(byStaff, "sales")};
        const Json staff = json::member(report("staff-performance", from, to), "staff");
        out["staff performance"] = {sumOf(staff, "orders", false), sumOf(staff, "sales")};
        const Json byHour = json::member(report("sales-by-hour", from, to), "buckets");
        out["sales by hour"] = {intOf(summary, "orders"), sumOf(byHour, "sales")};
        const Json byPayment = json::member(report("sales-by-payment", from, to), "breakdown");
        out["sales by payment"] = {intOf(summary, "orders"), sumOf(byPayment, "gross")};
        const Json matrix = json::member(report("sales-by-day-payment", from, to), "grand_totals");
        out["day by payment"] = {intOf(summary, "orders"), centsOf(matrix, "total")};
        const Json tax = json::member(report("tax-summary", from, to), "totals");
        out["tax summary"] = {intOf(summary, "orders"), centsOf(tax, "tax") +
                                                            centsOf(tax, "taxable") +
                                                            centsOf(tax, "exempt")};
        const DashboardSnapshot board = dashboard(from, to);
        out["dashboard"] = {board.sales().orders(), board.sales().grossSalesCents()};
        return out;
    }
};

const Json kTillSale = Json::array({{{"variant_id", "v-3"}, {"quantity", 2}},      // Basmati rice
                                    {{"variant_id", "v-7"}, {"quantity", 1}}});    // Cola Zero
const Json kOfflineSale = Json::array({{{"variant_id", "v-1"}, {"quantity", 2}}}); // Coconut water

} // namespace

TEST_F(DemoSalesBookTest, TwoSalesOfTheTillAreCountedInEveryReportOfTheDayAndTheDashboard)
{
    const QDate day = today();
    const std::map<std::string, DemoBookFigures> before = figures(day, day);
    const Json staffBefore = json::member(report("sales-by-staff", day, day), "staff");
    const Json taxBefore = json::member(report("tax-summary", day, day), "totals");
    const Json paymentsBefore = json::member(report("sales-by-payment", day, day), "breakdown");
    const auto gatewayGross = [](const Json &rows, const char *gateway) {
        std::int64_t gross = 0;
        for (const Json &row : rows)
            if (json::member(row, "gateway") == gateway)
                gross += centsOf(row, "gross");
        return gross;
    };

    const Json sold = postSale(kTillSale, "cash", "till-1", 323.14);
    const Json uploaded = uploadOfflineSale(kOfflineSale, "card", 39.59, "offline-1");
    ASSERT_TRUE(sold.is_object() && uploaded.is_object());
    const std::int64_t added = centsOf(sold, "total_price") + centsOf(uploaded, "total_price");
    EXPECT_EQ(centsOf(sold, "total_price"), 32314) << "2 x 145.00 + 12.00, 7 % GST on top";
    EXPECT_EQ(centsOf(uploaded, "total_price"), 3959);

    for (const auto &[tab, after] : figures(day, day)) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(after.orders, before.at(tab).orders + 2);
        EXPECT_EQ(after.totalCents, before.at(tab).totalCents + added);
    }

    // Orders tab: both by number.
    std::set<std::string> numbers;
    const Json listed =
        json::member(report("orders-list", day, day, {{u"per_page"_s, u"100"_s}}), "orders");
    for (const Json &row : listed)
        numbers.insert(json::textOf(json::member(row, "order_number")).toStdString());
    EXPECT_TRUE(numbers.count(json::textOf(json::member(sold, "order_number")).toStdString()));
    EXPECT_TRUE(numbers.count(json::textOf(json::member(uploaded, "order_number")).toStdString()));

    // Payments tab: the cash sale in cash, the uploaded one by card.
    const Json byPayment = json::member(report("sales-by-payment", day, day), "breakdown");
    EXPECT_EQ(gatewayGross(byPayment, "cash"),
              gatewayGross(paymentsBefore, "cash") + centsOf(sold, "total_price"));
    EXPECT_EQ(gatewayGross(byPayment, "card"),
              gatewayGross(paymentsBefore, "card") + centsOf(uploaded, "total_price"));

    // Tax tab: both sales' tax.
    const Json taxAfter = json::member(report("tax-summary", day, day), "totals");
    EXPECT_EQ(centsOf(taxAfter, "tax"), centsOf(taxBefore, "tax") + centsOf(sold, "total_tax") +
                                            centsOf(uploaded, "total_tax"));

    // Staff tab: the manager who signed in made both.
    const auto ordersOf = [](const Json &staff, const char *name) {
        for (const Json &row : staff)
            if (json::member(row, "name") == name)
                return intOf(row, "orders");
        return std::int64_t(0);
    };
    EXPECT_EQ(
        ordersOf(json::member(report("sales-by-staff", day, day), "staff"), "Mariyam Shareef"),
        ordersOf(staffBefore, "Mariyam Shareef") + 2);
}

TEST_F(DemoSalesBookTest, EveryReportOfAPeriodCountsTheSameOrdersToTheSameTotal)
{
    postSale(kTillSale, "cash", "till-1", 323.14);
    uploadOfflineSale(kOfflineSale, "card", 39.59, "offline-1");
    for (const auto &[from, to] :
         {std::pair{today().addDays(-6), today()}, std::pair{today().addDays(-29), today()},
          std::pair{today().addDays(-40), today().addDays(-20)}}) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
        const std::map<std::string, DemoBookFigures> all = figures(from, to);
        const DemoBookFigures &summary = all.at("sales summary");
        EXPECT_GT(summary.orders, 0);
        for (const auto &[tab, read] : all) {
            EXPECT_EQ(read.orders, summary.orders) << tab;
            EXPECT_EQ(read.totalCents, summary.totalCents) << tab;
        }
        // The till's own summary counts the till's orders of those days.
        const Json pos =
            json::member(report("sales-summary", from, to, {{u"source"_s, u"pos"_s}}), "totals");
        const Json till = json::member(report("pos-summary", from, to), "totals");
        EXPECT_EQ(intOf(till, "orders"), intOf(pos, "orders"));
        EXPECT_EQ(centsOf(till, "gross_sales"), centsOf(pos, "gross_sales"));
    }
}

TEST_F(DemoSalesBookTest, TheReportsSpeakOfTheStoresOwnTaxPricesStaffAndOrders)
{
    postSale(kTillSale, "cash", "till-1", 323.14);
    const QDate from = today().addDays(-29);
    const QDate to = today();

    // The tax report's rate is the one the store's tax settings hold.
    const Json rates = json::member(data(get(u"/api/v1/tax/rates"_s)), "rates");
    ASSERT_EQ(rates.size(), 1u);
    const double storeRate = reports::asDouble(json::member(rates[0], "rate"));
    EXPECT_EQ(storeRate, 7.0);
    int taxedRows = 0;
    const Json byRate = json::member(report("tax-summary", from, to), "by_rate");
    for (const Json &row : byRate) {
        if (centsOf(row, "tax") == 0)
            continue;
        ++taxedRows;
        EXPECT_EQ(reports::asDouble(json::member(row, "rate")), storeRate) << row.dump();
    }
    EXPECT_EQ(taxedRows, 1);

    // Products are sold at the catalogue's prices, in the till's and the sales reports alike.
    const double catalogued = reports::asDouble(
        json::member(json::member(demoCatalogueProduct(u"p-3"_s), "variants")[0], "price"));
    for (const Json &top : {json::member(report("pos-summary", from, to), "top_products"),
                            json::member(report("top-products", from, to), "products")}) {
        bool found = false;
        for (const Json &row : top) {
            if (json::member(row, "title") != "Basmati rice")
                continue;
            found = true;
            EXPECT_EQ(reports::asDouble(json::member(row, "revenue")) /
                          reports::asDouble(json::member(row, "quantity")),
                      catalogued);
        }
        EXPECT_TRUE(found) << top.dump();
    }

    // Every name a report gives is one of the store's staff.
    std::set<std::string> staff;
    const Json members = data(get(u"/api/v1/staff"_s, {{u"per_page"_s, u"100"_s}}));
    for (const Json &member : members)
        staff.insert(json::textOf(json::member(member, "name")).toStdString());
    std::vector<std::string> named;
    for (const char *tab : {"sales-by-staff", "staff-performance"})
        for (const Json &row : Json(json::member(report(tab, from, to), "staff")))
            named.push_back(json::textOf(json::member(row, "name")).toStdString());
    const Json orders =
        json::member(report("orders-list", from, to, {{u"per_page"_s, u"500"_s}}), "orders");
    for (const Json &row : orders)
        named.push_back(json::textOf(json::member(row, "staff_name")).toStdString());
    const Json movements =
        data(get(u"/api/v1/reports/cash-movements"_s,
                 {{u"from"_s, from.toString(Qt::ISODate)}, {u"to"_s, to.toString(Qt::ISODate)}}));
    for (const Json &row : movements)
        named.push_back(json::textOf(json::member(row, "staff_name")).toStdString());
    ASSERT_FALSE(named.empty());
    for (const std::string &name : named)
        EXPECT_TRUE(staff.count(name)) << name;

    // A payment the dashboard lists as pending opens the order it names.
    const DashboardSnapshot board = dashboard(from, to);
    ASSERT_FALSE(board.pendingPayments().orders().isEmpty());
    EXPECT_GE(board.pendingPayments().count(), board.pendingPayments().orders().size());
    for (const auto &pending : board.pendingPayments().orders()) {
        const Json order = data(get(u"/api/v1/orders/"_s + pending.id()));
        SCOPED_TRACE(pending.id().toStdString());
        EXPECT_EQ(json::textOf(json::member(order, "order_number")), pending.orderNumber());
        EXPECT_EQ(centsOf(order, "total_price"), pending.totalPriceCents());
        EXPECT_NE(json::member(order, "financial_status"), "paid");
        if (pending.customerName())
            EXPECT_EQ(json::textOf(json::member(order, "customer_name")), *pending.customerName());
    }
}

TEST_F(DemoSalesBookTest, EveryOrderTheBookStartsWithCarriesTheGstOfItsLinesAndTheTaxTabCountsIt)
{
    const Json rates = json::member(data(get(u"/api/v1/tax/rates"_s)), "rates");
    ASSERT_EQ(rates.size(), 1u);
    const std::int64_t basisPoints =
        std::llround(reports::asDouble(json::member(rates[0], "rate")) * 100);
    const QDate week = today().addDays(-6);
    const Json orders = data(get(u"/api/v1/orders"_s, {{u"per_page"_s, u"250"_s}}));
    ASSERT_GT(orders.size(), 200u) << "the till's four weeks and the order book's fortnight";
    std::int64_t weekTax = 0;
    for (const Json &order : orders) {
        SCOPED_TRACE(json::textOf(json::member(order, "order_number")).toStdString());
        std::int64_t taxable = 0;
        for (const Json &line : json::member(order, "line_items"))
            if (json::member(line, "taxable") != false)
                taxable += centsOf(line, "subtotal") - centsOf(line, "total_discount");
        const std::int64_t gst = (taxable * basisPoints + 5000) / 10000;
        const std::int64_t total = centsOf(order, "total_price");
        EXPECT_GT(gst, 0);
        EXPECT_EQ(centsOf(order, "total_tax"), gst);
        EXPECT_EQ(json::member(order, "taxes_included"), false);
        EXPECT_EQ(total, centsOf(order, "subtotal_price") - centsOf(order, "total_discounts") +
                             centsOf(order, "total_shipping") + gst);

        // What was paid and given back is of that total.
        std::int64_t paid = 0;
        std::int64_t refunded = 0;
        for (const Json &transaction : json::member(order, "transactions"))
            (json::member(transaction, "kind") == "refund" ? refunded : paid) +=
                centsOf(transaction, "amount");
        const QString status = json::textOf(json::member(order, "financial_status"));
        if (status == u"paid"_s || status == u"refunded"_s)
            EXPECT_GE(paid, total);
        if (status == u"refunded"_s)
            EXPECT_EQ(refunded, total);
        if (status == u"partially_refunded"_s) {
            EXPECT_GT(refunded, 0);
            EXPECT_LT(refunded, paid);
        }

        const QDate day = QDateTime::fromString(json::textOf(json::member(order, "created_at")),
                                                Qt::ISODateWithMs)
                              .toLocalTime()
                              .date();
        if (day >= week && json::member(order, "is_cancelled") != true)
            weekTax += centsOf(order, "total_tax");
    }

    // The tax and sales tabs of the last seven days count those orders' tax.
    EXPECT_EQ(centsOf(json::member(report("tax-summary", week, today()), "totals"), "tax"),
              weekTax);
    EXPECT_EQ(centsOf(json::member(report("sales-summary", week, today()), "totals"), "total_tax"),
              weekTax);
}
