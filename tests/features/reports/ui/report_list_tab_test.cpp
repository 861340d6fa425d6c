// The frame of the server-paged list tabs (Orders and Products) over the demo's book on
// loopback, offscreen: a new period reads again and shows progress at once while a refresh
// keeps the rows, the totals are those of every filtered row and not of the page, each export
// carries the period and the tab's applied choices, and a failed read says why and retries.

#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/orders_list_report_tab.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/report_list_tab.h"
#include "features/reports/ui/reports_toolbar.h"
#include "features/reports/ui/sales_by_product_tab.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/recorded_request.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "ui_common/reports_widgets.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// A list tab, the route it reads and one choice of its own it applies.
struct ListTabCase {
    const char *name;
    std::function<ReportListTab *(ProviderContainer &)> make;
    QString route;
    std::function<void(ReportListTab *)> choose;
    QString chosenKey;
    QString chosenValue;
};

const ListTabCase &ordersCase()
{
    static const ListTabCase c{
        "orders",
        [](ProviderContainer &container) { return new OrdersListReportTab(container); },
        u"/api/v1/reports/orders-list"_s,
        [](ReportListTab *tab) {
            auto *orders = static_cast<OrdersListReportTab *>(tab);
            orders->searchField()->setText(u"10"_s);
            orders->applyButton()->click();
        },
        u"search"_s,
        u"10"_s};
    return c;
}

const ListTabCase &productsCase()
{
    static const ListTabCase c{
        "products",
        [](ProviderContainer &container) { return new SalesByProductTab(container); },
        u"/api/v1/reports/sales-by-product"_s,
        [](ReportListTab *tab) {
            tab->findChild<QPushButton *>(u"productsGroup_variant"_s)->click();
        },
        u"group_by"_s,
        u"variant"_s};
    return c;
}

