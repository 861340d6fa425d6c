#include "features/reports/ui/profitability_report_tab.h"

#include "features/reports/state/finance_report_rows.h"
#include "features/reports/state/report_profit_provider.h"
#include "features/reports/ui/reports_toolbar.h"
#include "features/reports/ui/sale_profitability_tab.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/reports_widgets.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The report itself: the toolbar, "Profit & Margin" and "Batch Profitability".
class ProfitabilityReportPage : public ReportTabPage {
public:
    ProfitabilityReportPage(ProviderContainer &container, ProfitabilityReportTab *tab,
                            ReportsAsyncWrap *&margin, ReportsAsyncWrap *&batches)
        : ReportTabPage(container)
    {
        setObjectName(u"profitabilityReportPage"_s);
        addPart(new ReportsToolbar(container, u"profit-margin"_s, {}, false, true));
        margin = new ReportsAsyncWrap(
            [&container] { container.invalidate(reportProfitMarginProvider); });
        addPart(new ReportSection(u"Profit & Margin"_s, margin));
        batches = new ReportsAsyncWrap(
            [&container] { container.invalidate(reportBatchProfitabilityProvider); });
        QPushButton *csv = reportCsvButton("batchProfitabilityCsv", [this] {
            ReportExporter::of(m_container)
                .downloadAndOpen(this, u"csv"_s, u"batch-profitability"_s,
                                 reportBatchProfitabilityExportParams(m_container));
        });
        addPart(new ReportSection(u"Batch Profitability"_s, batches, {csv}));

        watchReport(
            margin, reportProfitMarginProvider,
            [this, tab](const ProfitMarginReport &report) -> QWidget * {
                const ReportMoneyFormat money = financeReportMoney(m_container.read(authProvider));
                QList<QStringList> rows;
                for (const ProfitMarginProductRow &row : report.products)
                    rows.append(profitMarginRow(row, money));
                return reportColumnOf(
                    {reportTileRow(
                         "profitMarginTiles",
                         {{u"Revenue"_s, formatMoney(money, report.revenue), LineIcon::trendingUp},
                          {u"COGS"_s, formatMoney(money, report.cogs), LineIcon::tune},
                          {u"Gross Profit"_s, formatMoney(money, report.grossProfit),
                           LineIcon::wallet},
                          {u"Margin %"_s, QString::number(report.marginPercent, 'f', 2) + u'%',
                           LineIcon::offer},
                          {u"Unknown COGS Units"_s, reportDecimal(report.unitsUnknownCost),
                           LineIcon::info},
                          {u"Units from Batches"_s, QString::number(report.unitsFromBatches),
                           LineIcon::barcodeScanner}}),
                     reportSmallPrint(u"Select a product row to inspect its sale and "
                                      u"refund cost details."_s,
                                      "profitMarginHint"),
                     new SimpleTable({u"Product"_s, u"Revenue"_s, u"COGS"_s, u"Profit"_s,
                                      u"Margin %"_s, u"From Batches"_s},
                                     rows, {1, 2, 3, 4, 5}, u"No data available"_s,
                                     [tab](int index) { tab->openProduct(index); })});
            });
        watchReport(batches, reportBatchProfitabilityProvider,
                    [this](const BatchProfitabilityReport &report) -> QWidget * {
                        const ReportMoneyFormat money =
                            financeReportMoney(m_container.read(authProvider));
                        QList<QStringList> rows;
                        for (const BatchProfitabilityRow &row : report.batches)
                            rows.append(batchProfitabilityRow(row, money));
                        return new SimpleTable({u"Batch"_s, u"Product"_s, u"Units Sold"_s,
                                                u"Revenue"_s, u"COGS"_s, u"Profit"_s},
                                               rows, {2, 3, 4, 5});
                    });
    }
};

} // namespace

ProfitabilityReportTab::ProfitabilityReportTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"profitabilityReportTab"_s);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_report = new ProfitabilityReportPage(container, this, m_margin, m_batches);
    m_stack->addWidget(m_report);
    // A product page holds the store's variant: another store closes it.
    m_watching.push_back(m_container.listenSelect(
        authProvider,
        [](const AuthState &auth) {
            return auth.selectedStore() ? auth.selectedStore()->id() : QString();
        },
        [this](const QString *, const QString &) { closeProduct(); }));
}

void ProfitabilityReportTab::openProduct(int index)
{
    const AsyncValue<ProfitMarginReport> value = m_container.read(reportProfitMarginProvider);
    const ProfitMarginReport *report = value.valueOrNull();
    if (!report || index < 0 || index >= report->products.size())
        return;
    const ProfitMarginProductRow &row = report->products[index];
    SaleProfitabilityQuery start;
    start.variantId = row.variantId;
    // Without a variant the product is found by the title the table shows.
    start.search = row.variantId ? QString() : row.title;
    closeProduct();

    auto *page = new QWidget(this);
    page->setObjectName(u"saleDetailsPage"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(page);
    QToolButton *back = bar->addButton(
        {.objectName = u"saleDetailsBack"_s, .icon = LineIcon::arrowBack, .toolTip = u"Back"_s});
    bar->addTitle(u"Sale details · "_s + row.title)->setObjectName(u"saleDetailsTitle"_s);
    connect(back, &QToolButton::clicked, this, &ProfitabilityReportTab::closeProduct);
    column->addWidget(bar);
    m_detailsTab = new SaleProfitabilityTab(m_container, start, page);
    column->addWidget(m_detailsTab, 1);
    m_details = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

void ProfitabilityReportTab::closeProduct()
{
    if (!m_details)
        return;
    m_stack->setCurrentWidget(m_report);
    m_stack->removeWidget(m_details);
    m_details->deleteLater();
    m_details = nullptr;
    m_detailsTab = nullptr;
}

} // namespace kelvra

#include "moc_profitability_report_tab.cpp"
