// The Tax, Refunds, Customers and Staff tabs over loopback, offscreen: which scope offers which
// of them, the demo's week in each with its export, the two refund halves at any width, an
// answer without data, and a new store code shown without a reload.

#include "features/reports/ui/finance_report_tabs.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_screen.h"
#include "foundation/theme/app_theme.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

AuthState sessionAt(QStringList permissions, std::optional<QString> currency)
{
    AuthState auth = retailStaffSession(std::move(permissions));
    return AuthState({.status = auth.status(),
                      .selectedStore = StoreModel(
                          {.id = "7", .name = "Reef Mart", .currency = std::move(currency)}),
                      .selectedStoreBackend = StoreBackend::retail,
                      .permissions = auth.permissions()});
}

class FinanceReportTabsTest : public BackendSessionFixture {
protected:
    FinanceReportTabsTest()
        : holder(overrideAuth(container))
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        holder->set(retailStaffSession({u"reports:read"_s}));
        container.overrideProvider(localFileOpenerProvider, [](Ref &) -> LocalFileOpener {
            return [](const QString &) { return true; };
        });
        QDir(tempHome()).mkpath(u"Downloads"_s);
        // The pictures' theme from the start: applied first by a picture, it would come after
        // the first page was laid out.
        applyTheme(*qApp, AppTheme::light());
    }
    ~FinanceReportTabsTest() override
    {
        window.reset();
        drainEvents();
    }

    ReportsScreen *showScreen(int width = 1200)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *screen = new ReportsScreen(container, window.get());
        layout->addWidget(screen);
        window->resize(width, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return screen;
    }
    // Opens the tab titled `title` and waits for its report.
    template<typename Tab> Tab *open(ReportsScreen *screen, const QString &title)
    {
        const int index = int(screen->dashboard()->tabTitles().indexOf(title));
        EXPECT_GE(index, 0) << title.toStdString();
        window->findChild<QTabBar *>(u"reportsTabs"_s)->setCurrentIndex(index);
        // The page left is gone.
        drainEvents();
        Tab *tab = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            tab = window->findChild<Tab *>();
            return tab && tab->wrap()->content() &&
                   window->findChildren<QWidget *>(u"reportLoading"_s).isEmpty();
        })) << title.toStdString();
        return tab;
    }
    static QStringList labels(QWidget *within, const char *name)
    {
        QStringList found;
        for (QLabel *label : within->findChildren<QLabel *>(QString::fromLatin1(name)))
            found << label->text();
        return found;
    }
    // The section titled `title` and its table.
    static SimpleTable *tableIn(QWidget *within, const QString &title)
    {
        for (ReportSection *section : within->findChildren<ReportSection *>()) {
            if (labels(section, "reportSectionTitle") == QStringList{title})
                return section->findChild<SimpleTable *>();
        }
        return nullptr;
    }
    static QStringList headers(SimpleTable *table)
    {
        QStringList heads;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            heads << table->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return heads;
    }
    static QStringList row(SimpleTable *table, int at)
    {
        QStringList cells;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            cells << table->model()->index(at, i).data().toString();
        return cells;
    }
    static bool rightAligned(SimpleTable *table, int column)
    {
        return (table->model()
                    ->index(0, column)
                    .data(Qt::TextAlignmentRole)
                    .value<Qt::Alignment>() &
                Qt::AlignRight) == Qt::AlignRight;
    }
    QStringList downloads() const
    {
        return QDir(tempHome() + u"/Downloads"_s).entryList(QDir::Files, QDir::Name);
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(FinanceReportTabsTest, EachScopeOffersItsTabs)
{
    struct Case {
        const char *permission;
        QStringList tabs;
    };
    const Case cases[] = {
        {"reports:tax:read", {u"Tax"_s, u"Refunds"_s}},
        {"reports:customers:read", {u"Customers"_s}},
        {"reports:sales:read", {u"Sales"_s, u"Orders"_s, u"Products"_s, u"Staff"_s}},
    };
    retail.onJson("GET", u"/api/v1/reports/*"_s, Json{{"data", Json::object()}});
    for (const Case &c : cases) {
        holder->set(retailStaffSession({QString::fromLatin1(c.permission)}));
        ReportsScreen *screen = showScreen();
        ASSERT_NE(screen->dashboard(), nullptr) << c.permission;
        EXPECT_EQ(screen->dashboard()->tabTitles(), c.tabs) << c.permission;
        window.reset();
        drainEvents();
    }
}

TEST_F(FinanceReportTabsTest, TheTaxAndRefundTabsShowTheDemosWeek)
{
    registerDemoTaxRoutes(retail);
    registerDemoReportRoutes(retail);
    holder->set(retailStaffSession({u"reports:tax:read"_s}));
    ReportsScreen *screen = showScreen();
    auto *tax = open<TaxReportTab>(screen, u"Tax"_s);
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(labels(tax, "kpiLabel"),
              (QStringList{u"Tax Collected"_s, u"Taxable Sales"_s, u"Exempt Sales"_s}));
    for (const QString &figure : labels(tax, "kpiValue"))
        EXPECT_TRUE(figure.startsWith(u"MVR "_s)) << figure.toStdString();
    SimpleTable *byRate = tableIn(tax, u"By Rate"_s);
    ASSERT_TRUE(byRate && byRate->model());
    EXPECT_EQ(headers(byRate), (QStringList{u"Rate"_s, u"Taxable"_s, u"Tax"_s}));
    ASSERT_EQ(byRate->model()->rowCount(), 2);
    EXPECT_EQ(row(byRate, 0)[0], u"7.00%"_s) << "the store's GST";
    EXPECT_EQ(row(byRate, 1)[0], u"0.00%"_s);
    EXPECT_EQ(row(byRate, 1)[2], u"MVR 0.00"_s);
    EXPECT_TRUE(rightAligned(byRate, 0));
    SimpleTable *byCountry = tableIn(tax, u"By Country"_s);
    ASSERT_TRUE(byCountry && byCountry->model());
    EXPECT_EQ(row(byCountry, 0)[0], u"Maldives"_s);
    EXPECT_FALSE(rightAligned(byCountry, 0));
    EXPECT_TRUE(rightAligned(byCountry, 2));
    drainEvents();
    saveSnapshot(window.get(), u"report_tax"_s);

    // Its file: the period and the source, as every toolbar sends them.
    ASSERT_NE(tax->findChild<QPushButton *>(u"reportPdf"_s), nullptr);
    QTest::mouseClick(tax->findChild<QPushButton *>(u"reportPdf"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 1; }));
    EXPECT_EQ(downloads(), QStringList{u"tax-summary_2024-05-14_2024-05-20.pdf"_s});
    EXPECT_EQ(retail.lastRequest().rawQuery.toStdString(),
              "from=2024-05-14&to=2024-05-20&source=all&format=pdf&paper=a4&orientation=auto");
    EXPECT_FALSE(tax->findChild<QWidget *>(u"reportSource"_s)) << "no source to choose";

    auto *refunds = open<RefundsReportTab>(screen, u"Refunds"_s);
    ASSERT_NE(refunds, nullptr);
    EXPECT_EQ(labels(refunds, "kpiLabel"),
              (QStringList{u"Returns"_s, u"Amount Refunded"_s, u"Avg Refund"_s}));
    EXPECT_EQ(labels(refunds, "kpiValue").value(0), u"2"_s);
    SimpleTable *byReason = tableIn(refunds, u"By Reason"_s);
    SimpleTable *byStatus = tableIn(refunds, u"By Status"_s);
    SimpleTable *byMethod = tableIn(refunds, u"By Refund Method"_s);
    ASSERT_TRUE(byReason && byStatus && byMethod && byMethod->model());
    EXPECT_EQ(headers(byMethod), (QStringList{u"Method"_s, u"Count"_s, u"Total"_s}));
    EXPECT_TRUE(rightAligned(byMethod, 1));
    EXPECT_TRUE(rightAligned(byMethod, 2));
    window->resize(1200, 900);
    drainEvents();
    saveSnapshot(window.get(), u"report_refunds"_s);

    // The reason and status halves stand side by side, each half the width, at any width,
    // however much wider one table is than the other.
    retail.onJson("GET", u"/api/v1/reports/refunds"_s,
                  Json{{"data",
                        {{"by_reason",
                          {{{"reason", "Arrived damaged after the long crossing from the "
                                       "warehouse on the other atoll"},
                            {"count", 1},
                            {"total", 12}}}},
                         {"by_status", {{{"status", "done"}, {"count", 1}, {"total", 12}}}}}}});
    QTest::mouseClick(refunds->findChild<QToolButton *>(u"reportRefresh"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] {
        return retail.count("GET", u"/api/v1/reports/refunds"_s) >= 2 &&
               labels(window.get(), "kpiValue").value(0) == u"0"_s;
    }));
    for (int width : {1200, 520}) {
        SCOPED_TRACE(width);
        window->resize(width, 900);
        drainEvents();
        ReportSection *reason = nullptr;
        ReportSection *status = nullptr;
        for (ReportSection *section : refunds->findChildren<ReportSection *>()) {
            const QStringList title = labels(section, "reportSectionTitle");
            if (title == QStringList{u"By Reason"_s})
                reason = section;
            if (title == QStringList{u"By Status"_s})
                status = section;
        }
        ASSERT_TRUE(reason && status);
        EXPECT_EQ(reason->y(), status->y());
        EXPECT_LT(reason->geometry().right(), status->x());
        EXPECT_LE(std::abs(reason->width() - status->width()), 1);
        EXPECT_GT(reason->width() + status->width(), refunds->viewport()->width() - 60);
    }
}

