// The reports page over loopback, offscreen: who sees it, the Sales tab's tiles, matrix and
// exports on the demo's reports, a refused section beside a failed one, the saving of files
// and the tables' wheel.

#include "data/repositories/insurance_repository.h"
#include "features/navigation/state/app_router.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/report_sales_by_product_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/orders_list_report_tab.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_screen.h"
#include "features/reports/ui/reports_toolbar.h"
#include "features/reports/ui/sales_by_product_tab.h"
#include "features/reports/ui/sales_reports_tab.h"
#include "foundation/router/router.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/recorded_request.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ReportsScreenTest : public BackendSessionFixture {
protected:
    ReportsScreenTest()
        : holder(overrideAuth(container))
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        holder->set(retailStaffSession({u"reports:read"_s}));
        container.overrideProvider(localFileOpenerProvider, [this](Ref &) -> LocalFileOpener {
            return [this](const QString &path) {
                opened.append(path);
                return true;
            };
        });
        QDir(tempHome()).mkpath(u"Downloads"_s);
    }
    ~ReportsScreenTest() override
    {
        window.reset();
        drainEvents();
    }

    ReportsScreen *showScreen()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *screen = new ReportsScreen(container, window.get());
        layout->addWidget(screen);
        window->resize(1200, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return screen;
    }
    QString snackText() const
    {
        for (SnackBar *bar : window->findChildren<SnackBar *>()) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }
    SnackBar *snack() const
    {
        for (SnackBar *bar : window->findChildren<SnackBar *>()) {
            if (bar->isVisible())
                return bar;
        }
        return nullptr;
    }
    QStringList texts(const char *name) const
    {
        QStringList found;
        for (QLabel *label : window->findChildren<QLabel *>(QString::fromLatin1(name)))
            found << label->text();
        return found;
    }
    template<typename W> W *child(const char *name) const
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    QStringList downloads() const
    {
        return QDir(tempHome() + u"/Downloads"_s).entryList(QDir::Files, QDir::Name);
    }
    bool loaded() const { return window->findChildren<QWidget *>(u"reportLoading"_s).isEmpty(); }
    static QStringList headers(SimpleTable *table)
    {
        QStringList heads;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            heads << table->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return heads;
    }

    // What the book of the store `asked` is for counts as sales and refunds on those days, of
    // the source it asked for.
    QList<DemoBookSale> bookSales(const RecordedRequest &asked, const QDate &from, const QDate &to)
    {
        return demoBookSalesOn(demoBookSales(demoSalesBook(retail)->of(asked).orders), from, to,
                               demoBookSource(asked));
    }
    QList<DemoBookRefund> bookRefunds(const RecordedRequest &asked, const QDate &from,
                                      const QDate &to)
    {
        return demoBookRefundsOn(demoBookSales(demoSalesBook(retail)->of(asked).orders), from, to,
                                 demoBookSource(asked));
    }
    // "MVR 19,715.05", from whole cents.
    static QString mvr(std::int64_t cents)
    {
        return u"MVR "_s + QLocale(QLocale::English).toString(qlonglong(cents / 100)) + u'.' +
               QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    }
    static QString pagingOf(qsizetype count, const char *what)
    {
        return u"Page 1 of %1  (%2 %3)"_s.arg((count + 49) / 50)
            .arg(count)
            .arg(QString::fromLatin1(what));
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<QWidget> window;
    QStringList opened;
};

} // namespace

TEST_F(ReportsScreenTest, OnlyAReportsScopeOpensTheReports)
{
    holder->set(retailStaffSession({}));
    ReportsScreen *screen = showScreen();
    EXPECT_EQ(screen->dashboard(), nullptr);
    EXPECT_TRUE(child<QWidget>("reportsAccessDenied"));
    bool titled = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        titled = titled || label->text() == u"Reports are restricted"_s;
    EXPECT_TRUE(titled);

    holder->set(retailStaffSession({u"reports:sales:read"_s}));
    drainEvents();
    ASSERT_NE(screen->dashboard(), nullptr);
    EXPECT_EQ(screen->dashboard()->tabTitles(),
              (QStringList{u"Sales"_s, u"Orders"_s, u"Products"_s, u"Staff"_s}));
}

