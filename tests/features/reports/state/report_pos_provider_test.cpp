// The POS tab's reports without widgets: how the summary, the cash movements and the X and Z
// reports read odd answers, which session the till reports are for, and over loopback what the
// cash movement filters send, which changes go back to page 1 and what a store switch clears.

#include "features/reports/state/report_pos_provider.h"

#include "data/api/endpoints/reports_api.h"
#include "data/models/session_model.h"
#include "features/reports/state/reports_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCashMovementsRoute = u"/api/v1/reports/cash-movements"_s;

class ReportCashMovementsProviderTest : public RetailClientFixture {
protected:
    ReportCashMovementsProviderTest()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        backend.onJson("GET", kCashMovementsRoute,
                       Json{{"data", Json::array()}, {"meta", {{"last_page", 5}}}});
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(reportsApiProvider,
                                   [this](Ref &) { return std::make_shared<ReportsApi>(client); });
        shown = container.listen(reportCashMovementsProvider, [](const auto *, const auto &) {});
        settle();
    }
    void settle()
    {
        drainEvents(3);
        EXPECT_TRUE(
            waitUntil([this] { return !container.read(reportCashMovementsProvider).isLoading(); }));
    }
    QByteArray lastQuery() const
    {
        return backend.requests("GET", kCashMovementsRoute).last().rawQuery;
    }
    int page() { return container.read(reportCashMovementsPageProvider); }

    ProviderContainer container;
    Subscription shown;
};

} // namespace