TEST_F(FinanceReportTabsTest, TheCustomersAndStaffTabsShowTheDemosWeek)
{
    registerDemoReportRoutes(retail);
    ReportsScreen *screen = showScreen();
    auto *customers = open<CustomersReportTab>(screen, u"Customers"_s);
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(labels(customers, "kpiLabel"),
              (QStringList{u"Customers"_s, u"New"_s, u"Returning"_s, u"Avg LTV"_s}));
    SimpleTable *top = tableIn(customers, u"Top Customers (RFM)"_s);
    ASSERT_TRUE(top && top->model());
    EXPECT_EQ(headers(top),
              (QStringList{u"Customer"_s, u"Segment"_s, u"Orders"_s, u"Spend"_s, u"Last Order"_s}));
    EXPECT_EQ(top->model()->rowCount(), 8) << "the book's eight customers";
    EXPECT_EQ(row(top, 0)[0], u"Hassan Waheed"_s);
    EXPECT_TRUE(row(top, 0)[3].startsWith(u"MVR "_s));
    EXPECT_TRUE(row(top, 0)[4].startsWith(u"2024-05-18T04:00:00"_s))
        << "as the server sent it, in the store's day: " << row(top, 0)[4].toStdString();
    // The first tab's load may reach the server after this one.
    const QList<RecordedRequest> asked =
        retail.requests("GET", u"/api/v1/reports/customer-analytics"_s);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(u"top"_s), u"25"_s);
    drainEvents();
    saveSnapshot(window.get(), u"report_customers"_s);

    auto *staff = open<StaffReportTab>(screen, u"Staff"_s);
    ASSERT_NE(staff, nullptr);
    // One table straight under the toolbar: no tiles, no card.
    EXPECT_TRUE(staff->findChildren<KpiTile *>().isEmpty());
    EXPECT_TRUE(staff->findChildren<ReportSection *>().isEmpty());
    auto *table = staff->wrap()->content()->findChild<SimpleTable *>();
    ASSERT_TRUE(table && table->model());
    EXPECT_EQ(headers(table), (QStringList{u"Staff"_s, u"Orders"_s, u"Items"_s, u"Sales"_s,
                                           u"Hours"_s, u"Sales/Hr"_s}));
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(row(table, 0)[0], u"Mariyam Shareef"_s);
    EXPECT_EQ(row(table, 0)[4], u"56.00"_s) << "eight hours on each of the seven days";
    EXPECT_FALSE(rightAligned(table, 0));
    for (int column = 1; column < 6; ++column)
        EXPECT_TRUE(rightAligned(table, column)) << column;
    drainEvents();
    saveSnapshot(window.get(), u"report_staff"_s);
}