TEST_F(ReportsScreenTest, TheSalesTabShowsTheDemosWeekAndExportsIt)
{
    registerDemoReportRoutes(retail);
    showScreen();
    ASSERT_TRUE(waitUntil([this] { return loaded() && child<QWidget>("salesOverviewTiles"); }));
    EXPECT_EQ(retail.lastRequest().queryValue(u"from"_s).isEmpty(), false);
    const QStringList subtitles = texts("kpiSubtitle");
    ASSERT_EQ(subtitles.size(), 7);
    for (const QString &subtitle : subtitles)
        EXPECT_TRUE(subtitle.startsWith(u"vs prev: "_s)) << subtitle.toStdString();
    EXPECT_EQ(child<QLabel>("reportRangeText")->text(), u"May 14, 2024  →  May 20, 2024"_s);
    drainEvents();
    saveSnapshot(window.get(), u"reports_sales"_s);

    // The matrix: a column per payment method the week's book took money by, the grand total
    // last.
    const RecordedRequest matrixAsked =
        retail.requests("GET", u"/api/v1/reports/sales-by-day-payment"_s).last();
    const Json answer = json::member(retail.dispatch(matrixAsked).body, "data");
    const std::map<std::string, QString> labels{{"cash", u"Cash"_s},
                                                {"card", u"Card"_s},
                                                {"bank_transfer", u"Bank Transfer"_s},
                                                {"insurance", u"Insurance"_s},
                                                {"unpaid", u"Unpaid"_s}};
    QStringList heads{u"Date"_s};
    for (const Json &gateway : json::member(answer, "gateways")) {
        ASSERT_TRUE(labels.count(gateway.get<std::string>())) << gateway.get<std::string>();
        heads << labels.at(gateway.get<std::string>());
    }
    heads << u"Total"_s;
    ASSERT_GT(heads.size(), 3) << "more than one way to pay";
    SimpleTable *matrix = nullptr;
    for (SimpleTable *table : window->findChildren<SimpleTable *>()) {
        if (table->model() && headers(table) == heads)
            matrix = table;
    }
    ASSERT_NE(matrix, nullptr) << heads.join(u", "_s).toStdString();
    const int last = matrix->model()->rowCount() - 1;
    EXPECT_EQ(last, 7);
    EXPECT_EQ(matrix->model()->index(last, 0).data().toString(), u"Grand Total"_s);
    EXPECT_TRUE(matrix->model()->index(0, 1).data().toString().startsWith(u"MVR "_s));
    // What the week's orders took, each capped at its total.
    std::int64_t taken = 0;
    for (const DemoBookSale &sale : bookSales(matrixAsked, QDate(2024, 5, 14), QDate(2024, 5, 20)))
        for (const DemoBookPayment &payment : sale.payments)
            taken += payment.cents;
    EXPECT_EQ(matrix->model()->index(last, int(heads.size()) - 1).data().toString(), mvr(taken));

    // 30 days reload the tab.
    QTest::mouseClick(child<QPushButton>("reportRange_30d"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] {
        return child<QLabel>("reportRangeText")->text() == u"Apr 21, 2024  →  May 20, 2024"_s &&
               loaded() && retail.lastRequest().queryValue(u"from"_s) == u"2024-04-21"_s;
    }));

    QTest::mouseClick(child<QPushButton>("reportCsv"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 1; }));
    EXPECT_EQ(downloads(), QStringList{u"sales-summary_2024-04-21_2024-05-20.csv"_s});
    EXPECT_EQ(retail.lastRequest().rawQuery,
              QByteArray("from=2024-04-21&to=2024-05-20&source=all&format=csv"));
    ASSERT_TRUE(waitUntil([this] { return snackText().startsWith(u"Saved to "_s); }));
    ASSERT_NE(snack()->actionButton(), nullptr);
    QTest::mouseClick(snack()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);

    // The matrix file carries no source.
    QTest::mouseClick(child<QPushButton>("salesMatrixCsv"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 2; }));
    EXPECT_EQ(retail.lastRequest().rawQuery,
              QByteArray("from=2024-04-21&to=2024-05-20&format=csv"));
}

TEST_F(ReportsScreenTest, TheSalesTilesShowTheDemoWeeksOwnFigures)
{
    // May 14 to 20 against May 7 to 13, counted from the store's book of orders.
    registerDemoReportRoutes(retail);
    showScreen();
    ASSERT_TRUE(waitUntil([this] { return loaded() && child<QWidget>("salesOverviewTiles"); }));
    const RecordedRequest asked = retail.requests("GET", u"/api/v1/reports/sales-summary"_s).last();
    struct Week {
        std::int64_t orders = 0, gross = 0, tax = 0, discounts = 0, refunds = 0, returns = 0;
        std::int64_t net() const { return gross - refunds; }
        std::int64_t average() const { return orders ? gross / orders : 0; }
    };
    const auto week = [&](const QDate &from, const QDate &to) {
        Week figures;
        for (const DemoBookSale &sale : bookSales(asked, from, to)) {
            ++figures.orders;
            figures.gross += sale.totalCents;
            figures.tax += sale.taxCents;
            figures.discounts += sale.discountCents;
        }
        for (const DemoBookRefund &refund : bookRefunds(asked, from, to)) {
            ++figures.returns;
            figures.refunds += refund.cents;
        }
        return figures;
    };
    const Week now = week(QDate(2024, 5, 14), QDate(2024, 5, 20));
    const Week before = week(QDate(2024, 5, 7), QDate(2024, 5, 13));
    ASSERT_GT(now.orders, 0);
    ASSERT_GT(now.returns, 0) << "the week gave something back";
    ASSERT_GT(before.refunds, 0);
    // The change in tenths of a percent, rounded half away from zero.
    const auto change = [](std::int64_t current, std::int64_t previous) {
        if (previous == 0)
            return current == 0 ? u"vs prev: 0%"_s : u"vs prev: new"_s;
        const std::int64_t tenths =
            std::llround(double(current - previous) * 1000.0 / double(previous));
        const QString sign = tenths > 0 ? u"+"_s : tenths < 0 ? u"-"_s : QString();
        return u"vs prev: "_s + sign + QString::number(std::abs(tenths) / 10) + u'.' +
               QString::number(std::abs(tenths) % 10) + u"%"_s;
    };
    struct Tile {
        QString label;
        QString value;
        QString subtitle;
    };
    const Tile expected[] = {
        {u"Orders"_s, QString::number(now.orders), change(now.orders, before.orders)},
        {u"Sales after discounts"_s, mvr(now.gross), change(now.gross, before.gross)},
        {u"Net Sales"_s, mvr(now.net()), change(now.net(), before.net())},
        {u"Avg Order"_s, mvr(now.average()), change(now.average(), before.average())},
        {u"Tax"_s, mvr(now.tax), change(now.tax, before.tax)},
        {u"Discounts"_s, mvr(now.discounts), change(now.discounts, before.discounts)},
        // The returns are this week's; the amount is what is compared.
        {u"Refunds"_s, QString::number(now.returns) + u" / "_s + mvr(now.refunds),
         change(now.refunds, before.refunds)},
    };
    const QList<KpiTile *> tiles =
        child<QWidget>("salesOverviewTiles")->findChildren<KpiTile *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tiles.size(), std::size(expected));
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const auto text = [&](const char *name) {
            auto *label = tiles[i]->findChild<QLabel *>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };
        SCOPED_TRACE(expected[i].label.toStdString());
        EXPECT_EQ(text("kpiLabel"), expected[i].label);
        EXPECT_EQ(text("kpiValue"), expected[i].value);
        EXPECT_EQ(text("kpiSubtitle"), expected[i].subtitle);
    }
}