TEST(PosReportRowsTest, TheSummaryReadsItsOwnSessionsAndRoundsQuantities)
{
    const PosSummaryReport empty = PosSummaryReport::fromAnswer(Json::object());
    EXPECT_EQ(empty.sessions, 0);
    EXPECT_EQ(empty.orders, 0);
    EXPECT_EQ(empty.noSale, 0);
    EXPECT_EQ(empty.grossSales.text, u"-"_s);
    EXPECT_FALSE(empty.cashVariance.cents);
    EXPECT_TRUE(empty.topProducts.isEmpty());

    const PosSummaryReport report = PosSummaryReport::fromAnswer(
        Json{{"data",
              {{"totals", {{"sessions", 9}, {"orders", 12}, {"gross_sales", "1250.5"}}},
               {"top_products",
                {{{"title", "Milk"}, {"quantity", 2.5}, {"revenue", 10}},
                 {{"title", ""}, {"quantity", "4"}},
                 {{"quantity", "many"}},
                 "not a product"}}}}});
    EXPECT_EQ(report.sessions, 0) << "the count inside the totals is not the sessions'";
    EXPECT_EQ(report.orders, 12);
    EXPECT_EQ(report.grossSales.cents, 125050);
    ASSERT_EQ(report.topProducts.size(), 4);
    const QStringList quantities{report.topProducts[0].quantity, report.topProducts[1].quantity,
                                 report.topProducts[2].quantity, report.topProducts[3].quantity};
    EXPECT_EQ(quantities, (QStringList{u"3"_s, u"4"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(report.topProducts[1].title, u"-"_s);
    EXPECT_EQ(report.topProducts[1].revenue.text, u"-"_s);
}

TEST(PosReportRowsTest, CashMovementsWithoutPagingReadPageZeroOfZero)
{
    const CashMovementsReport none = CashMovementsReport::fromAnswer(Json{{"data", "oops"}});
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.pagingText(), u"Page 0 of 0  (0 rows)"_s);

    const CashMovementsReport paged = CashMovementsReport::fromAnswer(
        Json{{"data", {{{"type", "cash_in"}, {"amount", 12.5}, {"session_id", "S1"}}}},
             {"meta", {{"current_page", 2}, {"last_page", 7}, {"total", 312}}}});
    EXPECT_EQ(paged.pagingText(), u"Page 2 of 7  (312 rows)"_s);
    ASSERT_EQ(paged.rows.size(), 1);
    EXPECT_EQ(paged.rows[0].type, u"cash_in"_s);
    EXPECT_EQ(paged.rows[0].amount.cents, 1250);
    EXPECT_EQ(paged.rows[0].reason, u"-"_s);
}

TEST(PosReportRowsTest, ATillReportShowsTextsAsSentAndOnlyTrueIsFiscal)
{
    const TillReport empty = TillReport::fromAnswer(Json::object());
    EXPECT_FALSE(empty.fiscal);
    for (const QString &text :
         {empty.reportType, empty.generatedAt, empty.sessionId, empty.closedAt, empty.orders,
          empty.refundsCount, empty.openingFloat.text, empty.tips.text})
        EXPECT_EQ(text, u"-"_s);
    EXPECT_TRUE(empty.byPayment.isEmpty() && empty.byStatus.isEmpty() &&
                empty.cashMovements.isEmpty());

    for (const Json &fiscal : {Json("true"), Json(1), Json(true)}) {
        SCOPED_TRACE(fiscal.dump());
        EXPECT_EQ(TillReport::fromAnswer(Json{{"data", {{"fiscal", fiscal}}}}).fiscal,
                  fiscal.is_boolean());
    }

    const TillReport report = TillReport::fromAnswer(
        Json{{"data",
              {{"totals", {{"paid_orders", 3.0}, {"tax", "7.5"}}},
               {"by_payment",
                {{{"gateway", "cash"}, {"orders", 3.0}, {"total", 10}}, {{"gateway", "card"}}}},
               {"cash_movements_summary", {{{"type", "drop"}, {"count", "2"}}}}}}});
    EXPECT_EQ(report.orders, u"-"_s);
    EXPECT_EQ(report.paidOrders, u"3.0"_s) << "as the server wrote it";
    EXPECT_EQ(report.tax.cents, 750);
    ASSERT_EQ(report.byPayment.size(), 2);
    EXPECT_EQ(report.byPayment[0].count, 3);
    EXPECT_EQ(report.byPayment[1].count, 0);
    EXPECT_EQ(report.cashMovements.value(0).count, 2);
}

TEST(PosReportRowsTest, TheTillReportsAreForASessionTheServerKnows)
{
    const auto session = [](const char *id) {
        return std::optional<SessionModel>(SessionModel::fromJson(Json{{"id", id}}));
    };
    EXPECT_EQ(reportTillSessionId(std::nullopt), std::nullopt);
    EXPECT_EQ(reportTillSessionId(session("")), std::nullopt);
    EXPECT_EQ(reportTillSessionId(session("offline_4f2a")), std::nullopt);
    EXPECT_EQ(reportTillSessionId(session("S1")), u"S1"_s);
}

TEST_F(ReportCashMovementsProviderTest, FiltersGoBackToPageOneAndAPeriodChangeKeepsThePage)
{
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-14&to=2024-05-20&page=1&per_page=50"));

    submitReportCashMovementsSession(container, u" 42 "_s);
    chooseReportCashMovementsType(container, u"drop"_s);
    settle();
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-14&to=2024-05-20&session_id=42&type=drop&"
                                      "page=1&per_page=50"));

    container.notifier(reportCashMovementsPageProvider)->set(3);
    container.notifier(reportRangeProvider)->set(ReportRange::today);
    settle();
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-20&to=2024-05-20&session_id=42&type=drop&"
                                      "page=3&per_page=50"));

    // Blanks and "Any" clear their filter.
    submitReportCashMovementsSession(container, u"   "_s);
    EXPECT_EQ(page(), 1);
    container.notifier(reportCashMovementsPageProvider)->set(2);
    chooseReportCashMovementsType(container, std::nullopt);
    EXPECT_EQ(page(), 1);
    settle();
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-20&to=2024-05-20&page=1&per_page=50"));
}

TEST_F(ReportCashMovementsProviderTest, AStoreSwitchClearsTheSessionFilterAndThePage)
{
    submitReportCashMovementsSession(container, u"S7"_s);
    chooseReportCashMovementsType(container, u"pickup"_s);
    container.notifier(reportCashMovementsPageProvider)->set(4);
    settle();
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_EQ(container.read(reportCashMovementsSessionProvider), std::nullopt);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(container.read(reportCashMovementsTypeProvider), u"pickup"_s)
        << "the type is no store's";
}
