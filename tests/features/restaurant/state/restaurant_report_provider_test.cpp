// The operational report's entries and the page's plain functions: each filter is its own
// entry asking with its own query, another restaurant's report is refused, and the texts,
// period choices, paging, trend rows, export name and failure wording follow the report.

#include "features/restaurant/insights/state/restaurant_report_provider.h"
#include "features/restaurant/insights/state/restaurant_reports_view.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/restaurant_reports_api.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/operational_report_answer.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kReport = u"/api/v1/reports/operational"_s;

class RestaurantReportProviderTest : public SessionHolderFixture {
protected:
    RestaurantReportProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    AsyncValue<OperationalReport> loaded(const RestaurantReportFilter &filter)
    {
        watching.push_back(container.listen(restaurantOperationalReportProvider(filter),
                                            [](const auto *, const auto &) {}));
        EXPECT_TRUE(waitUntil([&] {
            return !container.read(restaurantOperationalReportProvider(filter)).isLoading();
        }));
        return container.read(restaurantOperationalReportProvider(filter));
    }

    std::vector<Subscription> watching;
};

RestaurantReportFilter period(const char *from, const char *to)
{
    RestaurantReportFilter filter;
    filter.fromDate = QString::fromLatin1(from);
    filter.toDate = QString::fromLatin1(to);
    return filter;
}

QString errorText(const AsyncValue<OperationalReport> &value)
{
    return value.hasError() ? restaurantReportErrorText(value.error()) : QString();
}

OperationalReportSection trendSection(const QList<std::int64_t> &cents)
{
    OperationalReportSection section;
    section.id = u"daily"_s;
    section.columns = {{u"date"_s, u"Date"_s, OperationalReportColumn::Kind::text},
                       {u"net_sales"_s, u"Net sales"_s, OperationalReportColumn::Kind::money}};
    QDate day(2024, 1, 1);
    for (const std::int64_t c : cents) {
        section.rows.append({{day.toString(Qt::ISODate)}, {{}, c}});
        day = day.addDays(1);
    }
    return section;
}

} // namespace

TEST_F(RestaurantReportProviderTest, EachFilterAsksWithItsOwnQueryAndAnotherRestaurantIsRefused)
{
    restaurant.onJson("GET", kReport, Json{{"data", operationalReportAnswer()}});
    const AsyncValue<OperationalReport> today = loaded({});
    ASSERT_TRUE(today.hasValue()) << errorText(today).toStdString();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "") << "without dates the server picks today";

    const RestaurantReportFilter week{u"2024-02-26"_s, u"2024-03-03"_s, u"dine_in"_s, u"s2"_s};
    ASSERT_TRUE(loaded(week).hasValue());
    EXPECT_EQ(restaurant.lastRequest().rawQuery,
              "from=2024-02-26&to=2024-03-03&type=dine_in&server_id=s2");
    EXPECT_EQ(restaurant.count("GET", kReport), 2);
    loaded(week);
    EXPECT_EQ(restaurant.count("GET", kReport), 2) << "equal filters share one entry";

    Json other = operationalReportAnswer();
    other["restaurant_id"] = "22";
    restaurant.onJson("GET", kReport, Json{{"data", other}});
    const AsyncValue<OperationalReport> foreign = loaded(period("2024-01-01", "2024-01-02"));
    EXPECT_EQ(errorText(foreign), u"Bad state: "_s + restaurantReportWrongRestaurantMessage());

    // Once the other restaurant is the selected one, its report is taken.
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Reef"});
    });
    EXPECT_TRUE(waitUntil([&] {
        return !container
                    .read(restaurantOperationalReportProvider(period("2024-01-01", "2024-01-02")))
                    .isLoading();
    }));
    const AsyncValue<OperationalReport> again =
        container.read(restaurantOperationalReportProvider(period("2024-01-01", "2024-01-02")));
    ASSERT_TRUE(again.hasValue()) << errorText(again).toStdString();
    EXPECT_EQ(again.value().restaurantId, u"22"_s);

    restaurant.onJson("GET", kReport, Json{{"data", "none"}});
    EXPECT_EQ(errorText(loaded(period("2024-01-05", "2024-01-05"))),
              u"FormatException: "_s + OperationalReport::missingMessage());
}

