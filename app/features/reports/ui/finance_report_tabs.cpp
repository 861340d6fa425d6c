#include "features/reports/ui/finance_report_tabs.h"

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/finance_report_rows.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_toolbar.h"
#include "foundation/state/provider_container.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct FinanceTile {
    QString label;
    QString value;
    LineIcon icon;
};

QWidget *financeTiles(const char *name, std::initializer_list<FinanceTile> tiles)
{
    auto *box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    // As many tiles on a line as the width holds.
    auto *row = new WrappingItemLayout(box, 12);
    for (const FinanceTile &tile : tiles)
        row->addWidget(new KpiTile(tile.label, tile.value, tile.icon));
    return box;
}

QWidget *financeColumn(std::initializer_list<QWidget *> parts)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *part : parts)
        layout->addWidget(part);
    return box;
}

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
    return financeColumn(
        {financeTiles("taxTiles",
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
    auto *pair = new QWidget;
    pair->setObjectName(u"refundsReasonStatus"_s);
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget *half :
         {refundGroupSection(u"By Reason"_s, u"Reason"_s, report.byReason, money),
          refundGroupSection(u"By Status"_s, u"Status"_s, report.byStatus, money)}) {
        half->setSizePolicy(QSizePolicy::Ignored, half->sizePolicy().verticalPolicy());
        row->addWidget(half, 1, Qt::AlignTop);
    }
    return financeColumn(
        {financeTiles(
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
    return financeColumn(
        {financeTiles("customersTiles",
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
    : QScrollArea(parent)
    , m_container(container)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new ReportsToolbar(container, report, {}, false, true));
    column->addStretch(1);
    m_column = column;
    setWidget(page);
}

template<typename Provider, typename Build>
void FinanceReportFrame::watch(const Provider &provider, Build build)
{
    using Value = typename Provider::Value;
    using Report = std::decay_t<decltype(*std::declval<Value>().valueOrNull())>;
    m_wrap = new ReportsAsyncWrap([this, &provider] { m_container.invalidate(provider); });
    m_column->insertWidget(1, m_wrap);

    const auto show = [this, &provider, build] {
        const ReportMoneyFormat money = financeReportMoney(m_container.read(authProvider));
        m_wrap->show<Report>(m_container.read(provider), std::function<QWidget *(const Report &)>(
                                                             [build, money](const Report &report) {
                                                                 return build(report, money);
                                                             }));
    };
    m_watching.push_back(
        m_container.listen(provider, [show](const Value *, const Value &) { show(); }));
    // Another code rebuilds what is shown in it.
    m_watching.push_back(m_container.listenSelect(
        authProvider, [](const AuthState &auth) { return financeReportMoney(auth).code(); },
        [show](const QString *, const QString &) { show(); }));
    show();

    m_watching.push_back(m_container.listen(
        reportDateRangeProvider,
        [this](const ReportDateRange *, const ReportDateRange &) { m_wrap->showLoading(); }));
    m_watching.push_back(m_container.listen(
        reportSourceProvider, [this](const QString *, const QString &) { m_wrap->showLoading(); }));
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
