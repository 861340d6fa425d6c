// The Profitability, Sale details and Expenses tabs over the demo backend at Kelvra Demo Mart:
// a product row opening its sale details page with its own source while the period stays
// shared, the batch file with the period, the pages of sale lines back to the first on a new
// period, a backend without the report, and the expense filters, series and section files.

#include "features/reports/state/report_profit_provider.h"
#include "features/reports/state/report_stock_provider.h"
#include "features/reports/ui/expenses_report_tab.h"
#include "features/reports/ui/profitability_report_tab.h"
#include "features/reports/ui/sale_profitability_tab.h"
#include "features/reports/ui/stock_profit_reports_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ProfitExpenseReportTabsTest : public StockProfitReportsFixture {};

QPushButton *button(QWidget *within, const char *name)
{
    return within->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

TEST_F(ProfitExpenseReportTabsTest, AProductRowOpensItsSaleDetailsWithItsOwnSource)
{
    ReportsScreen *screen = showScreen();
    auto *tab = open<ProfitabilityReportTab>(screen, u"Profitability"_s);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(labels(tab, "kpiLabel"),
              (QStringList{u"Revenue"_s, u"COGS"_s, u"Gross Profit"_s, u"Margin %"_s,
                           u"Unknown COGS Units"_s, u"Units from Batches"_s}));
    EXPECT_EQ(labels(tab, "profitMarginHint"),
              QStringList{u"Select a product row to inspect its sale and refund cost details."_s});
    SimpleTable *products = tab->marginWrap()->content()->findChild<SimpleTable *>();
    ASSERT_TRUE(products && products->model());
    ASSERT_EQ(products->model()->rowCount(), 3);
    EXPECT_EQ(row(products, 0).value(0), u"Tee"_s);
    EXPECT_EQ(row(products, 0).value(1), u"USD 5,250.00"_s);
    EXPECT_EQ(row(products, 0).value(4), u"56.00%"_s);
    SimpleTable *batches = tableIn(tab, u"Batch Profitability"_s);
    ASSERT_TRUE(batches && batches->model());
    EXPECT_EQ(row(batches, 0), (QStringList{u"TEE-2403"_s, u"Tee"_s, u"11"_s, u"USD 2,625.00"_s,
                                            u"USD 1,102.50"_s, u"USD 1,522.50"_s}));
    saveSnapshot(window.get(), u"report_profitability"_s);

    // The batch file carries the period the section shows.
    QTest::mouseClick(button(tab, "batchProfitabilityCsv"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 1; }));
    EXPECT_EQ(lastGet(u"batch-profitability"_s).rawQuery,
              QByteArray("from=2024-05-14&to=2024-05-20&format=csv"));

    // The row with a variant: its lines by variant, no search.
    const int asked = gets(u"sale-profitability"_s);
    tab->openProduct(0);
    ASSERT_TRUE(tab->detailsTab());
    ASSERT_TRUE(waitUntil([&] { return settled(tab->detailsTab()); }));
    EXPECT_EQ(labels(tab->detailsPage(), "saleDetailsTitle"), QStringList{u"Sale details · Tee"_s});
    EXPECT_EQ(gets(u"sale-profitability"_s), asked + 1);
    EXPECT_EQ(lastGet(u"sale-profitability"_s).queryValue(u"variant_id"_s), u"42"_s);
    EXPECT_FALSE(lastGet(u"sale-profitability"_s).hasQueryItem(u"search"_s));
    saveSnapshot(window.get(), u"report_profitability_sale_details"_s);

    // "Online" there stays on the page; "30d" is the screen's period.
    auto *source = tab->detailsTab()->findChild<QComboBox *>(u"reportSource"_s);
    ASSERT_NE(source, nullptr);
    source->setCurrentIndex(source->findData(u"online"_s));
    Q_EMIT source->activated(source->currentIndex());
    ASSERT_TRUE(waitUntil([&] {
        return settled(tab->detailsTab()) &&
               lastGet(u"sale-profitability"_s).queryValue(u"source"_s) == u"online"_s;
    }));
    EXPECT_EQ(container.read(reportSourceProvider), u"all"_s);
    QTest::mouseClick(tab->detailsTab()->findChild<QPushButton *>(u"reportRange_30d"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return settled(tab->detailsTab()) &&
               lastGet(u"sale-profitability"_s).queryValue(u"from"_s) == u"2024-04-21"_s;
    }));
    EXPECT_EQ(container.read(reportRangeProvider), ReportRange::last30Days);
    EXPECT_EQ(lastGet(u"sale-profitability"_s).queryValue(u"source"_s), u"online"_s);

    // Back, and the row without a variant searches its title.
    QTest::mouseClick(tab->detailsPage()->findChild<QToolButton *>(u"saleDetailsBack"_s),
                      Qt::LeftButton);
    EXPECT_FALSE(tab->detailsPage());
    ASSERT_TRUE(waitUntil([&] { return settled(tab); }));
    tab->openProduct(2);
    ASSERT_TRUE(waitUntil([&] { return tab->detailsTab() && settled(tab->detailsTab()); }));
    EXPECT_EQ(lastGet(u"sale-profitability"_s).queryValue(u"search"_s), u"Gift wrap"_s);
    EXPECT_FALSE(lastGet(u"sale-profitability"_s).hasQueryItem(u"variant_id"_s));
    EXPECT_EQ(labels(tab->detailsPage(), "saleDetailsTitle"),
              QStringList{u"Sale details · Gift wrap"_s});

    // Another store: the page of this store's product closes.
    tab->openProduct(0);
    ASSERT_TRUE(tab->detailsPage());
    useStore(u"12"_s);
    drainEvents();
    EXPECT_FALSE(tab->detailsPage());
}

