// The demo backend's profit, stock and expense reports as the retail server answers them: a
// cashier without a reports scope is refused everywhere, a period report without its period is
// refused, the mart's sale lines come 50 a page with one unknown cost, and another store has
// no stock and no bills.

#include "data/repositories/reports_repository.h"
#include "support/demo_routes.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class StockProfitDemoRoutesTest : public RetailClientFixture {
protected:
    StockProfitDemoRoutesTest() { registerDemoStockProfitReportRoutes(backend); }

    // The status of a GET of `report` as `caller` (a demo token's tail, or a store id).
    int statusOf(const QString &report, bool withPeriod, const QByteArray &token)
    {
        RequestOptions options;
        options.headers.insert("Authorization", "Bearer demo-retail.1001.11." + token);
        QList<QPair<QString, QString>> query;
        if (withPeriod)
            query = {{u"from"_s, u"2024-05-14"_s}, {u"to"_s, u"2024-05-20"_s}};
        try {
            await(client->get(u"/api/v1/reports/"_s + report, query, options));
            return 200;
        } catch (const RequestFailure &failure) {
            return failure.status().value_or(0);
        }
    }
    Json atStore(const char *store, const QString &report, QList<QPair<QString, QString>> query)
    {
        RequestOptions options;
        options.headers.insert("x-store-id", store);
        return await(client->get(u"/api/v1/reports/"_s + report, query, options)).body;
    }
    static const Json &data(const Json &answer) { return json::member(answer, "data"); }
};

const QList<QPair<QString, QString>> kDemoWeek{{u"from"_s, u"2024-05-14"_s},
                                               {u"to"_s, u"2024-05-20"_s}};

} // namespace

TEST_F(StockProfitDemoRoutesTest, ACashierIsRefusedAndAPeriodReportNeedsItsPeriod)
{
    struct Case {
        const char *report;
        bool needsPeriod;
    };
    const Case cases[] = {
        {"profit-margin", true},
        {"batch-profitability", true},
        {"sale-profitability", true},
        {"inventory/valuation", false},
        {"inventory/dead-stock", false},
        {"inventory/stock-movements", true},
        {"inventory/reconciliation", true},
        {"expenses", true},
    };
    for (const Case &c : cases) {
        const QString report = QString::fromLatin1(c.report);
        SCOPED_TRACE(c.report);
        EXPECT_EQ(statusOf(report, true, "501"), 200);
        EXPECT_EQ(statusOf(report, true, "502"), 403);
        EXPECT_EQ(statusOf(report, false, "501"), c.needsPeriod ? 422 : 200);
    }
}

TEST_F(StockProfitDemoRoutesTest, TheMartsSaleLinesComeInPagesWithOneUnknownCost)
{
    QList<QPair<QString, QString>> query = kDemoWeek;
    query << QPair<QString, QString>{u"page"_s, u"3"_s}
          << QPair<QString, QString>{u"per_page"_s, u"50"_s};
    const Json last = atStore(demo::kMartId, u"sale-profitability"_s, query);
    EXPECT_EQ(json::member(data(last), "pagination"),
              (Json{{"current_page", 3}, {"last_page", 3}, {"total", 120}}));
    EXPECT_EQ(json::member(data(last), "lines").size(), 20u);
    const Json &totals = json::member(data(last), "totals");
    EXPECT_EQ(json::member(totals, "unknown_cost_rows"), Json(1));
    EXPECT_TRUE(json::member(totals, "cogs").is_null()) << "an unknown cost leaves COGS unknown";

    query = kDemoWeek;
    query << QPair<QString, QString>{u"event_type"_s, u"refund"_s}
          << QPair<QString, QString>{u"variant_id"_s, u"42"_s};
    const Json refunds = atStore(demo::kMartId, u"sale-profitability"_s, query);
    for (const Json &line : json::member(data(refunds), "lines")) {
        EXPECT_EQ(json::member(line, "event_type"), Json("refund"));
        EXPECT_EQ(json::member(line, "title"), Json("Tee"));
    }
    EXPECT_GT(json::member(data(refunds), "lines").size(), 0u);
}

TEST_F(StockProfitDemoRoutesTest, AnotherStoreHasNoStockAndNoBills)
{
    const Json martStock = atStore(demo::kMartId, u"inventory/valuation"_s, {});
    EXPECT_EQ(json::member(json::member(data(martStock), "totals"), "retail_valuation_error_rows"),
              Json(12));
    const Json outlet = atStore("12", u"inventory/valuation"_s, {});
    EXPECT_TRUE(json::member(data(outlet), "items").empty());
    EXPECT_TRUE(json::member(data(atStore("12", u"expenses"_s, kDemoWeek)), "series").empty());
    EXPECT_TRUE(json::member(data(atStore("12", u"inventory/reconciliation"_s, kDemoWeek)), "items")
                    .empty());
}
