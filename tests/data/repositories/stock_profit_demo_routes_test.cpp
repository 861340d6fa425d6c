// The demo backend's profit, stock and expense reports as the retail server answers them: a
// cashier without a reports scope is refused everywhere, a period report without its period is
// refused, the mart's sale lines come 50 a page with one unknown cost, another store has no
// stock and no bills, and the expenses report counts the bills kept in Finance.

#include "data/api/endpoints/expenses_api.h"
#include "data/repositories/expenses_repository.h"
#include "data/repositories/reports_repository.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class StockProfitDemoRoutesTest : public RetailClientFixture {
protected:
    StockProfitDemoRoutesTest()
    {
        registerDemoStockProfitReportRoutes(backend, registerDemoExpenseRoutes(backend));
    }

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

// The bills saved in Finance are the report's: a new one counts on its day with its vendor,
// category and payments, moves to the voided figures when voided, and a day outside the period
// leaves it out; the report's total is what the bills list holds for the period.
TEST_F(StockProfitDemoRoutesTest, TheExpensesReportCountsTheBillsOfFinance)
{
    ExpensesRepository bills{std::make_shared<ExpensesApi>(client)};
    const QDate today = demoToday();
    const QList<QPair<QString, QString>> week{{u"from"_s, today.addDays(-6).toString(Qt::ISODate)},
                                              {u"to"_s, today.toString(Qt::ISODate)}};
    const auto totals = [&] {
        return json::member(data(atStore(demo::kMartId, u"expenses"_s, week)), "totals");
    };
    const auto cents = [](const Json &amount) { return std::llround(amount.get<double>() * 100); };
    const auto rowOf = [&](const char *section, const char *key, const char *name) {
        const Json answer = atStore(demo::kMartId, u"expenses"_s, week);
        for (const Json &row : json::member(data(answer), section))
            if (json::member(row, key) == Json(name))
                return row;
        return Json();
    };

    // What the list holds for the week, voided bills apart, is the report's total.
    qint64 listed = 0;
    int counted = 0;
    for (int page = 1;; ++page) {
        const PaginatedResult<ExpenseModel> result = await(bills.listExpenses(page));
        for (const ExpenseModel &bill : result.data()) {
            const QDate day = bill.expenseDate() ? bill.expenseDate()->moment.date() : QDate();
            if (day < today.addDays(-6) || day > today || bill.hasStatus(ExpenseStatus::voided))
                continue;
            listed += bill.totalCents();
            ++counted;
        }
        if (!result.meta().hasMore())
            break;
    }
    const Json before = totals();
    ASSERT_GT(counted, 0);
    EXPECT_EQ(cents(json::member(before, "total")), listed);
    EXPECT_EQ(json::member(before, "count"), Json(counted));
    const Json vendorBefore = rowOf("by_vendor", "name", "Atoll Logistics");

    const Json payload{{"vendor_id", "ven-3"},
                       {"category_id", "cat-2"},
                       {"currency_code", "MVR"},
                       {"expense_date", today.addDays(-1).toString(Qt::ISODate).toStdString()},
                       {"items", Json::array({Json{{"description", "Freezer repair"},
                                                   {"quantity", 2},
                                                   {"unit_amount", 61.25}}})},
                       {"submit", true}};
    const ExpenseModel made = await(bills.createExpense(payload, u"report-bill"_s));
    await(bills.approveExpense(made.id()));
    await(bills.recordPayment(made.id(),
                              {Money::fromCents(2250), ExpensePaymentMethod::cash, today, {}, {}},
                              u"report-pay"_s));
    const Json after = totals();
    EXPECT_EQ(cents(json::member(after, "total")), cents(json::member(before, "total")) + 12250);
    EXPECT_EQ(cents(json::member(after, "paid")), cents(json::member(before, "paid")) + 2250);
    EXPECT_EQ(cents(json::member(after, "outstanding")),
              cents(json::member(before, "outstanding")) + 10000);
    EXPECT_EQ(json::member(after, "count"), Json(counted + 1));
    const Json vendor = rowOf("by_vendor", "name", "Atoll Logistics");
    ASSERT_TRUE(vendor.is_object());
    EXPECT_EQ(cents(json::member(vendor, "total")),
              (vendorBefore.is_object() ? cents(json::member(vendorBefore, "total")) : 0) + 12250);
    EXPECT_TRUE(rowOf("by_status", "status", "partially_paid").is_object());

    await(bills.voidExpense(made.id(), u"Entered twice"_s));
    const Json voided = totals();
    EXPECT_EQ(json::member(voided, "total"), json::member(before, "total"));
    EXPECT_EQ(cents(json::member(voided, "voided_amount")),
              cents(json::member(before, "voided_amount")) + 12250);
    EXPECT_EQ(json::member(voided, "voided_count"),
              Json(json::member(before, "voided_count").get<int>() + 1));

    Json older = payload;
    older["expense_date"] = today.addDays(-30).toString(Qt::ISODate).toStdString();
    await(bills.createExpense(older, u"report-old"_s));
    EXPECT_EQ(totals(), voided) << "a bill outside the period";
}
