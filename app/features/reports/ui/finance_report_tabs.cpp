#include "features/reports/ui/finance_report_tabs.h"

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/finance_report_rows.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_toolbar.h"
#include "foundation/state/provider_container.h"
#include "ui_common/line_icon.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QWidget *refundGroupSection(const QString &title, const QString &heading,
                            const QList<RefundGroupRow> &groups, const ReportMoneyFormat &money)
{
    QList<QStringList> rows;
    for (const RefundGroupRow &group : groups)
        rows.append({group.label, QString::number(group.count), formatMoney(money, group.total)});
    return new ReportSection(title,
                             new SimpleTable({heading, u"Count"_s, u"Total"_s}, rows, {1, 2}));
}

QWidget *taxReport(const TaxSummaryReport &report, const ReportMoneyFormat &money)
{
    QList<QStringList> byRate;
    for (const TaxRateRow &row : report.byRate) {
        byRate.append({reportTwoDecimals(row.rate) + u'%', formatMoney(money, row.taxable),
                       formatMoney(money, row.tax)});
    }
    QList<QStringList> byCountry;
    for (const TaxCountryRow &row : report.byCountry) {
        byCountry.append(
            {row.country, formatMoney(money, row.taxable), formatMoney(money, row.tax)});
    }
    return reportColumnOf(
        {reportTileRow(
             "taxTiles",
             {{u"Tax Collected"_s, formatMoney(money, report.tax), LineIcon::bank},
              {u"Taxable Sales"_s, formatMoney(money, report.taxable), LineIcon::payments},
              {u"Exempt Sales"_s, formatMoney(money, report.exempt), LineIcon::lockOpen}}),
         new ReportSection(u"By Rate"_s,
                           new SimpleTable({u"Rate"_s, u"Taxable"_s, u"Tax"_s}, byRate, {0, 1, 2})),
         new ReportSection(u"By Country"_s, new SimpleTable({u"Country"_s, u"Taxable"_s, u"Tax"_s},
                                                            byCountry, {1, 2}))});
}

QWidget *refundsReport(const RefundsReport &report, const ReportMoneyFormat &money)
{
    // The two halves share the width whatever it is: neither asks for the width its table
    // would like.
    QWidget *pair =
        reportHalves(refundGroupSection(u"By Reason"_s, u"Reason"_s, report.byReason, money),
                     refundGroupSection(u"By Status"_s, u"Status"_s, report.byStatus, money));
    pair->setObjectName(u"refundsReasonStatus"_s);
    return reportColumnOf(
        {reportTileRow(
             "refundsTiles",
             {{u"Returns"_s, QString::number(report.returns), LineIcon::swap},
              {u"Amount Refunded"_s, formatMoney(money, report.amountRefunded), LineIcon::undo},
              {u"Avg Refund"_s, formatMoney(money, report.avgRefund), LineIcon::longReceipt}}),
         pair,
         refundGroupSection(u"By Refund Method"_s, u"Method"_s, report.byRefundMethod, money)});
}

QWidget *customersReport(const CustomerAnalyticsReport &report, const ReportMoneyFormat &money)
{
    QList<QStringList> rows;
    for (const TopCustomerRow &customer : report.topCustomers) {
        rows.append({customer.name, customer.segment, QString::number(customer.orders),
                     formatMoney(money, customer.totalSpent), customer.lastOrderAt});
    }
    return reportColumnOf(
        {reportTileRow(
             "customersTiles",
             {{u"Customers"_s, QString::number(report.customers), LineIcon::people},
              {u"New"_s, QString::number(report.newCustomers), LineIcon::personAdd},
              {u"Returning"_s, QString::number(report.returningCustomers), LineIcon::sync},
              {u"Avg LTV"_s, formatMoney(money, report.avgLtv), LineIcon::premium}}),
         new ReportSection(u"Top Customers (RFM)"_s,
                           new SimpleTable({u"Customer"_s, u"Segment"_s, u"Orders"_s, u"Spend"_s,
                                            u"Last Order"_s},
                                           rows, {2, 3}))});
}

QWidget *staffReport(const StaffPerformanceReport &report, const ReportMoneyFormat &money)
{
    QList<QStringList> rows;
    for (const StaffPerformanceRow &member : report.staff) {
        rows.append({member.name, QString::number(member.orders), QString::number(member.items),
                     formatMoney(money, member.sales), reportTwoDecimals(member.hoursWorked),
                     formatMoney(money, member.salesPerHour)});
    }
    return new SimpleTable(
        {u"Staff"_s, u"Orders"_s, u"Items"_s, u"Sales"_s, u"Hours"_s, u"Sales/Hr"_s}, rows,
        {1, 2, 3, 4, 5});
}

} // namespace

FinanceReportFrame::FinanceReportFrame(ProviderContainer &container, const QString &report,
                                       QWidget *parent)
    : ReportTabPage(container, parent)
{
    addPart(new ReportsToolbar(container, report, {}, false, true));
}

template<typename Provider, typename Build>
void FinanceReportFrame::watch(const Provider &provider, Build build)
{
    using Report = std::decay_t<decltype(*std::declval<typename Provider::Value>().valueOrNull())>;
    m_wrap = new ReportsAsyncWrap([this, &provider] { m_container.invalidate(provider); });
    addPart(m_wrap);
    watchReport(m_wrap, provider, [this, build](const Report &report) -> QWidget * {
        return build(report, financeReportMoney(m_container.read(authProvider)));
    });
    whenChanged([this] { m_wrap->showLoading(); }, reportDateRangeProvider, reportSourceProvider);
}

TaxReportTab::TaxReportTab(ProviderContainer &container, QWidget *parent)
    : FinanceReportFrame(container, u"tax-summary"_s, parent)
{
    setObjectName(u"taxReportTab"_s);
    watch(reportTaxSummaryProvider, taxReport);
}

RefundsReportTab::RefundsReportTab(ProviderContainer &container, QWidget *parent)
    : FinanceReportFrame(container, u"refunds"_s, parent)
{
    setObjectName(u"refundsReportTab"_s);
    watch(reportRefundsProvider, refundsReport);
}

CustomersReportTab::CustomersReportTab(ProviderContainer &container, QWidget *parent)
    : FinanceReportFrame(container, u"customer-analytics"_s, parent)
{
    setObjectName(u"customersReportTab"_s);
    watch(reportCustomerAnalyticsProvider, customersReport);
}

StaffReportTab::StaffReportTab(ProviderContainer &container, QWidget *parent)
    : FinanceReportFrame(container, u"staff-performance"_s, parent)
{
    setObjectName(u"staffReportTab"_s);
    watch(reportStaffPerformanceProvider, staffReport);
}

} // namespace kelvra

#include "moc_finance_report_tabs.cpp"
