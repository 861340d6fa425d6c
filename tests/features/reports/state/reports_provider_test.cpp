// The shared period, source and report entries over loopback: the dates each preset sends on
// the test clock (a clock change in the span included), what reloads on which change, that
// changes made together send one request per entry, and what the clear-all resets.

#include "features/reports/state/reports_provider.h"

#include "data/api/endpoints/reports_api.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "support/retail_client_fixture.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kSalesByDayRoute = QStringLiteral("/api/v1/reports/sales-by-day");
const QString kDayPaymentRoute = QStringLiteral("/api/v1/reports/sales-by-day-payment");
const QString kTopProductsRoute = QStringLiteral("/api/v1/reports/top-products");

class ReportsProviderTest : public RetailClientFixture {
protected:
    ReportsProviderTest()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        backend.onJson("GET", QStringLiteral("/api/v1/reports/*"), Json{{"data", Json::object()}});
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(reportsApiProvider,
                                   [this](Ref &) { return std::make_shared<ReportsApi>(client); });
    }

    // Shows the entry, as a tab does, until the test ends.
    template<typename P> void show(const P &provider)
    {
        shown.push_back(container.listen(provider, [](const auto *, const auto &) {}));
        loaded.push_back([this, &provider] { return !container.read(provider).isLoading(); });
    }
    // Every shown entry has its answer.
    void settle()
    {
        drainEvents(3);
        EXPECT_TRUE(waitUntil([this] {
            for (const auto &done : loaded) {
                if (!done())
                    return false;
            }
            return true;
        }));
    }
    int sent(const QString &route) const { return backend.count("GET", route); }
    QByteArray lastDates(const QString &route) const
    {
        for (qsizetype i = backend.requests().size() - 1; i >= 0; --i) {
            const RecordedRequest &request = backend.requests().at(i);
            if (request.path == route) {
                return (request.queryValue(QStringLiteral("from")) + u'/' +
                        request.queryValue(QStringLiteral("to")))
                    .toUtf8();
            }
        }
        return {};
    }

    ProviderContainer container;
    std::vector<Subscription> shown;
    std::vector<std::function<bool()>> loaded;
};

} // namespace

TEST_F(ReportsProviderTest, EachPresetSendsItsCalendarDays)
{
    show(reportSalesByDayProvider);
    settle();
    EXPECT_EQ(lastDates(kSalesByDayRoute), QByteArray("2024-05-14/2024-05-20"));
    struct Case {
        ReportRange range;
        const char *dates;
    };
    for (const Case &c : {Case{ReportRange::today, "2024-05-20/2024-05-20"},
                          Case{ReportRange::last30Days, "2024-04-21/2024-05-20"},
                          Case{ReportRange::last7Days, "2024-05-14/2024-05-20"}}) {
        container.notifier(reportRangeProvider)->set(c.range);
        settle();
        EXPECT_EQ(lastDates(kSalesByDayRoute), QByteArray(c.dates))
            << reportRangeName(c.range).toStdString();
    }
}

TEST_F(ReportsProviderTest, AClockChangeInTheSpanStillGivesSevenDays)
{
    for (const char *zone : {"America/New_York", "Europe/London"}) {
        ScopedTimeZone inZone(zone);
        // The clocks went forward on 10 March in New York and on 31 March in London.
        const QDate today =
            QByteArray(zone) == "Europe/London" ? QDate(2024, 4, 2) : QDate(2024, 3, 12);
        clock.setNow(QDateTime(today, QTime(15, 30)));
        ProviderContainer fresh;
        fresh.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        EXPECT_EQ(fresh.read(reportDateRangeProvider), (ReportDateRange{today.addDays(-6), today}))
            << zone;
    }
}

TEST_F(ReportsProviderTest, AnUntouchedCustomRangeReloadsNothing)
{
    show(reportSalesByDayProvider);
    settle();
    const int before = sent(kSalesByDayRoute);
    container.notifier(reportRangeProvider)->set(ReportRange::custom);
    settle();
    EXPECT_EQ(sent(kSalesByDayRoute), before);

    // New custom dates while a preset is chosen wait until custom is chosen again.
    container.notifier(reportRangeProvider)->set(ReportRange::today);
    settle();
    container.notifier(reportCustomRangeProvider)->set({QDate(2024, 5, 1), QDate(2024, 5, 3)});
    settle();
    EXPECT_EQ(lastDates(kSalesByDayRoute), QByteArray("2024-05-20/2024-05-20"));
    container.notifier(reportRangeProvider)->set(ReportRange::custom);
    settle();
    EXPECT_EQ(lastDates(kSalesByDayRoute), QByteArray("2024-05-01/2024-05-03"));
}

TEST_F(ReportsProviderTest, TheSourceReloadsEveryPeriodReportButTheTopProducts)
{
    show(reportSalesByDayPaymentProvider);
    show(reportTopProductsProvider);
    settle();
    ASSERT_EQ(sent(kDayPaymentRoute), 1);
    ASSERT_EQ(sent(kTopProductsRoute), 1);
    container.notifier(reportSourceProvider)->set(QStringLiteral("pos"));
    settle();
    // Sent again although its request carries no source.
    EXPECT_EQ(sent(kDayPaymentRoute), 2);
    EXPECT_FALSE(backend.lastRequest().hasQueryItem(QStringLiteral("source")));
    EXPECT_EQ(sent(kTopProductsRoute), 1);

    container.notifier(reportTopProductsLimitProvider)->set(50);
    settle();
    EXPECT_EQ(sent(kTopProductsRoute), 2);
    EXPECT_EQ(sent(kDayPaymentRoute), 2);
}