TEST_F(ReportsScreenTest, TopProductsCountFromOneAndRoundTheirQuantity)
{
    retail.onJson("GET", u"/api/v1/reports/*"_s, Json{{"data", Json::object()}});
    const auto product = [](const char *title, double quantity, double revenue) {
        return Json{{"title", title}, {"sku", "S"}, {"quantity", quantity}, {"revenue", revenue}};
    };
    retail.onJson(
        "GET", u"/api/v1/reports/top-products"_s,
        Json{{"data",
              {{"products", Json::array({product("Tea", 2.5, 30), product("Rice", 1.4, 20),
                                         product("Milk", 7, 10)})}}}});
    showScreen();
    ASSERT_TRUE(waitUntil([this] { return loaded(); }));
    SimpleTable *top = nullptr;
    for (SimpleTable *table : window->findChildren<SimpleTable *>()) {
        if (table->model() && headers(table).contains(u"Qty"_s))
            top = table;
    }
    ASSERT_NE(top, nullptr);
    QStringList rows;
    for (int row = 0; row < top->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < top->model()->columnCount(); ++column)
            cells << top->model()->index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{u"1|Tea|S|3|MVR 30.00"_s, u"2|Rice|S|1|MVR 20.00"_s,
                                 u"3|Milk|S|7|MVR 10.00"_s}));
}

TEST_F(ReportsScreenTest, ARefusedSectionStandsBesideAFailedOne)
{
    retail.onJson("GET", u"/api/v1/reports/*"_s, Json{{"data", Json::object()}});
    // Neither report is one of the overview's.
    retail.onJson("GET", u"/api/v1/reports/sales-by-day-payment"_s,
                  Json{{"message", "Payment figures are for managers."}}, 403);
    retail.onJson("GET", u"/api/v1/reports/sales-by-hour"_s, Json{{"message", "boom"}}, 500);
    showScreen();
    ASSERT_TRUE(waitUntil([this] { return loaded() && child<QWidget>("reportForbidden"); }));
    QWidget *refused = child<QWidget>("reportForbidden");
    QStringList shown;
    for (QLabel *label : refused->findChildren<QLabel *>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(u"No access to this report"_s));
    EXPECT_TRUE(shown.contains(u"Payment figures are for managers."_s));
    EXPECT_TRUE(shown.contains(u"Ask a store admin to grant the required reports scope."_s));
    EXPECT_TRUE(refused->findChildren<QPushButton *>().isEmpty());
    saveSnapshot(window.get(), u"reports_forbidden"_s);

    QWidget *failed = child<QWidget>("reportFailure");
    ASSERT_NE(failed, nullptr);
    QPushButton *retry = failed->findChild<QPushButton *>();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), u"Retry"_s);
    const int before = retail.count("GET", u"/api/v1/reports/sales-by-hour"_s);
    retail.onJson("GET", u"/api/v1/reports/sales-by-hour"_s, Json{{"data", Json::object()}});
    retry->click();
    ASSERT_TRUE(waitUntil([this] { return !child<QWidget>("reportFailure"); }));
    EXPECT_EQ(retail.count("GET", u"/api/v1/reports/sales-by-hour"_s), before + 1);
    // Only that section asked again.
    EXPECT_EQ(retail.count("GET", u"/api/v1/reports/sales-by-day"_s), 1);
    EXPECT_TRUE(child<QWidget>("reportForbidden"));
}

