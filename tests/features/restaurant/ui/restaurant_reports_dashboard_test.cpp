// The operational reports page offscreen over the real session and loopback: today's report
// opens without dates, the period choices ask for their days, a long section pages by 25, the
// minute's tick reads only today again and never during an export, the export saves the
// server's bytes under one clean name, and a failure shows inline with "Retry report".

#include "features/restaurant/insights/ui/restaurant_reports_dashboard.h"

#include "features/restaurant/insights/ui/operational_report_table_model.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/operational_report_answer.h"
#include "support/recording_save_file_dialog.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kReport = u"/api/v1/reports/operational"_s;
const QString kExport = u"/api/v1/reports/operational/export"_s;
const QByteArray kCsv = "Date,Net sales\r\n2024-03-01,\"1,250.00\"\r\n\xC3\xA9\r\n";

// The answer of the support builder with today at 2024-03-03 and a daily section of `days` rows.
Json reportAnswer(int days)
{
    Json data = operationalReportAnswer();
    data["today"] = "2024-03-03";
    Json rows = Json::array();
    for (int i = 1; i <= days; ++i)
        rows.push_back(Json{{"date", "Row " + std::to_string(i)},
                            {"net_sales", i % 5 == 0 ? 0.0 : i * 10.5},
                            {"orders", i}});
    for (Json &section : data["sections"]) {
        if (section["id"] == "daily")
            section = Json{
                {"id", "daily"},
                {"title", "Daily sales"},
                {"columns",
                 Json::array({Json{{"key", "date"}, {"label", "Date"}, {"kind", "text"}},
                              Json{{"key", "net_sales"}, {"label", "Net sales"}, {"kind", "money"}},
                              Json{{"key", "orders"}, {"label", "Orders"}, {"kind", "number"}}})},
                {"rows", rows}};
        if (section["id"] == "refunds")
            section["rows"] = Json::array();
    }
    return Json{{"data", data}};
}

class RestaurantReportsDashboardTest : public SessionHolderFixture {
protected:
    RestaurantReportsDashboardTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        setSaveFileDialogForTests(saver);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2024, 3, 3), QTime(10, 0), Qt::LocalTime));
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
        restaurant.onJson("GET", kReport, reportAnswer(60));
    }
    ~RestaurantReportsDashboardTest() override
    {
        screen.reset();
        drainEvents();
        setSaveFileDialogForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
    }

    void open()
    {
        screen = std::make_unique<RestaurantReportsDashboard>(container);
        screen->resize(1100, 1400);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] {
            return !container.read(restaurantOperationalReportProvider(screen->filter()))
                        .isLoading();
        }));
        drainEvents();
    }
    void waitForExport()
    {
        EXPECT_TRUE(waitUntil([&] { return !screen->exporting(); }));
        drainEvents();
    }
    QPushButton *button(const QString &name, const QString &text) const
    {
        for (QPushButton *b : screen->findChildren<QPushButton *>(name)) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    QString footer() const
    {
        const auto *label = screen->findChild<QLabel *>(u"restaurantReportsFooter"_s);
        return label ? label->text() : QString();
    }
    QString firstCell() const
    {
        OperationalReportTableModel *model = screen->tableModel();
        return model ? model->index(0, 0).data().toString() : QString();
    }
    const RestaurantReportBarRows *bareRows() const
    {
        auto *bars = screen->findChild<QWidget *>(u"restaurantReportBars"_s);
        return bars ? static_cast<const RestaurantReportBarRows *>(bars) : nullptr;
    }
    QToolButton *pageButton(const char *name) const
    {
        return screen->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // Opens "Custom dates" and answers it with `first` … `last`.
    void pickDates(const QDate &first, const QDate &last, const std::function<void()> &meanwhile)
    {
        screen->findChild<QPushButton *>(u"restaurantReportsCustomDates"_s)->click();
        DateRangeDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = screen->findChild<DateRangeDialog *>(u"restaurantReportsRange"_s);
            return dialog && dialog->isVisible();
        }));
        EXPECT_EQ(dialog->startDay(), QDate(2024, 3, 1)) << "the report's period to begin with";
        dialog->startEdit()->setDate(first);
        dialog->endEdit()->setDate(last);
        if (meanwhile)
            meanwhile();
        dialog->accept();
        drainEvents();
    }
    void exportWith(FakeResponse response)
    {
        restaurant.on("GET", kExport, std::move(response));
        QPushButton *exporting = screen->findChild<QPushButton *>(u"restaurantReportsExport"_s);
        ASSERT_NE(exporting, nullptr);
        exporting->click();
    }

    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
    std::unique_ptr<RestaurantReportsDashboard> screen;
    QString m_sheet;
};

} // namespace