TEST_F(RestaurantReportProviderTest, TheDemoReportReadsWholeForUpToNinetyThreeDaysWithItsCsv)
{
    registerDemoRestaurantReportsRoutes(restaurant);
    const std::shared_ptr<RestaurantReportsApi> api = container.read(restaurantReportsApiProvider);
    const OperationalReport report =
        await(api->operational({u"2024-01-01"_s, u"2024-04-02"_s, std::nullopt, std::nullopt}));
    EXPECT_EQ(report.restaurantId, u"21"_s) << "the restaurant that asked";
    EXPECT_EQ(report.from, QDate(2024, 1, 1));
    EXPECT_EQ(report.to, QDate(2024, 4, 2));
    const OperationalReportSection *orders = report.section(u"orders"_s);
    ASSERT_NE(orders, nullptr);
    EXPECT_GT(orders->rows.size(), 2000);
    EXPECT_EQ(orders->rows.size(), qsizetype(report.summary.orders));
    EXPECT_EQ(report.section(u"daily"_s)->rows.size(), 93);
    EXPECT_EQ(report.servers.size(), 3) << "the manager and the two servers on the floor";
    EXPECT_FALSE(report.warnings.isEmpty());
    EXPECT_EQ(report.comparison.to, QDate(2023, 12, 31));
    EXPECT_TRUE(report.comparison.changePercent.has_value());

    // One server's dine-in orders only, and each of them counted in the summary.
    const OperationalReport one = await(api->operational(
        {u"2024-03-01"_s, u"2024-03-01"_s, u"dine_in"_s, demo::bistroStaffId(603)}));
    EXPECT_GT(one.summary.orders, 0);
    EXPECT_EQ(one.section(u"orders"_s)->rows.size(), qsizetype(one.summary.orders));
    for (const QList<OperationalReportCell> &row : one.section(u"orders"_s)->rows) {
        EXPECT_EQ(row[2].text, u"dine_in"_s);
        EXPECT_EQ(row[3].text, u"Aminath Leena"_s);
    }

    EXPECT_THROW(
        await(api->operational({u"2024-01-01"_s, u"2024-04-03"_s, std::nullopt, std::nullopt})),
        RequestFailure)
        << "94 days are refused";

    const QByteArray csv = await(api->exportOperational(u"2024-03-01"_s, u"2024-03-02"_s,
                                                        u"daily"_s, std::nullopt, std::nullopt));
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Date,Orders,Net sales");
    EXPECT_TRUE(lines[1].startsWith("2024-03-01,"));
}