class ReportListTabTest : public BackendSessionFixture {
protected:
    ReportListTabTest()
        : holder(overrideAuth(container))
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        holder->set(retailStaffSession({u"reports:read"_s}));
        container.overrideProvider(localFileOpenerProvider, [](Ref &) -> LocalFileOpener {
            return [](const QString &) { return true; };
        });
        QDir(tempHome()).mkpath(u"Downloads"_s);
        registerDemoReportRoutes(retail);
    }
    ~ReportListTabTest() override
    {
        window.reset();
        drainEvents();
    }

    // Each case starts from the last 7 days: the period outlives a tab.
    ReportListTab *show(const ListTabCase &c)
    {
        container.notifier(reportRangeProvider)->set(ReportRange::last7Days);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        ReportListTab *tab = c.make(container);
        layout->addWidget(tab);
        window->resize(1200, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return tab;
    }
    bool settled()
    {
        drainEvents();
        return waitUntil([this] {
            return retail.pendingResponses() == 0 &&
                   window->findChildren<QWidget *>(u"reportLoading"_s).isEmpty();
        });
    }
    template<typename W> W *child(const char *name) const
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
    RecordedRequest lastAsked(const ListTabCase &c) const
    {
        return retail.requests("GET", c.route).last();
    }
    // Each tile's figure by its label.
    static std::map<QString, QString> tiles(QWidget *within)
    {
        std::map<QString, QString> figures;
        for (KpiTile *tile : within->findChildren<KpiTile *>()) {
            auto *label = tile->findChild<QLabel *>(u"kpiLabel"_s);
            auto *value = tile->findChild<QLabel *>(u"kpiValue"_s);
            if (label && value)
                figures[label->text()] = value->text();
        }
        return figures;
    }
    // "MVR 19,715.05", from whole cents.
    static QString mvr(std::int64_t cents)
    {
        return u"MVR "_s + QLocale(QLocale::English).toString(qlonglong(cents / 100)) + u'.' +
               QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    }
    QStringList downloads() const
    {
        return QDir(tempHome() + u"/Downloads"_s).entryList(QDir::Files, QDir::Name);
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(ReportListTabTest, ANewPeriodReadsAgainAtOnceWhileARefreshKeepsTheRows)
{
    for (const ListTabCase *c : {&ordersCase(), &productsCase()}) {
        SCOPED_TRACE(c->name);
        ReportListTab *tab = show(*c);
        ASSERT_TRUE(settled());
        ASSERT_TRUE(tab->table() && tab->table()->model());
        const int asked = retail.count("GET", c->route);

        child<QPushButton>("reportRange_30d")->click();
        EXPECT_TRUE(tab->result()->findChild<QWidget *>(u"reportLoading"_s))
            << "another period shows progress before its answer";
        EXPECT_FALSE(tab->table());
        ASSERT_TRUE(settled());
        EXPECT_EQ(retail.count("GET", c->route), asked + 1);
        EXPECT_EQ(lastAsked(*c).queryValue(u"from"_s), u"2024-04-21"_s);
        EXPECT_EQ(lastAsked(*c).queryValue(u"to"_s), u"2024-05-20"_s);
        ASSERT_TRUE(tab->table() && tab->table()->model());
        EXPECT_GT(tab->table()->model()->rowCount(), 0);

        child<QToolButton>("reportRefresh")->click();
        EXPECT_FALSE(tab->result()->findChild<QWidget *>(u"reportLoading"_s))
            << "a refresh keeps what is shown";
        EXPECT_TRUE(tab->table());
        // Nothing shows the refresh: its request is what tells it went out.
        ASSERT_TRUE(waitUntil([&] { return retail.count("GET", c->route) == asked + 2; }));
        ASSERT_TRUE(settled());
        EXPECT_TRUE(tab->table());
        window.reset();
        drainEvents();
    }
}

TEST_F(ReportListTabTest, TheTotalsAreThoseOfEveryFilteredRowNotOfThePage)
{
    ReportListTab *tab = show(ordersCase());
    ASSERT_TRUE(settled());
    child<QPushButton>("reportRange_30d")->click();
    ASSERT_TRUE(settled());
    const RecordedRequest asked = lastAsked(ordersCase());
    const QList<DemoBookSale> month =
        demoBookSalesOn(demoBookSales(demoSalesBook(retail)->of(asked).orders), QDate(2024, 4, 21),
                        QDate(2024, 5, 20), demoBookSource(asked));
    ASSERT_GT(month.size(), 50) << "more rows than a page";
    ASSERT_TRUE(tab->table() && tab->table()->model());
    EXPECT_EQ(tab->table()->model()->rowCount(), 50);

    std::int64_t subtotal = 0, tax = 0, total = 0;
    for (const DemoBookSale &sale : month) {
        subtotal += sale.subtotalCents;
        tax += sale.taxCents;
        total += sale.totalCents;
    }
    const std::map<QString, QString> shown = tiles(tab->result());
    EXPECT_EQ(shown.at(u"Orders"_s), QString::number(month.size()));
    EXPECT_EQ(shown.at(u"Subtotal"_s), mvr(subtotal));
    EXPECT_EQ(shown.at(u"Tax"_s), mvr(tax));
    EXPECT_EQ(shown.at(u"Total"_s), mvr(total));
    EXPECT_FALSE(shown.contains(u"Lines"_s)) << "per order, the lines' count is not a total";
}

TEST_F(ReportListTabTest, EachExportCarriesThePeriodAndTheTabsAppliedChoicesWithoutItsPage)
{
    int files = 0;
    for (const ListTabCase *c : {&ordersCase(), &productsCase()}) {
        SCOPED_TRACE(c->name);
        ReportListTab *tab = show(*c);
        ASSERT_TRUE(settled());
        child<QPushButton>("reportRange_30d")->click();
        c->choose(tab);
        ASSERT_TRUE(settled());
        ASSERT_EQ(lastAsked(*c).queryValue(c->chosenKey), c->chosenValue);
        for (const char *format : {"csv", "pdf"}) {
            tab->toolbar()->exportAs(QString::fromLatin1(format));
            ASSERT_TRUE(waitUntil([&] { return downloads().size() == files + 1; }));
            ++files;
            const RecordedRequest exported = lastAsked(*c);
            EXPECT_EQ(exported.queryValue(u"format"_s), QString::fromLatin1(format));
            EXPECT_EQ(exported.queryValue(u"from"_s), u"2024-04-21"_s);
            EXPECT_EQ(exported.queryValue(u"to"_s), u"2024-05-20"_s);
            EXPECT_EQ(exported.queryValue(c->chosenKey), c->chosenValue);
            EXPECT_FALSE(exported.hasQueryItem(u"page"_s));
        }
        window.reset();
        drainEvents();
    }
}

TEST_F(ReportListTabTest, AFailedReadSaysWhyAndItsRetryReadsAgain)
{
    for (const ListTabCase *c : {&ordersCase(), &productsCase()}) {
        SCOPED_TRACE(c->name);
        retail.onJson("GET", c->route, Json{{"message", "Exception: Reports are resting"}}, 500);
        ReportListTab *tab = show(*c);
        ASSERT_TRUE(settled());
        QWidget *failed = tab->result()->findChild<QWidget *>(u"reportFailure"_s);
        ASSERT_TRUE(failed);
        EXPECT_FALSE(tab->table());
        auto *sentence = failed->findChild<QLabel *>(u"reportFailureText"_s);
        ASSERT_TRUE(sentence);
        EXPECT_EQ(sentence->text(), u"Reports are resting"_s) << "without its leading label";
        const int asked = retail.count("GET", c->route);

        registerDemoReportRoutes(retail);
        QPushButton *retry = failed->findChild<QPushButton *>();
        ASSERT_TRUE(retry && retry->isEnabled());
        retry->click();
        ASSERT_TRUE(waitUntil([&] { return tab->table() != nullptr; }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(retail.count("GET", c->route), asked + 1);
        EXPECT_FALSE(tab->result()->findChild<QWidget *>(u"reportFailure"_s));
        EXPECT_GT(tab->table()->model()->rowCount(), 0);
        window.reset();
        drainEvents();
    }
}