TEST_F(ProfitExpenseReportTabsTest, SaleLinesPageAndShowTheirDetails)
{
    ReportsScreen *screen = showScreen();
    auto *tab = open<SaleProfitabilityTab>(screen, u"Sale details"_s);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(labels(tab, "saleProfitabilityPage"),
              QStringList{u"Page 1 of 3 · 120 matching events"_s});
    EXPECT_EQ(labels(tab, "saleProfitabilityNotice").value(0),
              u"Some costs are unknown. Total COGS and profit are incomplete, not zero."_s);
    SimpleTable *lines = tableIn(tab, u"Sale and refund lines"_s);
    ASSERT_TRUE(lines && lines->model());
    EXPECT_EQ(lines->model()->rowCount(), 50);
    // The line without a cost.
    EXPECT_EQ(row(lines, 7).value(8), u"Unknown / incomplete"_s);
    EXPECT_EQ(row(lines, 7).value(10), u"Unknown source"_s);
    EXPECT_EQ(row(lines, 0).value(10), u"Allocated batch cost"_s);
    EXPECT_EQ(row(lines, 0).value(8), u"USD 110.125000"_s);
    EXPECT_FALSE(button(tab, "saleProfitabilityPrevious")->isEnabled());
    saveSnapshot(window.get(), u"report_sale_details"_s);

    // A sale's details and a refund's.
    auto details = tab->findChildren<QToolButton *>(u"saleProfitabilityDetails"_s);
    ASSERT_EQ(details.size(), 50);
    EXPECT_EQ(details[0]->toolTip(), u"View cost and discount details"_s);
    for (const auto &[index, count] : {std::pair{0, 18}, std::pair{4, 19}}) {
        tab->showDetails(index);
        auto *dialog = window->findChild<QDialog *>(u"saleProfitabilityDialog"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QPlainTextEdit *>()->toPlainText().split(u'\n').size(), count);
        dialog->reject();
        drainEvents();
    }

    // Page 3, then a new period: one request, for page 1.
    QTest::mouseClick(button(tab, "saleProfitabilityNext"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return settled(tab) &&
               labels(tab, "saleProfitabilityPage").value(0).startsWith(u"Page 2"_s);
    }));
    QTest::mouseClick(button(tab, "saleProfitabilityNext"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return settled(tab) &&
               labels(tab, "saleProfitabilityPage").value(0).startsWith(u"Page 3"_s);
    }));
    EXPECT_FALSE(button(tab, "saleProfitabilityNext")->isEnabled());
    const int before = gets(u"sale-profitability"_s);
    QTest::mouseClick(tab->findChild<QPushButton *>(u"reportRange_Today"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(tab) && gets(u"sale-profitability"_s) > before; }));
    drainEvents(5);
    EXPECT_EQ(gets(u"sale-profitability"_s), before + 1);
    EXPECT_EQ(lastGet(u"sale-profitability"_s).queryValue(u"page"_s), u"1"_s);
    EXPECT_EQ(lastGet(u"sale-profitability"_s).queryValue(u"from"_s), u"2024-05-20"_s);
}