TEST_F(ReportsScreenTest, SavedFilesTakeAFreeNameOfTheirKind)
{
    const QString folder = tempHome() + u"/Downloads/"_s;
    for (const char *taken : {"x.csv", "x (1).csv"}) {
        QFile file(folder + QString::fromLatin1(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    showScreen();
    const ReportExporter exporter = ReportExporter::of(container);
    EXPECT_EQ(exporter.saveBytes(window.get(), {"a\n", u"x.csv"_s}), folder + u"x (2).csv"_s);

    // A server name with a folder part and another kind lands here as the kind asked for.
    retail.on("GET", u"/api/v1/reports/*"_s,
              FakeResponse::raw(200, "a\n", "text/csv")
                  .withHeader("Content-Disposition", "attachment; filename=..%5C..%5Cevil.bat"));
    await(exporter.downloadAndOpen(window.get(), u"csv"_s, u"sales-summary"_s));
    EXPECT_TRUE(QFile::exists(folder + u"evil.csv"_s));
    EXPECT_EQ(snackText(), u"Saved to "_s + QDir::toNativeSeparators(folder + u"evil.csv"_s));

    // Only the report kinds are handed to the system.
    exporter.saveBytes(window.get(), {"echo\n", u"run.bat"_s});
    ASSERT_TRUE(snackText().startsWith(u"Saved to "_s));
    ASSERT_NE(snack()->actionButton(), nullptr);
    QTest::mouseClick(snack()->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    struct Case {
        const char *path;
        bool opens;
    };
    for (const Case &c : {Case{"/d/a.csv", true}, Case{"/d/a.PDF", true}, Case{"/d/a.bat", false},
                          Case{"/d/a.csv.exe", false}, Case{"/d/csv", false}}) {
        EXPECT_EQ(ReportExporter::opensSavedFile(QString::fromLatin1(c.path)), c.opens) << c.path;
    }

    // A refused export says why and saves nothing.
    retail.on("GET", u"/api/v1/reports/*"_s,
              FakeResponse::json(200, Json{{"message", "Nothing to export"}}));
    await(exporter.downloadAndOpen(window.get(), u"csv"_s, u"sales-summary"_s));
    EXPECT_EQ(snackText(), u"Export failed: Nothing to export"_s);
}

TEST_F(ReportsScreenTest, AnExportAnsweredWithAnotherKindSavesNothing)
{
    showScreen();
    const ReportExporter exporter = ReportExporter::of(container);
    struct Case {
        const char *format;
        FakeResponse answer;
        const char *shown;
    };
    const Case cases[] = {
        {"pdf",
         FakeResponse::raw(200, "date,total\n2024-05-20,10.00\n", "text/csv")
             .withHeader("Content-Disposition", "attachment; filename=\"expenses.pdf\""),
         "Export failed: The server sent no PDF file."},
        {"csv",
         FakeResponse::json(200, Json{{"data", {{"orders", 14}, {"sessions", Json::array()}}}}),
         "Export failed: The server sent no CSV file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        retail.on("GET", u"/api/v1/reports/*"_s, c.answer);
        await(exporter.downloadAndOpen(window.get(), QString::fromLatin1(c.format), u"expenses"_s));
        EXPECT_EQ(snackText(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(downloads().isEmpty()) << downloads().join(u", "_s).toStdString();
    }
}

TEST_F(ReportsScreenTest, WithoutDownloadsTheDocumentsTakeTheFileAndAFailedWriteLeavesNone)
{
    QDir(tempHome()).rmdir(u"Downloads"_s);
    showScreen();
    const ReportExporter exporter = ReportExporter::of(container);
    const QString saved = exporter.saveBytes(window.get(), {"a\n", u"report.csv"_s});
    EXPECT_EQ(saved, tempDocuments() + u"/report.csv"_s);
    EXPECT_EQ(snackText(), u"Saved to "_s + QDir::toNativeSeparators(saved));

    // Neither folder can hold it: a file stands where each should be.
    ASSERT_TRUE(QDir(tempDocuments()).removeRecursively());
    QFile blocker(tempDocuments());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(exporter.saveBytes(window.get(), {"a\n", u"report.csv"_s}).isEmpty());
    EXPECT_TRUE(snackText().startsWith(u"Save failed: "_s));
    EXPECT_TRUE(QDir(tempHome()).entryList({u"report*"_s}, QDir::Files).isEmpty());
}

TEST_F(ReportsScreenTest, AWheelMovesAWideTableAndOtherwiseThePage)
{
    window = std::make_unique<QWidget>();
    auto *outer = new QVBoxLayout(window.get());
    auto *page = new QScrollArea(window.get());
    outer->addWidget(page);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    QStringList wideColumns;
    QStringList wideRow;
    for (int i = 0; i < 15; ++i) {
        wideColumns << u"A rather long column heading %1"_s.arg(i);
        wideRow << u"value %1"_s.arg(i);
    }
    auto *wide = new SimpleTable(wideColumns, {wideRow});
    auto *narrow = new SimpleTable({u"A"_s}, {{u"1"_s}});
    column->addWidget(wide);
    column->addWidget(narrow);
    column->addSpacing(3000);
    page->setWidget(content);
    page->setWidgetResizable(true);
    window->resize(500, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // Whether the table kept the turn; one it leaves goes on to the page around it.
    const auto wheel = [](QWidget *target, int delta) {
        const QPointF at(10, 10);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    QScrollBar *sideways = wide->view()->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    QWidget *wideArea = wide->view()->viewport();

    EXPECT_TRUE(wheel(wideArea, -120));
    EXPECT_EQ(sideways->value(), 120);
    EXPECT_TRUE(wheel(wideArea, 60));
    EXPECT_EQ(sideways->value(), 60);

    // At either end, turning further is the page's.
    sideways->setValue(0);
    EXPECT_FALSE(wheel(wideArea, 120));
    sideways->setValue(sideways->maximum());
    EXPECT_FALSE(wheel(wideArea, -120));
    EXPECT_EQ(sideways->value(), sideways->maximum());
    EXPECT_TRUE(wheel(wideArea, 120));

    // A table that fits leaves every turn to the page.
    EXPECT_FALSE(wheel(narrow->view()->viewport(), -120));
    EXPECT_FALSE(wheel(narrow->view()->viewport(), 120));
}

TEST_F(ReportsScreenTest, TheToolbarPicksDaysBetween2020AndTomorrow)
{
    retail.onJson("GET", u"/api/v1/reports/*"_s, Json{{"data", Json::object()}});
    showScreen();
    ASSERT_TRUE(waitUntil([this] { return loaded(); }));
    QTest::mouseClick(child<QPushButton>("reportRange_Today"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("reportRangeText")->text(), u"May 20, 2024"_s);

    QTest::mouseClick(child<QPushButton>("reportRangePicker"), Qt::LeftButton);
    auto *picker = window->findChild<DateRangeDialog *>(u"reportCustomRangeDialog"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->startEdit()->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(picker->endEdit()->maximumDate(), QDate(2024, 5, 21));
    // Offered on the stored custom days, the last seven.
    EXPECT_EQ(picker->startDay(), QDate(2024, 5, 14));
    picker->startEdit()->setDate(QDate(2024, 5, 2));
    picker->endEdit()->setDate(QDate(2024, 5, 2));
    picker->accept();
    drainEvents();
    EXPECT_EQ(container.read(reportRangeProvider), ReportRange::custom);
    EXPECT_TRUE(child<QPushButton>("reportRange_Custom")->isChecked());
    EXPECT_EQ(child<QLabel>("reportRangeText")->text(), u"May 2, 2024"_s);
    ASSERT_TRUE(waitUntil([this] {
        return loaded() && retail.lastRequest().queryValue(u"to"_s) == u"2024-05-02"_s;
    }));

    // A cancelled pick changes nothing.
    QTest::mouseClick(child<QPushButton>("reportRange_7d"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("reportRangePicker"), Qt::LeftButton);
    picker = window->findChild<DateRangeDialog *>(u"reportCustomRangeDialog"_s);
    ASSERT_NE(picker, nullptr);
    picker->reject();
    drainEvents();
    EXPECT_EQ(container.read(reportRangeProvider), ReportRange::last7Days);
    EXPECT_EQ(child<QLabel>("reportRangeText")->text(), u"May 14, 2024  →  May 20, 2024"_s);
}

TEST_F(ReportsScreenTest, CopyingCellsGivesTheirTexts)
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *table =
        new SimpleTable({u"Day"_s, u"Sales"_s},
                        {{u"2024-05-14"_s, u"MVR 1.00"_s}, {u"2024-05-15"_s, u"MVR 2.00"_s}}, {1});
    layout->addWidget(table);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(table->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    table->view()->selectAll();
    table->view()->setFocus();
    QTest::keySequence(table->view(), QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"2024-05-14\tMVR 1.00\n2024-05-15\tMVR 2.00"_s);

    SimpleTable empty({u"Day"_s}, {});
    EXPECT_EQ(empty.view(), nullptr);
    ASSERT_NE(empty.findChild<QLabel *>(u"simpleTableEmpty"_s), nullptr);
    EXPECT_EQ(empty.findChild<QLabel *>(u"simpleTableEmpty"_s)->text(), u"No data available"_s);
}

TEST_F(ReportsScreenTest, TheBackOfficesReportsEntryOpensTheReports)
{
    retail.onJson("GET", u"/api/v1/reports/*"_s, Json{{"data", Json::object()}});
    std::unique_ptr<Router> router = makeAppRouter({}, {}, u"/backoffice/reports"_s);
    ScreenRegistry registry;
    ScreenModule::addAllScreens(registry, container);
    auto view = std::make_unique<RouterView>(*router, registry);
    view->resize(1200, 800);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto *screen = view->findChild<ReportsScreen *>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->dashboard(), nullptr);
    EXPECT_EQ(screen->dashboard()->tabTitles(),
              (QStringList{u"Sales"_s, u"Orders"_s, u"Products"_s, u"POS"_s, u"Inventory"_s,
                           u"Tax"_s, u"Refunds"_s, u"Profitability"_s, u"Sale details"_s,
                           u"Reconciliation"_s, u"Customers"_s, u"Staff"_s, u"Expenses"_s}));
    EXPECT_TRUE(
        waitUntil([&] { return retail.count("GET", u"/api/v1/reports/sales-by-day"_s) == 1; }));
    view.reset();
    drainEvents();
}

TEST_F(ReportsScreenTest, ARefreshKeepsTheFiguresWhileANewPeriodShowsProgress)
{
    const std::chrono::milliseconds held(1000);
    retail.on("GET", u"/api/v1/reports/*"_s,
              FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(held));
    showScreen();
    // Every answer held so far goes out.
    const auto answered = [this, held] {
        return waitUntil([this, held] {
            clock.advance(held);
            return loaded();
        });
    };
    ASSERT_TRUE(
        waitUntil([this] { return retail.count("GET", u"/api/v1/reports/sales-by-day"_s) == 1; }));
    ASSERT_TRUE(answered());

    QTest::mouseClick(child<QToolButton>("reportRefresh"), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([this] { return retail.count("GET", u"/api/v1/reports/sales-by-day"_s) == 2; }));
    EXPECT_TRUE(loaded()) << "a refresh keeps what is shown";
    EXPECT_TRUE(child<QLabel>("salesByDayEmpty"));
    ASSERT_TRUE(answered());

    QTest::mouseClick(child<QPushButton>("reportRange_30d"), Qt::LeftButton);
    EXPECT_FALSE(loaded()) << "another period shows progress at once";
    // The refresh's answers still held go out meanwhile.
    ASSERT_TRUE(waitUntil([this, held] {
        clock.advance(held);
        return retail.count("GET", u"/api/v1/reports/sales-by-day"_s) == 3;
    }));
    ASSERT_TRUE(answered());
    EXPECT_TRUE(child<QLabel>("salesByDayEmpty"));
}

TEST_F(ReportsScreenTest, ANarrowToolbarWrapsItsControls)
{
    registerDemoReportRoutes(retail);
    showScreen();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    auto *toolbar = child<QFrame>("reportsToolbar");
    ASSERT_TRUE(toolbar);
    const QList<QWidget *> tools{
        child<QWidget>("reportRanges"),   child<QWidget>("reportRangePicker"),
        child<QWidget>("reportSource"),   child<QWidget>("reportRefresh"),
        child<QWidget>("reportCsv"),      child<QWidget>("reportPdf"),
        child<QWidget>("reportRangeText")};
    struct Case {
        int width;
        bool oneLine;
    };
    for (const Case c : {Case{1700, true}, Case{480, false}}) {
        window->resize(c.width, 900);
        drainEvents();
        // Nothing runs past the window's side, and every control shows whole in the strip.
        EXPECT_LE(toolbar->mapTo(window.get(), QPoint(toolbar->width(), 0)).x(), window->width())
            << c.width;
        for (QWidget *tool : tools) {
            ASSERT_TRUE(tool);
            const QRect shown(tool->mapTo(toolbar, QPoint(0, 0)), tool->size());
            EXPECT_TRUE(toolbar->rect().contains(shown))
                << c.width << " " << tool->objectName().toStdString();
            EXPECT_GE(tool->height(), tool->sizeHint().height())
                << c.width << " " << tool->objectName().toStdString();
        }
        EXPECT_EQ(tools.last()->y() == tools.first()->y(), c.oneLine) << c.width;
    }
    saveSnapshot(window.get(), u"reports_sales_narrow"_s);
}

TEST(ReportSectionTest, TheControlsStandAtTheEndOfTheTitleLineOrBelowIt)
{
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    QList<QWidget *> controls;
    for (const QString &text : {u"By revenue"_s, u"Top 25"_s, u"CSV"_s})
        controls << new QPushButton(text);
    auto *section = new ReportSection(u"Top Products"_s, new QLabel(u"rows"_s), controls);
    column->addWidget(section);
    column->addStretch(1);
    auto *title = section->findChild<QLabel *>(u"reportSectionTitle"_s);
    ASSERT_TRUE(title);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    int oneLineWidth = title->sizeHint().width() + 16 * 2 + 30;
    int widest = 0;
    for (QWidget *control : controls) {
        oneLineWidth += control->sizeHint().width() + 8;
        widest = std::max(widest, control->sizeHint().width());
    }
    struct Case {
        int width;
        bool oneLine;
        bool controlsStacked;
    };
    for (const Case c :
         {Case{oneLineWidth + 40, true, false}, Case{oneLineWidth - 60, false, false},
          Case{widest + 16 * 2 + 40, false, true}}) {
        host.resize(c.width, 400);
        drainEvents();
        const QRect titleBox = title->geometry();
        for (QWidget *control : controls) {
            const QRect box = control->geometry();
            EXPECT_TRUE(section->rect().contains(box)) << c.width;
            EXPECT_FALSE(box.intersects(titleBox)) << c.width;
            // On the title's line, or 8 px or more below it.
            if (c.oneLine)
                EXPECT_LT(box.top(), titleBox.bottom()) << c.width;
            else
                EXPECT_GE(box.top(), titleBox.bottom() + 8) << c.width;
        }
        if (c.oneLine) {
            // Pushed to the end of the line.
            EXPECT_EQ(controls.last()->geometry().right(), section->contentsRect().right() - 16)
                << c.width;
        } else {
            EXPECT_EQ(controls.first()->x(), titleBox.x()) << c.width;
        }
        // Too narrow for the controls side by side: they wrap among themselves.
        EXPECT_EQ(controls[1]->y() > controls[0]->y(), c.controlsStacked) << c.width;
    }
}

TEST_F(ReportsScreenTest, InsuranceJoinsThirdOnceTheStoresSettingsSwitchItOn)
{
    // Every tab counts as built here, so the host's whole list shows.
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::everything(); });
    registerDemoReportRoutes(retail);
    struct Case {
        const char *name;
        FakeResponse answer;
        bool insurance;
    };
    const Case cases[] = {
        {"on", FakeResponse::json(200, Json{{"data", {{"insurance_enabled", true}}}}), true},
        {"the text true", FakeResponse::json(200, Json{{"data", {{"insurance_enabled", "true"}}}}),
         false},
        {"missing", FakeResponse::json(200, Json{{"data", Json::object()}}), false},
        {"failed", FakeResponse::json(500, Json{{"message", "Settings are down"}}), false},
    };
    for (const Case &c : cases) {
        retail.on("GET", u"/api/v1/settings/pos"_s, c.answer.withDelay(std::chrono::seconds(1)));
        ReportsScreen *screen = showScreen();
        ASSERT_TRUE(screen->dashboard()) << c.name;
        ReportsDashboard *host = screen->dashboard();
        ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() > 0; })) << c.name;
        // While the settings load: no insurance.
        EXPECT_EQ(host->tabTitles().size(), 13) << c.name;
        EXPECT_FALSE(host->tabTitles().contains(u"Insurance"_s)) << c.name;

        clock.advance(std::chrono::seconds(1));
        ASSERT_TRUE(waitUntil([&] {
            return !container.read(insuranceSettingsProvider).isLoading();
        })) << c.name;
        drainEvents();
        EXPECT_EQ(host->tabTitles().size(), c.insurance ? 14 : 13) << c.name;
        EXPECT_EQ(host->tabTitles().indexOf(u"Insurance"_s), c.insurance ? 2 : -1) << c.name;
        // The tab shown stays the one chosen.
        EXPECT_EQ(host->tabs()->tabText(host->tabs()->currentIndex()), u"Sales"_s) << c.name;
        ASSERT_TRUE(waitUntil([&] { return loaded() && retail.pendingResponses() == 0; }));
        window.reset();
        drainEvents();
    }
}

TEST(SimpleTableTest, EachColumnShowsItsHeadingAndWidestTextWhole)
{
    QList<QStringList> rows;
    // The widest name is not the longest: capitals are wider than small letters.
    const QStringList products{u"Tea"_s,
                               u"illicit lilies iii"_s,
                               u"little fillets ii"_s,
                               u"tiny lilt fill"_s,
                               u"fill it till lit"_s,
                               u"lilt ill silt i"_s,
                               u"WAHOO MAWA"_s,
                               u"Rice"_s};
    for (int i = 0; i < 300; ++i) {
        rows.append({QString::number(i + 1), products[i % products.size()],
                     u"MVR "_s + QString::number(1000 + i * 37) + u".50"_s});
    }
    rows[250][2] = u"MVR 1,234,567.89"_s; // the widest amount, far down the list
    SimpleTable table({u"#"_s, u"Product"_s, u"Revenue, all outlets"_s}, rows, {0, 2});
    table.resize(900, 400);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    SimpleTableView *view = table.view();
    ASSERT_TRUE(view);
    // What the item views measure of every cell.
    const auto needed = [view](int column) {
        return static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column);
    };
    for (int column = 0; column < 3; ++column) {
        EXPECT_GE(view->columnWidth(column), needed(column)) << column;
        EXPECT_GE(view->columnWidth(column), view->horizontalHeader()->sectionSizeHint(column))
            << column;
    }
    // A larger font widens the columns with it.
    const int before = view->columnWidth(1);
    QFont bigger = view->font();
    if (bigger.pointSizeF() > 0)
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
    else
        bigger.setPixelSize(bigger.pixelSize() * 2);
    view->setFont(bigger);
    drainEvents();
    EXPECT_GT(view->columnWidth(1), before);
    EXPECT_GE(view->columnWidth(1), needed(1));
}

TEST_F(ReportsScreenTest, TheOrdersTabFiltersPagesAndExportsWhatWasApplied)
{
    registerDemoReportRoutes(retail);
    ReportsScreen *screen = showScreen();
    ASSERT_TRUE(screen->dashboard());
    screen->dashboard()->tabs()->setCurrentIndex(1);
    auto *tab = child<OrdersListReportTab>("ordersListReportTab");
    ASSERT_TRUE(tab);
    const QString route = u"/api/v1/reports/orders-list"_s;
    const auto settled = [&] {
        drainEvents();
        return waitUntil([&] {
            return !container.read(reportOrdersListProvider).isLoading() &&
                   retail.pendingResponses() == 0;
        });
    };
    const auto lastAsked = [&] { return retail.requests("GET", route).last(); };
    const auto paging = [&] {
        auto *label = window->findChild<QLabel *>(u"ordersListPaging"_s);
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(settled());
    // The book's orders of the last 30 days, fuller than a page.
    child<QPushButton>("reportRange_30d")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"from"_s), u"2024-04-21"_s);
    const QDate monthFrom(2024, 4, 21), longerFrom(2024, 4, 1), to(2024, 5, 20);
    const QList<DemoBookSale> month = bookSales(lastAsked(), monthFrom, to);
    ASSERT_GT(month.size(), 50);
    EXPECT_EQ(paging(), pagingOf(month.size(), "orders"));
    auto *table = tab->result()->findChild<SimpleTable *>();
    ASSERT_TRUE(table && table->model());
    EXPECT_EQ(table->model()->columnCount(), 16);
    EXPECT_EQ(table->model()->rowCount(), 50);
    drainEvents();
    EXPECT_TRUE(table->isVisible());
    saveSnapshot(window.get(), u"report_orders_list"_s);

    // Refunded, then paid: sorted in the request, back on page 1.
    window->findChild<QPushButton *>(u"ordersListNext"_s)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"page"_s), u"2"_s);
    tab->chip(u"refunded"_s)->click();
    tab->chip(u"paid"_s)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"financial_status"_s), u"paid,refunded"_s);
    EXPECT_EQ(lastAsked().queryValue(u"page"_s), u"1"_s);
    const auto paidOrRefunded = [&](const QDate &from) {
        QList<DemoBookSale> kept;
        for (const DemoBookSale &sale : bookSales(lastAsked(), from, to))
            if (sale.financial == u"paid"_s || sale.financial == u"refunded"_s)
                kept.append(sale);
        return kept;
    };
    ASSERT_GT(paidOrRefunded(monthFrom).size(), 50) << "a second page to turn to";
    EXPECT_EQ(paging(), pagingOf(paidOrRefunded(monthFrom).size(), "orders"));

    // A new period keeps the page; a new sort goes back to the first.
    window->findChild<QPushButton *>(u"ordersListNext"_s)->click();
    ASSERT_TRUE(settled());
    QTest::mouseClick(child<QPushButton>("reportRangePicker"), Qt::LeftButton);
    auto *picker = window->findChild<DateRangeDialog *>(u"reportCustomRangeDialog"_s);
    ASSERT_NE(picker, nullptr);
    picker->startEdit()->setDate(longerFrom);
    picker->endEdit()->setDate(to);
    picker->accept();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"from"_s), u"2024-04-01"_s);
    EXPECT_EQ(lastAsked().queryValue(u"page"_s), u"2"_s);
    tab->sortBox()->setCurrentIndex(2);
    tab->sortBox()->activated(2);
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"sort"_s), u"total"_s);
    EXPECT_EQ(lastAsked().queryValue(u"page"_s), u"1"_s);

    // Per line: the lines' seventeen columns.
    window->findChild<QPushButton *>(u"ordersListGroup_line"_s)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"group_by"_s), u"line"_s);
    table = tab->result()->findChild<SimpleTable *>();
    ASSERT_TRUE(table && table->model());
    EXPECT_EQ(table->model()->columnCount(), 17);
    qsizetype lines = 0;
    for (const DemoBookSale &sale : paidOrRefunded(longerFrom))
        lines += sale.lines.size();
    EXPECT_EQ(paging(), pagingOf(lines, "lines"));

    // The export carries the applied search, not one typed afterwards.
    tab->searchField()->setText(u"10"_s);
    tab->applyButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"search"_s), u"10"_s);
    // The lines of the orders numbered with a 10 or for a customer so named.
    qsizetype found = 0;
    for (const DemoBookSale &sale : paidOrRefunded(longerFrom))
        if (sale.number.contains(u"10"_s) || sale.customerName.contains(u"10"_s))
            found += sale.lines.size();
    ASSERT_GT(found, 0);
    EXPECT_LT(found, lines);
    EXPECT_TRUE(paging().endsWith(u"(%1 lines)"_s.arg(found))) << paging().toStdString();
    tab->searchField()->setText(u"99"_s);
    QTest::mouseClick(tab->toolbar()->findChild<QPushButton *>(u"reportCsv"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 1; }));
    const RecordedRequest exported = lastAsked();
    EXPECT_EQ(exported.queryValue(u"format"_s), u"csv"_s);
    EXPECT_EQ(exported.queryValue(u"search"_s), u"10"_s);
    EXPECT_EQ(exported.queryValue(u"financial_status"_s), u"paid,refunded"_s);
    EXPECT_FALSE(exported.hasQueryItem(u"page"_s));
}

TEST_F(ReportsScreenTest, TheProductsTabPagesWithoutSourceAndKeepsTheZeroSaleChoiceByVariant)
{
    registerDemoReportRoutes(retail);
    ReportsScreen *screen = showScreen();
    ASSERT_TRUE(screen->dashboard());
    screen->dashboard()->tabs()->setCurrentIndex(2);
    auto *tab = child<SalesByProductTab>("salesByProductTab");
    ASSERT_TRUE(tab);
    const QString route = u"/api/v1/reports/sales-by-product"_s;
    const auto settled = [&] {
        drainEvents();
        return waitUntil([&] {
            return !container.read(reportSalesByProductProvider).isLoading() &&
                   retail.pendingResponses() == 0;
        });
    };
    const auto lastAsked = [&] { return retail.requests("GET", route).last(); };
    const auto paging = [&] {
        auto *label = window->findChild<QLabel *>(u"productsPaging"_s);
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(settled());
    EXPECT_FALSE(child<QWidget>("reportSource")) << "this tab has no source choice";
    EXPECT_FALSE(lastAsked().hasQueryItem(u"source"_s));
    child<QPushButton>("reportRange_30d")->click();
    ASSERT_TRUE(settled());
    window->findChild<QPushButton *>(u"productsGroup_variant"_s)->click();
    ASSERT_TRUE(settled());
    // A row per variant the book sold in the 30 days, more than its products; a line of no
    // catalogue product stands under its title.
    QSet<QString> products;
    QSet<QString> variants;
    for (const DemoBookSale &sale : bookSales(lastAsked(), QDate(2024, 4, 21), QDate(2024, 5, 20)))
        for (const DemoBookLine &line : sale.lines) {
            const QString product = line.productId.isEmpty() ? line.title : line.productId;
            products.insert(product);
            variants.insert(product + u'|' + line.variantId + u'|' + line.variantTitle);
        }
    ASSERT_GT(variants.size(), products.size());
    EXPECT_EQ(paging(), pagingOf(variants.size(), "rows"));
    auto *table = tab->result()->findChild<SimpleTable *>();
    ASSERT_TRUE(table && table->model());
    EXPECT_EQ(table->model()->columnCount(), 12);
    EXPECT_FALSE(tab->includeZeroBox()->isVisible()) << "by product only";
    drainEvents();
    saveSnapshot(window.get(), u"report_products"_s);

    // Ticked by product, the choice is still sent by variant; Clear turns it off.
    window->findChild<QPushButton *>(u"productsGroup_product"_s)->click();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(tab->includeZeroBox()->isVisible());
    tab->includeZeroBox()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"include_zero"_s), u"true"_s);
    window->findChild<QPushButton *>(u"productsGroup_variant"_s)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastAsked().queryValue(u"include_zero"_s), u"true"_s);
    EXPECT_FALSE(lastAsked().hasQueryItem(u"source"_s));
    tab->clearButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(lastAsked().hasQueryItem(u"include_zero"_s));
}