TEST(RestaurantReportsViewTest, FiguresAndChangesReadAsThePageWritesThem)
{
    EXPECT_EQ(restaurantReportMoney(123450, u"MVR"_s), u"MVR 1,234.50"_s);
    EXPECT_EQ(restaurantReportMoney(-300, u"MVR"_s), u"MVR -3.00"_s);
    const struct {
        std::optional<double> percent;
        const char *text;
    } changes[] = {{12.5, "+12.5%"},
                   {-3, "-3%"},
                   {0, "+0%"},
                   {0.1, "+0.1%"},
                   {std::nullopt, "No percentage baseline"}};
    for (const auto &c : changes)
        EXPECT_EQ(restaurantReportChange(c.percent), QString::fromUtf8(c.text));
    EXPECT_EQ(restaurantReportNumber(40), u"40"_s);
    EXPECT_EQ(restaurantReportNumber(2.25), u"2.25"_s);
    // As written: 12.0 keeps its fraction, 12 has none.
    EXPECT_EQ(restaurantReportNumber(12.0, false), u"12.0"_s);
    EXPECT_EQ(restaurantReportChange(-3.0, false), u"-3.0%"_s);

    const OperationalReport report = OperationalReport::fromJson(operationalReportAnswer());
    EXPECT_EQ(restaurantReportPeriodLine(report),
              u"2024-03-01 to 2024-03-07 · Indian/Maldives · MVR"_s);
    EXPECT_EQ(restaurantReportComparisonLine(report),
              u"Previous 2024-02-23 to 2024-02-29: MVR 100.00 net sales · +12.5%"_s);
    const QList<RestaurantReportTile> tiles = restaurantReportTiles(report);
    ASSERT_EQ(tiles.size(), 8);
    EXPECT_EQ(tiles[0].label, u"Net sales"_s);
    EXPECT_EQ(tiles[0].value, u"MVR 10.50"_s);
    EXPECT_EQ(tiles[1].value, u"4"_s) << "orders are a plain number";
    EXPECT_EQ(tiles[7].label, u"Net collections"_s);
    EXPECT_EQ(restaurantReportTilesPerRow(1000), 4);
    EXPECT_EQ(restaurantReportTilesPerRow(999), 3);
    EXPECT_EQ(restaurantReportTilesPerRow(599), 2);
}

TEST(RestaurantReportsViewTest, PeriodChoicesCountCalendarDaysAndKeepTheOtherFilters)
{
    const QDate today(2024, 3, 3);
    const RestaurantReportFilter typed{std::nullopt, std::nullopt, u"takeout"_s, u"s1"_s};
    const RestaurantReportFilter week = restaurantReportLastDays(typed, 7, today);
    EXPECT_EQ(week,
              (RestaurantReportFilter{u"2024-02-26"_s, u"2024-03-03"_s, u"takeout"_s, u"s1"_s}));
    EXPECT_EQ(restaurantReportLastDays(typed, 30, today).fromDate, u"2024-02-03"_s);
    EXPECT_TRUE(restaurantReportIsLastDays(week, 7, today));
    EXPECT_FALSE(restaurantReportIsLastDays(week, 30, today));
    EXPECT_FALSE(restaurantReportIsLastDays(week, 7, today.addDays(1)));
    EXPECT_EQ(restaurantReportToday(week), typed);

    const QDate start(2024, 1, 1);
    EXPECT_TRUE(restaurantReportRangeFits(start, start.addDays(92))) << "93 calendar days";
    EXPECT_FALSE(restaurantReportRangeFits(start, start.addDays(93))) << "94 calendar days";
    EXPECT_TRUE(restaurantReportRangeFits(start, start));
}