TEST_F(RestaurantReportsDashboardTest, TodayOpensFirstAndALongSectionPagesByTwentyFive)
{
    open();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "") << "today is the server's own period";
    const QStringList texts = shownTexts(screen.get());
    EXPECT_TRUE(texts.contains(u"2024-03-01 to 2024-03-07 · Indian/Maldives · MVR"_s));
    EXPECT_TRUE(
        texts.contains(u"Previous 2024-02-23 to 2024-02-29: MVR 100.00 net sales · +12.5%"_s));
    EXPECT_TRUE(button(u"restaurantReportsPeriod"_s, u"Today"_s)->isChecked());
    EXPECT_EQ(footer(), u"60 rows · Page 1"_s);
    EXPECT_FALSE(pageButton("restaurantReportsPreviousPage")->isEnabled());
    EXPECT_EQ(screen->tableModel()->rowCount(), 25);
    EXPECT_EQ(screen->tableModel()->index(0, 1).data().toString(), u"MVR 10.50"_s);
    const auto *bars = bareRows();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->bars().size(), 31) << "zero days are left out, 31 drawn";
    EXPECT_NE(screen->findChild<QLabel *>(u"restaurantReportsTrendNote"_s), nullptr);
    saveSnapshot(screen.get(), u"restaurant_reports"_s);

    pageButton("restaurantReportsNextPage")->click();
    EXPECT_EQ(firstCell(), u"Row 26"_s);
    pageButton("restaurantReportsNextPage")->click();
    EXPECT_EQ(footer(), u"60 rows · Page 3"_s);
    EXPECT_EQ(firstCell(), u"Row 51"_s);
    EXPECT_EQ(screen->tableModel()->rowCount(), 10);
    EXPECT_FALSE(pageButton("restaurantReportsNextPage")->isEnabled());
    EXPECT_TRUE(pageButton("restaurantReportsPreviousPage")->isEnabled());

    // Another order type from page 3 starts on page 1 of its own report, the section kept.
    auto *types = screen->findChild<QComboBox *>(u"restaurantReportsOrderType"_s);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->itemText(5), u"drive thru"_s);
    types->setCurrentIndex(2);
    Q_EMIT types->activated(2);
    settle();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "type=takeout");
    EXPECT_EQ(screen->section(), u"daily"_s);
    EXPECT_EQ(footer(), u"60 rows · Page 1"_s);

    button(u"restaurantReportsPeriod"_s, u"Last 7 days"_s)->click();
    settle();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2024-02-26&to=2024-03-03&type=takeout");
    EXPECT_TRUE(button(u"restaurantReportsPeriod"_s, u"Last 7 days"_s)->isChecked());
    button(u"restaurantReportsPeriod"_s, u"Last 30 days"_s)->click();
    settle();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2024-02-03&to=2024-03-03&type=takeout");

    // A server the new report no longer lists stays chosen under its own label.
    RestaurantReportFilter gone = screen->filter();
    gone.server = u"s9"_s;
    screen->setFilter(gone);
    settle();
    auto *servers = screen->findChild<QComboBox *>(u"restaurantReportsServer"_s);
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->currentText(), u"Unavailable server"_s);
    EXPECT_EQ(servers->count(), 4) << "all, the missing one and the two listed";

    // A section without rows.
    button(u"restaurantReportsSection"_s, u"Section refunds"_s)->click();
    drainEvents();
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"No activity for this period and filters."_s));
    EXPECT_EQ(footer(), u"0 rows · Page 1"_s);
    EXPECT_FALSE(pageButton("restaurantReportsNextPage")->isEnabled());
    EXPECT_FALSE(pageButton("restaurantReportsPreviousPage")->isEnabled());
    EXPECT_EQ(bareRows(), nullptr) << "only the daily and hourly sections draw bars";
}

