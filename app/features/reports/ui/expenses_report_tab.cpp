#include "features/reports/ui/expenses_report_tab.h"

#include "features/reports/state/finance_report_rows.h"
#include "features/reports/state/report_stock_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_tab_parts.h"
#include "features/reports/ui/reports_toolbar.h"
#include "ui_common/line_icon.h"
#include "ui_common/reports_widgets.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QComboBox *expenseChoiceBox(const char *name, const QString &hint,
                            const QList<std::pair<QString, QString>> &choices)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(hint);
    box->setToolTip(hint);
    for (const auto &[label, value] : choices)
        box->addItem(label, value);
    return box;
}

std::optional<QString> expenseChoiceOf(const QComboBox *box, int index)
{
    const QString value = box->itemData(index).toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

QList<QStringList> expenseBreakdownRows(const QList<ExpenseBreakdownRow> &rows,
                                        const ReportMoneyFormat &money, bool withPaid,
                                        bool withShare)
{
    QList<QStringList> cells;
    for (const ExpenseBreakdownRow &row : rows) {
        QStringList line{row.label, QString::number(row.count), formatMoney(money, row.total)};
        if (withPaid)
            line << formatMoney(money, row.paid) << formatMoney(money, row.outstanding);
        if (withShare)
            line << expenseShare(row.sharePercent);
        cells.append(line);
    }
    return cells;
}

} // namespace

ExpensesReportTab::ExpensesReportTab(ProviderContainer &container, QWidget *parent)
    : ReportTabPage(container, parent)
{
    setObjectName(u"expensesReportTab"_s);
    addPart(new ReportsToolbar(container, u"expenses"_s, {}, false, true));

    m_status = expenseChoiceBox("expenseStatus", u"Status"_s,
                                {{u"Any status"_s, QString()},
                                 {u"Draft"_s, u"draft"_s},
                                 {u"Approved"_s, u"approved"_s},
                                 {u"Voided"_s, u"voided"_s}});
    m_payment = expenseChoiceBox("expensePaymentStatus", u"Payment status"_s,
                                 {{u"Any payment"_s, QString()},
                                  {u"Unpaid"_s, u"unpaid"_s},
                                  {u"Partial"_s, u"partial"_s},
                                  {u"Paid"_s, u"paid"_s}});
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportExpenseStatusProvider)->set(expenseChoiceOf(m_status, index));
    });
    connect(m_payment, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportExpensePaymentStatusProvider)
            ->set(expenseChoiceOf(m_payment, index));
    });
    auto *filters = new QWidget;
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_status);
    row->addWidget(m_payment);
    row->addStretch(1);
    addPart(filters);
    showChoices();

    m_wrap = new ReportsAsyncWrap([this] { m_container.invalidate(reportExpensesProvider); });
    addPart(m_wrap);
    const auto exportSection = [this](const char *section) {
        ReportExporter::of(m_container)
            .downloadAndOpen(this, u"csv"_s, u"expenses"_s, reportExpensesExportParams(m_container),
                             QString::fromLatin1(section));
    };
    watchReport(
        m_wrap, reportExpensesProvider, [this, exportSection](const ExpensesReport &report) {
            const ReportMoneyFormat money = financeReportMoney(m_container.read(authProvider));
            QList<QWidget *> parts;
            parts << reportTileRow(
                "expenseTiles",
                {{u"Total"_s, formatMoney(money, report.total), LineIcon::requestQuote},
                 {u"Paid"_s, formatMoney(money, report.paid), LineIcon::checkCircle},
                 {u"Outstanding"_s, formatMoney(money, report.outstanding), LineIcon::hourglass},
                 {u"Count"_s, QString::number(report.count), LineIcon::assignment},
                 {u"Avg Expense"_s, formatMoney(money, report.average), LineIcon::calculator},
                 {u"Voided"_s,
                  QString::number(report.voidedCount) + u" / "_s +
                      formatMoney(money, report.voidedAmount),
                  LineIcon::blocked}});
            if (!report.series.isEmpty()) {
                QList<SeriesBarPoint> points;
                for (const ExpenseSeriesPoint &point : report.series)
                    points.append({point.label, point.total.chartValue()});
                parts << new ReportSection(u"Daily Series"_s,
                                           new SeriesBarChart(points, 140, [money](double value) {
                                               return money.amount(value);
                                           }));
            }
            parts << reportHalves(
                new ReportSection(
                    u"By Category"_s,
                    new SimpleTable({u"Category"_s, u"Count"_s, u"Total"_s, u"Paid"_s,
                                     u"Outstanding"_s, u"Share %"_s},
                                    expenseBreakdownRows(report.byCategory, money, true, true),
                                    {1, 2, 3, 4, 5}),
                    {reportCsvButton("expenseCategoryCsv",
                                     [exportSection] { exportSection("by_category"); })}),
                new ReportSection(
                    u"By Vendor (top 50)"_s,
                    new SimpleTable(
                        {u"Vendor"_s, u"Count"_s, u"Total"_s, u"Paid"_s, u"Outstanding"_s},
                        expenseBreakdownRows(report.byVendor, money, true, false), {1, 2, 3, 4}),
                    {reportCsvButton("expenseVendorCsv",
                                     [exportSection] { exportSection("by_vendor"); })}));
            parts << reportHalves(
                new ReportSection(
                    u"By Status"_s,
                    new SimpleTable({u"Status"_s, u"Count"_s, u"Total"_s},
                                    expenseBreakdownRows(report.byStatus, money, false, false),
                                    {1, 2})),
                new ReportSection(u"By Payment Status"_s,
                                  new SimpleTable({u"Payment Status"_s, u"Count"_s, u"Total"_s},
                                                  expenseBreakdownRows(report.byPaymentStatus,
                                                                       money, false, false),
                                                  {1, 2})));
            parts << new ReportSection(
                u"Payments in period ("_s + QString::number(report.paymentsCount) + u')',
                new SimpleTable({u"Method"_s, u"Count"_s, u"Total"_s},
                                expenseBreakdownRows(report.paymentsByMethod, money, false, false),
                                {1, 2}));
            return reportColumnOf(parts);
        });

    // A new period or filter shows progress at once; a refresh keeps the figures.
    const auto reloading = [this] {
        m_wrap->showLoading();
        showChoices();
    };
    whenChanged(reloading, reportDateRangeProvider, reportExpenseStatusProvider,
                reportExpensePaymentStatusProvider);
}

void ExpensesReportTab::showChoices()
{
    const auto select = [](QComboBox *box, const std::optional<QString> &value) {
        const int index = box->findData(value.value_or(QString()));
        box->setCurrentIndex(index >= 0 ? index : 0);
    };
    select(m_status, m_container.read(reportExpenseStatusProvider));
    select(m_payment, m_container.read(reportExpensePaymentStatusProvider));
}

} // namespace kelvra

#include "moc_expenses_report_tab.cpp"