TEST_F(ProfitExpenseReportTabsTest, ABackendWithoutTheReportSaysSoAlone)
{
    retail.onJson("GET", u"/api/v1/reports/sale-profitability"_s, Json{{"message", "Not Found"}},
                  404);
    ReportsScreen *screen = showScreen();
    auto *tab = open<SaleProfitabilityTab>(screen, u"Sale details"_s);
    ASSERT_NE(tab, nullptr);
    QStringList shown;
    const auto texts = [&] {
        shown.clear();
        for (QLabel *label : tab->wrap()->findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && label->isVisibleTo(tab))
                shown << label->text();
        }
        return shown.contains(u"This report requires the updated retail backend."_s);
    };
    EXPECT_TRUE(waitUntil(texts)) << shown.join(u" | "_s).toStdString();
    EXPECT_FALSE(shown.join(u' ').contains(u"Exception"_s));
    EXPECT_TRUE(tab->findChildren<KpiTile *>().isEmpty());
    saveSnapshot(window.get(), u"report_sale_details_unsupported"_s);
}

TEST_F(ProfitExpenseReportTabsTest, ExpensesFilterShowTheirSeriesAndExportWhatTheyShow)
{
    ReportsScreen *screen = showScreen();
    auto *tab = open<ExpensesReportTab>(screen, u"Expenses"_s);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(labels(tab, "kpiLabel"), (QStringList{u"Total"_s, u"Paid"_s, u"Outstanding"_s,
                                                    u"Count"_s, u"Avg Expense"_s, u"Voided"_s}));
    EXPECT_NE(sectionIn(tab, u"Daily Series"_s), nullptr);
    SimpleTable *categories = tableIn(tab, u"By Category"_s);
    ASSERT_TRUE(categories && categories->model());
    EXPECT_EQ(headers(categories), (QStringList{u"Category"_s, u"Count"_s, u"Total"_s, u"Paid"_s,
                                                u"Outstanding"_s, u"Share %"_s}));
    EXPECT_TRUE(row(categories, 0).value(5).endsWith(u'%'));
    EXPECT_NE(sectionIn(tab, u"Payments in period (2)"_s), nullptr);

    auto *status = tab->findChild<QComboBox *>(u"expenseStatus"_s);
    auto *payment = tab->findChild<QComboBox *>(u"expensePaymentStatus"_s);
    ASSERT_TRUE(status && payment);
    const auto choose = [&](QComboBox *box, const QString &label) {
        box->setCurrentIndex(box->findText(label));
        Q_EMIT box->activated(box->currentIndex());
        EXPECT_TRUE(waitUntil([&] { return settled(tab); }));
    };
    choose(status, u"Voided"_s);
    EXPECT_EQ(lastGet(u"expenses"_s).queryValue(u"status"_s), u"voided"_s);
    // Only voided bills: no day has a counted total.
    EXPECT_EQ(sectionIn(tab, u"Daily Series"_s), nullptr);
    choose(status, u"Any status"_s);
    EXPECT_FALSE(lastGet(u"expenses"_s).hasQueryItem(u"status"_s));
    choose(payment, u"Paid"_s);
    EXPECT_EQ(lastGet(u"expenses"_s).rawQuery,
              QByteArray("from=2024-05-14&to=2024-05-20&payment_status=paid"));
    saveSnapshot(window.get(), u"report_expenses"_s);

    // The category file: the section, the period and the filter shown.
    QTest::mouseClick(button(tab, "expenseCategoryCsv"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 1; }));
    EXPECT_EQ(lastGet(u"expenses"_s).rawQuery,
              QByteArray("from=2024-05-14&to=2024-05-20&payment_status=paid&format=csv&"
                         "section=by_category"));
}