TEST_F(RestaurantReportsDashboardTest, TheMinuteTickReadsTodayAgainButNotAPeriodNorDuringAnExport)
{
    open();
    EXPECT_EQ(restaurant.count("GET", kReport), 1);
    clock.advance(60s);
    EXPECT_TRUE(screen->findChild<QWidget *>(u"restaurantReportsBusy"_s)->isVisible())
        << "today reloads in place of the report";
    settle();
    EXPECT_EQ(restaurant.count("GET", kReport), 2);

    button(u"restaurantReportsPeriod"_s, u"Last 7 days"_s)->click();
    settle();
    EXPECT_EQ(restaurant.count("GET", kReport), 3);
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(restaurant.count("GET", kReport), 3) << "a chosen period keeps still";

    button(u"restaurantReportsPeriod"_s, u"Today"_s)->click();
    settle();
    const int before = restaurant.count("GET", kReport);
    // The next tick falls while the file is on its way.
    clock.advance(57s);
    FakeResponse slow = FakeResponse::raw(200, kCsv, "text/csv");
    slow.delay = 5s;
    exportWith(slow);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kExport) == 1; }));
    EXPECT_EQ(button(u"restaurantReportsExport"_s, u"Exporting..."_s)->isEnabled(), false);
    // Nothing that changes the filter or starts an export; the refresh and paging stay.
    EXPECT_FALSE(button(u"restaurantReportsPeriod"_s, u"Last 7 days"_s)->isEnabled());
    EXPECT_FALSE(screen->findChild<QPushButton *>(u"restaurantReportsCustomDates"_s)->isEnabled());
    EXPECT_FALSE(screen->findChild<QComboBox *>(u"restaurantReportsServer"_s)->isEnabled());
    EXPECT_FALSE(button(u"restaurantReportsSection"_s, u"Section orders"_s)->isEnabled());
    EXPECT_TRUE(screen->findChild<QToolButton *>(u"restaurantReportsRefresh"_s)->isEnabled());
    EXPECT_TRUE(pageButton("restaurantReportsNextPage")->isEnabled());
    clock.advance(5s);
    waitForExport();
    EXPECT_EQ(restaurant.count("GET", kReport), before) << "no reload during an export";
    EXPECT_EQ(saver->suggested.size(), 1);
    EXPECT_EQ(restaurant.count("GET", kReport), before);
}

TEST_F(RestaurantReportsDashboardTest, TheExportSavesTheServersBytesOrSaysWhyNot)
{
    open();
    exportWith(FakeResponse::raw(200, kCsv, "TEXT/CSV; charset=utf-8"));
    waitForExport();
    const RecordedRequest asked = restaurant.lastRequest();
    EXPECT_EQ(asked.rawQuery, "from=2024-03-01&to=2024-03-07&section=daily")
        << "the period the server resolved, not the filter's";
    EXPECT_EQ(asked.header("accept"), "application/json");
    ASSERT_EQ(saver->suggested, QStringList{u"restaurant_21_daily_2024-03-01_2024-03-07.csv"_s});
    const QString path = saver->folder.filePath(saver->suggested.first());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kCsv) << "byte for byte";
    EXPECT_EQ(shownSnack(screen.get()), u"Report saved: "_s + QDir::toNativeSeparators(path));
    EXPECT_EQ(button(u"restaurantReportsExport"_s, u"Export CSV"_s)->isEnabled(), true);

    exportWith(FakeResponse::json(422, Json{{"message", "Too long"}}));
    waitForExport();
    EXPECT_EQ(shownSnack(screen.get()), u"Export failed: Too long"_s);

    exportWith(FakeResponse::raw(200, "<html></html>", "text/html"));
    waitForExport();
    EXPECT_EQ(shownSnack(screen.get()),
              u"Export failed: FormatException: The backend did not return a CSV report."_s);
    EXPECT_EQ(saver->suggested.size(), 1);

    // The restaurant changes while the file is on its way: nothing is offered.
    FakeResponse slow = FakeResponse::raw(200, kCsv, "text/csv");
    slow.delay = 5s;
    exportWith(slow);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kExport) == 4; }));
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Reef", .currency = u"MVR"_s});
    });
    drainEvents();
    EXPECT_EQ(screen->filter(), RestaurantReportFilter{});
    clock.advance(5s);
    waitForExport();
    EXPECT_EQ(shownSnack(screen.get()), u"Export cancelled: restaurant changed."_s);
    EXPECT_EQ(saver->suggested.size(), 1);
}