TEST_F(ReportsProviderTest, ChangesMadeTogetherSendOneRequestPerEntry)
{
    show(reportSalesByDayProvider);
    show(reportTopProductsProvider);
    show(reportsOverviewProvider);
    settle();
    const int summaries = sent(QStringLiteral("/api/v1/reports/sales-summary"));
    container.notifier(reportRangeProvider)->set(ReportRange::last30Days);
    container.notifier(reportSourceProvider)->set(QStringLiteral("online"));
    container.notifier(reportTopProductsSortProvider)->set(QStringLiteral("quantity"));
    container.notifier(reportTopProductsLimitProvider)->set(10);
    settle();
    EXPECT_EQ(sent(kSalesByDayRoute), 2);
    EXPECT_EQ(sent(kTopProductsRoute), 4); // the overview asks it too, with its defaults
    EXPECT_EQ(sent(QStringLiteral("/api/v1/reports/sales-summary")), summaries + 1);
    const RecordedRequest last = backend.lastRequest();
    bool chosenSent = false;
    for (const RecordedRequest &request : backend.requests()) {
        if (request.path == kTopProductsRoute &&
            request.queryValue(QStringLiteral("limit")) == QStringLiteral("10"))
            chosenSent = request.queryValue(QStringLiteral("sort")) == QStringLiteral("quantity");
    }
    EXPECT_TRUE(chosenSent);
}

TEST_F(ReportsProviderTest, RefreshReloadsTheShownReportsAndKeepsTheChoice)
{
    show(reportSalesByDayProvider);
    show(reportsOverviewProvider);
    settle();
    container.notifier(reportRangeProvider)->set(ReportRange::today);
    settle();
    const int before = sent(kSalesByDayRoute);
    invalidateAllReports(container);
    settle();
    EXPECT_EQ(sent(kSalesByDayRoute), before + 1);
    EXPECT_EQ(lastDates(kSalesByDayRoute), QByteArray("2024-05-20/2024-05-20"));
    EXPECT_EQ(container.read(reportRangeProvider), ReportRange::today);
}

TEST_F(ReportsProviderTest, TheClearAllPutsThePeriodBackButKeepsSourceAndCustomDates)
{
    container.notifier(reportRangeProvider)->set(ReportRange::today);
    container.notifier(reportSourceProvider)->set(QStringLiteral("pos"));
    container.notifier(reportCustomRangeProvider)->set({QDate(2024, 5, 1), QDate(2024, 5, 3)});
    container.notifier(reportTopProductsLimitProvider)->set(100);
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_EQ(container.read(reportRangeProvider), ReportRange::last7Days);
    EXPECT_EQ(container.read(reportDateRangeProvider),
              (ReportDateRange{QDate(2024, 5, 14), QDate(2024, 5, 20)}));
    EXPECT_EQ(container.read(reportSourceProvider), QStringLiteral("pos"));
    EXPECT_EQ(container.read(reportCustomRangeProvider),
              (ReportDateRange{QDate(2024, 5, 1), QDate(2024, 5, 3)}));
    EXPECT_EQ(container.read(reportTopProductsLimitProvider), 100);
}

TEST_F(ReportsProviderTest, TheFinanceReportsSendThePeriodAndFollowTheSourceAndTheRefresh)
{
    show(reportTaxSummaryProvider);
    show(reportRefundsProvider);
    show(reportCustomerAnalyticsProvider);
    show(reportStaffPerformanceProvider);
    settle();
    struct Case {
        const char *route;
        const char *query;
    };
    const Case cases[] = {
        {"/api/v1/reports/tax-summary", "from=2024-05-14&to=2024-05-20"},
        {"/api/v1/reports/refunds", "from=2024-05-14&to=2024-05-20"},
        {"/api/v1/reports/customer-analytics", "from=2024-05-14&to=2024-05-20&top=25"},
        {"/api/v1/reports/staff-performance", "from=2024-05-14&to=2024-05-20"},
    };
    const auto sentOnce = [this](const Case &c, int times) {
        const QString route = QString::fromLatin1(c.route);
        EXPECT_EQ(sent(route), times) << c.route;
        for (const RecordedRequest &request : backend.requests()) {
            if (request.path == route)
                EXPECT_EQ(request.rawQuery, QByteArray(c.query)) << c.route;
        }
    };
    for (const Case &c : cases)
        sentOnce(c, 1);

    // No request carries the source, yet a new one reloads each; so does the refresh.
    container.notifier(reportSourceProvider)->set(QStringLiteral("pos"));
    settle();
    for (const Case &c : cases)
        sentOnce(c, 2);
    invalidateAllReports(container);
    settle();
    for (const Case &c : cases)
        sentOnce(c, 3);
}