TEST_F(FinanceReportTabsTest, AnAnswerWithoutDataShowsZerosDashesAndEmptyTables)
{
    retail.onJson("GET", u"/api/v1/reports/*"_s, Json::object());
    ReportsScreen *screen = showScreen();
    struct Case {
        const char *title;
        QStringList figures;
        int emptyTables;
    };
    const Case cases[] = {
        {"Tax", {u"-"_s, u"-"_s, u"-"_s}, 2},
        {"Refunds", {u"0"_s, u"-"_s, u"-"_s}, 3},
        {"Customers", {u"0"_s, u"0"_s, u"0"_s, u"-"_s}, 1},
        {"Staff", {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QWidget *tab = open<FinanceReportFrame>(screen, QString::fromLatin1(c.title));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(labels(tab, "kpiValue"), c.figures);
        const QStringList empty = labels(tab, "simpleTableEmpty");
        EXPECT_EQ(empty, QStringList(c.emptyTables, u"No data available"_s));
    }
    // The Staff tab then shows only that line under the toolbar.
    auto *staff = window->findChild<StaffReportTab *>();
    ASSERT_NE(staff, nullptr);
    auto *table = staff->wrap()->content()->findChild<SimpleTable *>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->view(), nullptr);
}

TEST_F(FinanceReportTabsTest, AnotherStoreCodeShowsInTheOpenTab)
{
    retail.onJson("GET", u"/api/v1/reports/staff-performance"_s,
                  Json{{"data",
                        {{"staff",
                          {{{"name", "Ali Hameed"},
                            {"orders", 3},
                            {"items", "7"},
                            {"sales", 12},
                            {"hours_worked", 7.5},
                            {"sales_per_hour", "n/a"}},
                           {{"name", "Mariyam Shareef"}, {"hours_worked", "lots"}}}}}}});
    ReportsScreen *screen = showScreen();
    auto *staff = open<StaffReportTab>(screen, u"Staff"_s);
    ASSERT_NE(staff, nullptr);
    const auto shown = [staff] {
        QWidget *content = staff->wrap()->content();
        auto *table = content ? content->findChild<SimpleTable *>() : nullptr;
        return table && table->model() ? row(table, 0) + row(table, 1) : QStringList();
    };
    EXPECT_EQ(shown(),
              (QStringList{u"Ali Hameed"_s, u"3"_s, u"7"_s, u"MVR 12.00"_s, u"7.50"_s, u"n/a"_s,
                           u"Mariyam Shareef"_s, u"0"_s, u"0"_s, u"-"_s, u"0.00"_s, u"-"_s}));
    const int asked = retail.count("GET", u"/api/v1/reports/staff-performance"_s);

    holder->set(sessionAt({u"reports:read"_s}, u"USD"_s));
    drainEvents();
    EXPECT_EQ(shown().value(3), u"USD 12.00"_s);
    // A code that is empty leaves the blank alone.
    holder->set(sessionAt({u"reports:read"_s}, u""_s));
    drainEvents();
    EXPECT_EQ(shown().value(3), u" 12.00"_s);
    holder->set(sessionAt({u"reports:read"_s}, std::nullopt));
    drainEvents();
    EXPECT_EQ(shown().value(3), u"MVR 12.00"_s);
    EXPECT_EQ(retail.count("GET", u"/api/v1/reports/staff-performance"_s), asked)
        << "the same answer, shown again";
}