TEST_F(RestaurantReportsDashboardTest, CustomDatesTakeAtMostNinetyThreeDaysOfTheSameRestaurant)
{
    open();
    pickDates(QDate(2023, 12, 1), QDate(2024, 3, 3), {});
    EXPECT_EQ(shownSnack(screen.get()), u"Choose at most 93 days."_s) << "94 calendar days";
    EXPECT_EQ(screen->filter(), RestaurantReportFilter{});

    pickDates(QDate(2023, 12, 1), QDate(2024, 3, 2), {});
    settle();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2023-12-01&to=2024-03-02")
        << "93 calendar days";

    pickDates(QDate(2024, 2, 1), QDate(2024, 2, 2), [this] {
        holder->update([](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = u"22"_s, .name = "Reef", .currency = u"MVR"_s});
        });
        drainEvents();
    });
    EXPECT_EQ(shownSnack(screen.get()), u"Restaurant changed. Choose dates again."_s);
    EXPECT_EQ(screen->filter(), RestaurantReportFilter{}) << "the new restaurant starts on today";
}

TEST_F(RestaurantReportsDashboardTest, AnAnswerForAFilterNoLongerShownNeverReachesThePage)
{
    open();
    restaurant.on("GET", kReport, [](const RecordedRequest &request, const RouteParams &) {
        Json answer = reportAnswer(3);
        const bool slow = request.queryValue(u"from"_s) == u"2024-02-01"_s;
        answer["data"]["from"] = slow ? "2024-02-01" : "2024-02-20";
        FakeResponse response = FakeResponse::json(200, answer);
        if (slow)
            response.delay = 5s;
        return response;
    });
    RestaurantReportFilter old;
    old.fromDate = u"2024-02-01"_s;
    old.toDate = u"2024-02-07"_s;
    screen->setFilter(old);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kReport) == 2; }));
    RestaurantReportFilter shown;
    shown.fromDate = u"2024-02-20"_s;
    shown.toDate = u"2024-02-27"_s;
    screen->setFilter(shown);
    settle();
    clock.advance(5s);
    drainEvents();
    EXPECT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 0; }));
    drainEvents();
    const QStringList texts = shownTexts(screen.get());
    EXPECT_TRUE(texts.contains(u"2024-02-20 to 2024-03-07 · Indian/Maldives · MVR"_s));
    EXPECT_FALSE(texts.contains(u"2024-02-01 to 2024-03-07 · Indian/Maldives · MVR"_s));
}

TEST_F(RestaurantReportsDashboardTest, AFailedLoadShowsItsTextAndRetryReportAsksAgain)
{
    Json invalid = reportAnswer(3);
    invalid["data"]["version"] = 2;
    restaurant.onJson("GET", kReport, invalid);
    open();
    EXPECT_TRUE(screen->findChild<QWidget *>(u"restaurantReportsFailure"_s)->isVisible());
    EXPECT_EQ(screen->findChild<QLabel *>(u"restaurantReportsError"_s)->text(),
              u"FormatException: The backend returned an invalid operational report."_s);
    EXPECT_FALSE(screen->findChild<QWidget *>(u"restaurantReportsBody"_s)->isVisible());
    saveSnapshot(screen.get(), u"restaurant_reports_failed"_s);

    restaurant.onJson("GET", kReport, reportAnswer(3));
    screen->findChild<QPushButton *>(u"restaurantReportsRetry"_s)->click();
    settle();
    EXPECT_FALSE(screen->findChild<QWidget *>(u"restaurantReportsFailure"_s)->isVisible());
    EXPECT_EQ(footer(), u"3 rows · Page 1"_s);
    EXPECT_EQ(restaurant.count("GET", kReport), 2);
}

} // namespace kelvra::test