TEST(RestaurantReportsViewTest, PagesOfTwentyFiveHoldTheStoredPageWithinTheRows)
{
    const struct {
        int page;
        qsizetype rows;
        int inUse;
        const char *footer;
        bool next;
    } cases[] = {
        {0, 60, 0, "60 rows · Page 1", true},  {2, 60, 2, "60 rows · Page 3", false},
        {5, 60, 2, "60 rows · Page 3", false}, {1, 50, 1, "50 rows · Page 2", false},
        {3, 0, 0, "0 rows · Page 1", false},   {0, 25, 0, "25 rows · Page 1", false},
        {0, 26, 0, "26 rows · Page 1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.footer);
        const int inUse = restaurantReportPageInUse(c.page, c.rows);
        EXPECT_EQ(inUse, c.inUse);
        EXPECT_EQ(restaurantReportFooter(c.rows, inUse), QString::fromUtf8(c.footer));
        EXPECT_EQ(restaurantReportHasNextPage(inUse, c.rows), c.next);
    }
}

TEST(RestaurantReportsViewTest, TheTrendDrawsTheFirstThirtyOneActiveRowsAgainstTheLargest)
{
    QList<std::int64_t> days;
    for (int i = 0; i < 40; ++i)
        days.append(10000 + i * 100);
    days[3] = 0;      // no sales: no bar, not counted
    days[4] = -40000; // a negative day: its size, its sign in the amount
    days.append(0);
    const RestaurantReportTrend trend = restaurantReportTrend(trendSection(days), u"MVR"_s);
    EXPECT_TRUE(trend.cut) << "39 active days";
    ASSERT_EQ(trend.bars.size(), 31);
    EXPECT_EQ(trend.bars[3].label, u"2024-01-05"_s) << "the zero day is skipped";
    EXPECT_EQ(trend.bars[3].amount, u"MVR -400.00"_s);
    EXPECT_DOUBLE_EQ(trend.bars[3].fraction, 1.0);
    EXPECT_DOUBLE_EQ(trend.bars[0].fraction, 0.25);

    const RestaurantReportTrend quiet = restaurantReportTrend(trendSection({0, 0}), u"MVR"_s);
    EXPECT_FALSE(quiet.cut);
    EXPECT_TRUE(quiet.bars.isEmpty());
    EXPECT_EQ(restaurantReportTrend(trendSection({500}), u"MVR"_s).bars.size(), 1);

    const RestaurantReportBarGeometry half = restaurantReportBarGeometry(2, 0.5, 421);
    EXPECT_EQ(half.label, QRectF(0, 48, 85, 24));
    EXPECT_EQ(half.track, QRectF(93, 56, 200, 8));
    EXPECT_EQ(half.bar, QRectF(93, 56, 100, 8));
    EXPECT_EQ(half.amount, QRectF(301, 48, 120, 24));
    EXPECT_EQ(restaurantReportBarGeometry(0, 0, 421).bar.width(), 0);
    EXPECT_EQ(restaurantReportBarGeometry(0, 1, 50).track.width(), 0) << "too narrow for a bar";
}

TEST(RestaurantReportsViewTest, TheExportNameIsOneCleanFileNameComponent)
{
    const QDate from(2024, 3, 1);
    const QDate to(2024, 3, 7);
    EXPECT_EQ(restaurantReportFileName(u"21"_s, u"daily"_s, from, to),
              u"restaurant_21_daily_2024-03-01_2024-03-07.csv"_s);
    const struct {
        const char *restaurant;
        const char *section;
        const char *name;
    } hostile[] = {
        {"../../etc", "daily", "restaurant_.._.._etc_daily_2024-03-01_2024-03-07.csv"},
        {"21", "a/b\\c", "restaurant_21_a_b_c_2024-03-01_2024-03-07.csv"},
        {"r:1", "x?", "restaurant_r_1_x__2024-03-01_2024-03-07.csv"},
    };
    for (const auto &c : hostile) {
        SCOPED_TRACE(c.name);
        const QString name = restaurantReportFileName(QString::fromUtf8(c.restaurant),
                                                      QString::fromUtf8(c.section), from, to);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\'));
    }
}

TEST(RestaurantReportsViewTest, AFailureReadsAsItsAnswerOrItsKind)
{
    const auto text = [](auto thrown) {
        return restaurantReportErrorText(std::make_exception_ptr(thrown));
    };
    EXPECT_EQ(text(FormatException(OperationalReport::invalidMessage())),
              u"FormatException: The backend returned an invalid operational report."_s);
    EXPECT_EQ(text(std::logic_error("no restaurant")), u"Bad state: no restaurant"_s);
    HttpResponse refused;
    refused.statusCode = 422;
    refused.body = Json{{"message", "Too long"}};
    EXPECT_EQ(text(RequestFailure({}, FailureKind::BadResponse, refused, {}, u"HTTP 422"_s)),
              u"Too long"_s);
    refused.body = Json{{"error", "x"}};
    EXPECT_EQ(text(RequestFailure({}, FailureKind::BadResponse, refused, {}, u"HTTP 422"_s)),
              u"HTTP 422"_s);
    EXPECT_EQ(text(RequestFailure({}, FailureKind::BadResponse, refused, {}, QString())),
              u"Report request failed."_s);
}

} // namespace kelvra::test
